#pragma once

#include "engine/base/Geometry.h"

#include <string>

namespace eng {
class Node;
}

// The measures the HUD and its panels lay out by: a widget's shown size is its
// content size times its scale, and places are fractions of a parent's content.
class HudLayout {
public:
    HudLayout() = delete;

    static eng::Size shownSize(const eng::Node* node);
    // The point at that fraction of the node's content size, in its own space.
    static eng::Vec2 fractionOf(const eng::Node* node, eng::Vec2 fraction);
    // Scales the node uniformly so that its shown height is the target.
    static void fitHeight(eng::Node* node, float target, const std::string& asset);
    static void fitWidth(eng::Node* node, float target, const std::string& asset);
};
