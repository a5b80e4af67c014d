#pragma once

#include "engine/base/Geometry.h"

#include <string>

namespace eng {
class Node;
class Sprite;
} // namespace eng

// The full-screen picture behind a screen, shared by the layer and scene bases.
class BackgroundSprite {
public:
    BackgroundSprite() = delete;

    // A plain sprite of the image centred on the window, fully opaque, at local z -1000 of the node.
    static eng::Sprite* addTo(eng::Node* node, const std::string& image, eng::Size winSize);

    static constexpr int kZOrder = -1000;
};
