#pragma once

#include "engine/base/RefPtr.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/scene/NodeAttachment.h"

#include <cstdint>

namespace eng {

// A body on a node, with one edge-box shape. Nothing moves it: the node's actions
// do, and the world only reports contacts between bodies. The bitmasks decide
// which pairs are reported (see PhysicsWorld); the collision bitmask is kept for
// the game to read and has no effect of its own.
class PhysicsBody : public NodeAttachment {
public:
    static constexpr uint32_t ALL_BITS = 0xFFFFFFFFu;

    static PhysicsBody* createEdgeBox(Size size, const PhysicsMaterial& material = {}, float borderWidth = 1,
        Vec2 offset = {});

    // Puts the body on the node in place of any it had; null only takes the old one off.
    static void setBody(Node* node, PhysicsBody* body);
    static PhysicsBody* getBody(const Node* node);

    PhysicsShape* getShape() const { return m_shape.get(); }

    uint32_t getCategoryBitmask() const { return m_categoryBitmask; }
    void setCategoryBitmask(uint32_t mask) { m_categoryBitmask = mask; }
    uint32_t getCollisionBitmask() const { return m_collisionBitmask; }
    void setCollisionBitmask(uint32_t mask) { m_collisionBitmask = mask; }
    uint32_t getContactTestBitmask() const { return m_contactTestBitmask; }
    void setContactTestBitmask(uint32_t mask) { m_contactTestBitmask = mask; }

    // Whether a contact between the two is reported: each one's category must be
    // among the other's contact-test bits.
    bool testsContactWith(const PhysicsBody& other) const;

    // Unique for the process: the world remembers touching pairs by it.
    uint64_t getId() const { return m_id; }

protected:
    PhysicsBody();
    ~PhysicsBody() override;
    void nodeChanged() override;

private:
    RefPtr<PhysicsShape> m_shape;
    uint32_t m_categoryBitmask { ALL_BITS };
    uint32_t m_collisionBitmask { ALL_BITS };
    uint32_t m_contactTestBitmask { 0 };
    uint64_t m_id { 0 };
};

} // namespace eng
