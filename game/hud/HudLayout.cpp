/*
 * Derives sizes and positions from a node's content size, and sets uniform scales through
 * LayoutScale::fit.
 */
#include "game/hud/HudLayout.h"

#include "game/core/LayoutScale.h"

#include "engine/scene/Node.h"

eng::Size HudLayout::shownSize(const eng::Node* node)
{
    const eng::Size size = node->getContentSize();
    return { size.width * node->getScaleX(), size.height * node->getScaleY() };
}

// The node's own scale is left out: the fraction (0.5, 0.5) of a 200 by 100 node is (100, 50) at
// whatever scale it is shown.
eng::Vec2 HudLayout::fractionOf(const eng::Node* node, eng::Vec2 fraction)
{
    const eng::Size size = node->getContentSize();
    return { fraction.x * size.width, fraction.y * size.height };
}

void HudLayout::fitHeight(eng::Node* node, float target, const std::string& asset)
{
    node->setScale(LayoutScale::fit(target, node->getContentSize().height, asset));
}

void HudLayout::fitWidth(eng::Node* node, float target, const std::string& asset)
{
    node->setScale(LayoutScale::fit(target, node->getContentSize().width, asset));
}
