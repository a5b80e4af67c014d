/*
 * Draws a solid rectangle as two triangles. The creators fill in missing arguments and end in
 * initWithColor(), which stores colour, alpha and size on the node; draw() takes colour and
 * opacity from the command instead, where those of cascading parents are already multiplied in.
 */
#include "engine/scene/LayerColor.h"

#include "engine/scene/Director.h"
#include "engine/scene/Factory.h"
#include "engine/scene/Renderer.h"

namespace eng {

LayerColor* LayerColor::create()
{
    return create(Color4B(0, 0, 0, 0));
}

LayerColor* LayerColor::create(Color4B color)
{
    const Size win = Director::getInstance().getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(Color4B color, float width, float height)
{
    auto* layer = new LayerColor();
    return autoreleaseIfInitialized(layer, layer->initWithColor(color, width, height));
}

bool LayerColor::initWithColor(Color4B color, float width, float height)
{
    if (!Layer::init())
        return false;
    setColor({ color.r, color.g, color.b });
    setOpacity(color.a);
    // Replaces the window size that Layer::init() has just set, so it must come after it.
    setContentSize({ width, height });
    return true;
}

void LayerColor::draw(Renderer& renderer, const DrawCommand& command)
{
    const Size size = getContentSize();
    if (size.isEmpty() || command.opacity == 0)
        return;
    // Corners run lower-left, lower-right, upper-left, upper-right; the two triangles share the
    // edge from 1 to 2.
    static constexpr int kQuadIndices[6] = { 0, 1, 2, 2, 1, 3 };
    const Color4B color(command.color, command.opacity);
    const AffineTransform& t = command.transform;
    const Vertex quad[4] = {
        { t.apply({ 0, 0 }), color, { 0, 1 } },
        { t.apply({ size.width, 0 }), color, { 1, 1 } },
        { t.apply({ 0, size.height }), color, { 0, 0 } },
        { t.apply({ size.width, size.height }), color, { 1, 0 } },
    };
    renderer.drawTriangles(nullptr, quad, 4, kQuadIndices, 6);
}

} // namespace eng
