#pragma once

#include "engine/base/Geometry.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace eng {

class Node;

// One entry of a frame's draw list: the node, where it draws and how opaque.
// Nodes that wrap their children in a group (clipping) add entries with their
// own `phase` values before and after the children.
struct DrawCommand {
    Node* node { nullptr };
    AffineTransform transform;
    Color3B color;
    uint8_t opacity { 255 };
    float globalZ { 0 };
    int phase { 0 };
};

struct DrawList {
    std::vector<DrawCommand> commands;
    bool hasGlobalZ { false };
    // When set, a node whose own drawing (its draw bounds, in world space) misses
    // this rectangle adds no entry; its children are still visited. Containers
    // that clip their content narrow it while they collect their children.
    std::optional<Rect> cullRect;
    // Kept with the list so that sorting by global z takes no buffer each frame.
    std::vector<uint32_t> sortOrder;
    std::vector<DrawCommand> sorted;
};

} // namespace eng
