#pragma once

#include <algorithm>

namespace eng {
class ClippingNode;
class Node;
} // namespace eng
class VignetteSprite;

// The light's nodes and the lanterns counted: the stencil of the light circles (the
// miner's and the lanterns') with the darkness it cuts, the lanterns' own stencil and
// clipper, the vignette, and the layer over the grid that holds the vignette once
// lanterns cut it. The nodes belong to the mine's tree (the clippers keep their
// stencils); these are plain pointers to them, set and cleared only here.
class MineLight {
public:
    void lanternPlaced() { ++lanterns; }
    void lanternTaken() { lanterns = std::max(0, lanterns - 1); }
    int lanternCount() const { return lanterns; }

    void useLightStencil(eng::Node* stencil) { circles = stencil; }
    void useDarkness(eng::ClippingNode* clipper) { darknessClip = clipper; }
    // The last light circle has gone: so have the darkness and its stencil.
    void forgetDarkness();
    eng::Node* lightStencil() const { return circles; }
    eng::ClippingNode* darkness() const { return darknessClip; }

    void useLanternStencil(eng::Node* stencil) { lanternCircles = stencil; }
    void useLanternClipper(eng::ClippingNode* clipper) { lanternClip = clipper; }
    eng::Node* lanternStencil() const { return lanternCircles; }
    eng::ClippingNode* lanternClipper() const { return lanternClip; }

    void useVignette(VignetteSprite* sprite) { vignetteSprite = sprite; }
    VignetteSprite* vignette() const { return vignetteSprite; }
    void useLanternLayer(eng::Node* layer) { overGrid = layer; }
    eng::Node* lanternLayer() const { return overGrid; }

private:
    int lanterns { 0 };
    eng::Node* circles { nullptr };
    eng::ClippingNode* darknessClip { nullptr };
    eng::Node* lanternCircles { nullptr };
    eng::ClippingNode* lanternClip { nullptr };
    VignetteSprite* vignetteSprite { nullptr };
    // The clear layer in the lantern clipper that holds the vignette.
    eng::Node* overGrid { nullptr };
};
