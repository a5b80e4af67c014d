#pragma once

#include "engine/scene/NodeAttachment.h"

#include <functional>

namespace eng {

class PhysicsContact;

// Hears the contacts of the world of the scene its node is in. Attach it with
// `node->addAttachment(listener)`: it is asked in that node's place in the scene
// tree (topmost in drawing order first) and goes with the node.
//
// `onContactBegin` returns whether the contact is accepted. There is no collision
// response in the engine, so nothing depends on the answer and every listener
// hears the contact.
class PhysicsContactListener : public NodeAttachment {
public:
    static PhysicsContactListener* create();

    std::function<bool(PhysicsContact&)> onContactBegin;

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

protected:
    PhysicsContactListener() = default;
    ~PhysicsContactListener() override;
    void nodeChanged() override;

private:
    bool m_enabled { true };
};

} // namespace eng
