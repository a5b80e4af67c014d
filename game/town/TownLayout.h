#pragma once

#include "engine/base/Geometry.h"

#include <string>

namespace eng {
class Node;
}

// The sizing rules the town's screens are laid out with: a node is scaled
// uniformly so that its content takes a share of another length, and points are
// given as fractions of a node's own content size. The asset names the art in the
// log when it has no size (the node then keeps scale 1).
class TownLayout {
public:
    TownLayout() = delete;

    static void fitHeight(eng::Node* node, float height, const std::string& asset);
    static void fitWidth(eng::Node* node, float width, const std::string& asset);
    // The point at (fx, fy) of the node's content size, in the node's own space.
    static eng::Vec2 within(const eng::Node* node, float fx, float fy);
    // The content size times the node's own scale.
    static eng::Size shownSize(const eng::Node* node);
};
