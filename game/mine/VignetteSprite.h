#pragma once

#include "engine/base/Geometry.h"
#include "engine/ui/Sprite.h"

#include <cstdint>
#include <string>
#include <vector>

// The dimming picture round the miner, with holes where lanterns shine. The holes
// are cut into a copy of the picture's pixels on the CPU, again only when the
// picture or a lantern moves, so the frame draws one textured quad instead of a
// clip group over the whole frame. A cut that changes nothing (no lantern reaches
// the picture) keeps the texture, so the renderer's stretched copy of it lasts.
class VignetteSprite : public eng::Sprite {
public:
    struct Hole {
        // In the parent's space, like the sprite's position.
        eng::Vec2 centre;
        float radius { 0 };
    };

    // The picture, or while it is missing a black square fading in from a clear middle.
    static VignetteSprite* create(const std::string& image);

    void setHoles(std::vector<Hole> cut);
    const std::vector<Hole>& getHoles() const { return holes; }
    void setPosition(eng::Vec2 position) override;
    void setScale(float scale) override;

    // Cuts the holes now if anything moved; drawing does it by itself.
    void refresh();
    void collectDraws(eng::DrawList& list, const eng::AffineTransform& parentTransform, uint8_t parentOpacity,
                      eng::Color3B parentColor) override;

protected:
    VignetteSprite() = default;

private:
    bool initWithPicture(const std::string& image);

    int side { 0 };
    // RGBA rows from the top, the picture without holes.
    std::vector<std::uint8_t> sourceAlpha;
    // The picture with the holes cut, kept between cuts for its buffer.
    std::vector<std::uint8_t> cutPixels;
    std::vector<Hole> holes;
    bool dirty { false };
};
