/*
 * Finds each side's node by going from shape to body to node, with null when the body is gone.
 */
#include "engine/physics/PhysicsContact.h"

#include "engine/physics/PhysicsBody.h"

namespace eng {

Node* PhysicsContact::getNodeA() const
{
    PhysicsBody* body = getBodyA();
    return body ? body->getNode() : nullptr;
}

Node* PhysicsContact::getNodeB() const
{
    PhysicsBody* body = getBodyB();
    return body ? body->getNode() : nullptr;
}

} // namespace eng
