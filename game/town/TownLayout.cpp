/*
 * Scales nodes to a wanted length and converts between fractions, content size and shown size.
 */
#include "game/town/TownLayout.h"

#include "game/core/LayoutScale.h"

#include "engine/scene/Node.h"

void TownLayout::fitHeight(eng::Node* node, float height, const std::string& asset)
{
    node->setScale(LayoutScale::fit(height, node->getContentSize().height, asset));
}

void TownLayout::fitWidth(eng::Node* node, float width, const std::string& asset)
{
    node->setScale(LayoutScale::fit(width, node->getContentSize().width, asset));
}

eng::Vec2 TownLayout::within(const eng::Node* node, float fx, float fy)
{
    const eng::Size size = node->getContentSize();
    // On content of 200 by 100, the fractions (0.5, 0.25) give the point (100, 25).
    return { fx * size.width, fy * size.height };
}

eng::Size TownLayout::shownSize(const eng::Node* node)
{
    const eng::Size size = node->getContentSize();
    // Scales of parent nodes are not counted.
    return { size.width * node->getScaleX(), size.height * node->getScaleY() };
}
