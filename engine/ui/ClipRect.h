#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/DrawCommand.h"

namespace eng {

class Node;
class Renderer;

// The draw-list entries that limit a node's children to a rectangle of the node
// (its content rectangle): a stencil of that rectangle before the children, the
// end of the clip after them. Scroll views and table views use it.
struct ClipRect {
    enum Phase { BEGIN = 1, END = 2 };

    static void pushBegin(DrawList& list, const Node& node, const AffineTransform& transform);
    static void pushEnd(DrawList& list, const Node& node, const AffineTransform& transform);
    // Returns false for a command that is not one of these.
    static bool draw(Renderer& renderer, const DrawCommand& command, Size size);
};

} // namespace eng
