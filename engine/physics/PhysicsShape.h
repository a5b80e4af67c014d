#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/physics/PhysicsMaterial.h"

namespace eng {

class Node;
class PhysicsBody;

// The outline of an edge box: the four edges of a rectangle, each a band that
// reaches its border width on both sides of the edge. Only the outline counts, so
// a small box well inside a large one is not touching it.
//
// The box is centred on its node's anchor point (plus the offset) and measured in
// the node's parent's space, like the node's bounding box; the node's own scale
// and rotation leave it as made. Ancestors' transforms carry it into the world,
// where it is kept axis aligned. Two boxes are compared in the nearest node both
// hang from (the world when none), so that a turn or scale of the ancestors they
// share, such as a shaking view, neither makes nor ends a contact.
class PhysicsShape : public Ref {
public:
    static PhysicsShape* createEdgeBox(Size size, const PhysicsMaterial& material, float borderWidth, Vec2 offset);

    Size getSize() const { return m_size; }
    const PhysicsMaterial& getMaterial() const { return m_material; }
    float getBorderWidth() const { return m_borderWidth; }
    Vec2 getOffset() const { return m_offset; }
    // The body holding this shape (not retained: the body owns the shape).
    PhysicsBody* getBody() const { return m_body; }

    // The box in world coordinates; an empty rectangle when the body is on no node.
    Rect getWorldBox() const;
    // Whether the two outlines come within the sum of their border widths, in
    // the units of the nearest node both boxes hang from.
    bool touches(const PhysicsShape& other) const;
    // The shortest distance between the outlines of two axis-aligned boxes: zero
    // where they cross or share an edge.
    static float outlineGap(const Rect& a, const Rect& b);

protected:
    PhysicsShape() = default;

private:
    friend class PhysicsBody;

    // The box carried from its node's parent into `space` (an ancestor of that
    // parent; null: the world), axis aligned there.
    Rect boxIn(const Node* space) const;
    // Where the box is measured: its node's parent (null when there is none).
    const Node* spaceNode() const;

    Size m_size;
    PhysicsMaterial m_material;
    float m_borderWidth { 0 };
    Vec2 m_offset;
    PhysicsBody* m_body { nullptr };
};

} // namespace eng
