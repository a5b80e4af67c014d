#pragma once

#include "engine/physics/PhysicsShape.h"

namespace eng {

class Node;
class PhysicsBody;

// Two shapes that have just come into contact, handed to the contact listeners.
// It lives for the call only; the shapes, bodies and nodes are kept alive for it.
class PhysicsContact {
public:
    PhysicsContact(PhysicsShape* shapeA, PhysicsShape* shapeB)
        : m_shapeA(shapeA)
        , m_shapeB(shapeB)
    {
    }

    PhysicsShape* getShapeA() const { return m_shapeA; }
    PhysicsShape* getShapeB() const { return m_shapeB; }
    PhysicsBody* getBodyA() const { return m_shapeA->getBody(); }
    PhysicsBody* getBodyB() const { return m_shapeB->getBody(); }
    Node* getNodeA() const;
    Node* getNodeB() const;

private:
    PhysicsShape* m_shapeA;
    PhysicsShape* m_shapeB;
};

} // namespace eng
