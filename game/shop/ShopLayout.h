#pragma once

#include "game/core/LayoutScale.h"

#include "engine/scene/Node.h"

#include <string>

// How the shop's and the backpack's layouts are written: positions as shares of
// a node's unscaled size, and uniform scales that give a node a share of a length.
namespace ShopLayout {

inline eng::Vec2 within(eng::Size size, eng::Vec2 share) { return { share.x * size.width, share.y * size.height }; }
inline eng::Vec2 within(const eng::Node* node, eng::Vec2 share) { return within(node->getContentSize(), share); }

inline void scaleToHeight(eng::Node* node, float height, const std::string& asset)
{
    node->setScale(LayoutScale::fit(height, node->getContentSize().height, asset));
}

inline void scaleToWidth(eng::Node* node, float width, const std::string& asset)
{
    node->setScale(LayoutScale::fit(width, node->getContentSize().width, asset));
}

} // namespace ShopLayout
