/*
 * Builds bodies around an edge-box shape, puts them on nodes as attachments and tells
 * PhysicsRegistry when that changes. The body owns its shape while the shape points back
 * unretained, so the two links are set together at creation and the back link is cut at
 * destruction.
 */
#include "engine/physics/PhysicsBody.h"

#include "engine/physics/PhysicsRegistry.h"
#include "engine/scene/Node.h"

namespace eng {

namespace {

uint64_t nextBodyId()
{
    static uint64_t counter = 0;
    return ++counter;
}

} // namespace

PhysicsBody::PhysicsBody()
    : m_id(nextBodyId())
{
}

PhysicsBody::~PhysicsBody()
{
    // A shape kept beyond its body must not point back at it.
    if (m_shape)
        m_shape->m_body = nullptr;
    // The registry's list does not retain, so an entry left here would dangle.
    PhysicsRegistry::forget(this);
}

void PhysicsBody::nodeChanged()
{
    PhysicsRegistry::attachedChanged(this);
}

PhysicsBody* PhysicsBody::createEdgeBox(Size size, const PhysicsMaterial& material, float borderWidth, Vec2 offset)
{
    auto* body = new PhysicsBody();
    body->m_shape = PhysicsShape::createEdgeBox(size, material, borderWidth, offset);
    body->m_shape->m_body = body;
    body->autorelease();
    return body;
}

void PhysicsBody::setBody(Node* node, PhysicsBody* body)
{
    if (!node)
        return;
    // Holds the body through the removals below, which matters when it is the one already on this
    // node.
    RefPtr<PhysicsBody> keep = body;
    while (PhysicsBody* old = getBody(node))
        node->removeAttachment(old);
    node->addAttachment(body);
}

PhysicsBody* PhysicsBody::getBody(const Node* node)
{
    return node ? node->getAttachment<PhysicsBody>() : nullptr;
}

// A new body has no contact-test bits, so it is reported with nothing. Category 1 testing 2
// against category 2 testing 1 passes both ways.
bool PhysicsBody::testsContactWith(const PhysicsBody& other) const
{
    return (m_categoryBitmask & other.m_contactTestBitmask) != 0 && (other.m_categoryBitmask & m_contactTestBitmask) != 0;
}

} // namespace eng
