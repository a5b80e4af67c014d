/*
 * Queues a begin and an end command around a node's children and, when they are drawn, turns them
 * into stencil clipping. The caller must push both, in that order, and pass the node's commands to
 * draw, which tells them apart by phase.
 */
#include "engine/ui/ClipRect.h"

#include "engine/scene/Node.h"
#include "engine/scene/Renderer.h"
#include "engine/ui/TextureQuad.h"

namespace eng {

namespace {

DrawCommand commandFor(const Node& node, const AffineTransform& transform, int phase)
{
    DrawCommand command;
    // A draw command holds a non-const node pointer, hence the cast.
    command.node = const_cast<Node*>(&node);
    command.transform = transform;
    command.globalZ = node.getGlobalZOrder();
    command.phase = phase;
    return command;
}

} // namespace

void ClipRect::pushBegin(DrawList& list, const Node& node, const AffineTransform& transform)
{
    list.commands.push_back(commandFor(node, transform, BEGIN));
}

void ClipRect::pushEnd(DrawList& list, const Node& node, const AffineTransform& transform)
{
    list.commands.push_back(commandFor(node, transform, END));
}

bool ClipRect::draw(Renderer& renderer, const DrawCommand& command, Size size)
{
    if (command.phase == END) {
        renderer.endClip();
        return true;
    }
    // False tells the caller that the command is still its own to draw.
    if (command.phase != BEGIN)
        return false;
    renderer.beginClipStencil();
    TextureQuad quad;
    quad.nodeRect = Rect(Vec2(), size);
    Vertex vertices[4];
    quad.build(command.transform, Color4B::WHITE, vertices);
    TextureQuad::drawIndexedQuad(renderer, nullptr, vertices);
    // Not inverted, with threshold 0: the opaque white quad just drawn lies above it, so its whole
    // area lets content through.
    renderer.beginClipContent(false, 0);
    return true;
}

} // namespace eng
