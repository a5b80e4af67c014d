/*
 * Decides whether two box outlines are close enough to touch. Each box is placed in the world from
 * its body's node, outlineGap measures the distance between the outlines, and touches compares it
 * with the summed border widths. The shape stores no world box, so each test works it out again
 * from the node.
 */
#include "engine/physics/PhysicsShape.h"

#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

bool containsBox(const Rect& outer, const Rect& inner)
{
    return outer.getMinX() <= inner.getMinX() && inner.getMaxX() <= outer.getMaxX()
        && outer.getMinY() <= inner.getMinY() && inner.getMaxY() <= outer.getMaxY();
}

// Nested boxes: the outlines are as close as the narrowest margin between them.
float innerMargin(const Rect& outer, const Rect& inner)
{
    // For an outer box of 0..100 and an inner one of 10..40 on both axes, the margins are 10, 60,
    // 10 and 60, so the result is 10.
    return std::min({ inner.getMinX() - outer.getMinX(), outer.getMaxX() - inner.getMaxX(),
        inner.getMinY() - outer.getMinY(), outer.getMaxY() - inner.getMaxY() });
}

} // namespace

PhysicsShape* PhysicsShape::createEdgeBox(Size size, const PhysicsMaterial& material, float borderWidth, Vec2 offset)
{
    auto* shape = new PhysicsShape();
    shape->m_size = size;
    shape->m_material = material;
    shape->m_borderWidth = std::max(borderWidth, 0.0f);
    shape->m_offset = offset;
    shape->autorelease();
    return shape;
}

Rect PhysicsShape::getWorldBox() const
{
    Node* node = m_body ? m_body->getNode() : nullptr;
    if (!node)
        return {};
    // Only the anchor point goes through the node's own transform; the offset and size are applied
    // afterwards, in the parent's space.
    const Vec2 centre = node->getNodeToParentTransform().apply(node->getAnchorPointInPoints()) + m_offset;
    const Rect box(centre.x - m_size.width / 2, centre.y - m_size.height / 2, m_size.width, m_size.height);
    Node* parent = node->getParent();
    return parent ? parent->getNodeToWorldTransform().applyToRect(box) : box;
}

float PhysicsShape::outlineGap(const Rect& a, const Rect& b)
{
    // The separation on each axis, zero where the ranges overlap. X ranges 0..10 and 13..20 give
    // dx = 3; with dy = 4 the gap is the corner distance, 5.
    const float dx = std::max({ 0.0f, a.getMinX() - b.getMaxX(), b.getMinX() - a.getMaxX() });
    const float dy = std::max({ 0.0f, a.getMinY() - b.getMaxY(), b.getMinY() - a.getMaxY() });
    if (dx > 0 || dy > 0)
        return std::hypot(dx, dy);
    // Overlapping boxes that are not nested have crossing outlines.
    if (containsBox(a, b))
        return innerMargin(a, b);
    if (containsBox(b, a))
        return innerMargin(b, a);
    return 0;
}

bool PhysicsShape::touches(const PhysicsShape& other) const
{
    // The limit is inclusive: borders of 1 and 1 touch at a gap of exactly 2. Border widths are
    // clamped to zero or more on creation, so crossing outlines, whose gap is 0, touch whatever
    // the borders.
    return outlineGap(getWorldBox(), other.getWorldBox()) <= m_borderWidth + other.m_borderWidth;
}

} // namespace eng
