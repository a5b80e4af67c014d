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

// The nearest node that is `a` or one of its ancestors and also `b` or one of
// its ancestors; null when they share none (the world).
const Node* nearestShared(const Node* a, const Node* b)
{
    const auto depth = [](const Node* node) {
        int levels = 0;
        for (; node; node = node->getParent())
            ++levels;
        return levels;
    };
    int depthA = depth(a);
    int depthB = depth(b);
    for (; depthA > depthB; --depthA)
        a = a->getParent();
    for (; depthB > depthA; --depthB)
        b = b->getParent();
    while (a != b) {
        a = a->getParent();
        b = b->getParent();
    }
    return a;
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
    return boxIn(nullptr);
}

Rect PhysicsShape::boxIn(const Node* space) const
{
    Node* node = m_body ? m_body->getNode() : nullptr;
    if (!node)
        return {};
    const Vec2 centre = node->getNodeToParentTransform().apply(node->getAnchorPointInPoints()) + m_offset;
    const Rect box(centre.x - m_size.width / 2, centre.y - m_size.height / 2, m_size.width, m_size.height);
    AffineTransform toSpace = AffineTransform::identity();
    for (const Node* at = node->getParent(); at && at != space; at = at->getParent())
        toSpace = at->getNodeToParentTransform() * toSpace;
    return toSpace.applyToRect(box);
}

const Node* PhysicsShape::spaceNode() const
{
    const Node* node = m_body ? m_body->getNode() : nullptr;
    return node ? node->getParent() : nullptr;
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
    // Measured in the nearest node both boxes hang from: what it and its ancestors
    // do moves both alike, and a turn there (a shaking view) would swell the
    // axis-aligned world boxes by different amounts and part them.
    const Node* mine = spaceNode();
    const Node* theirs = other.spaceNode();
    const Node* space = mine && theirs ? nearestShared(mine, theirs) : nullptr;
    return outlineGap(boxIn(space), other.boxIn(space)) <= m_borderWidth + other.m_borderWidth;
}

} // namespace eng
