#pragma once

#include "engine/base/Ref.h"

namespace eng {

class Node;

// Something another engine level hangs on a node, such as a physics body or a
// contact listener. The node retains it and lets it go when the node itself goes,
// so the scene tree alone says what is live. `getNode` is null once detached.
class NodeAttachment : public Ref {
public:
    Node* getNode() const { return m_node; }

protected:
    NodeAttachment() = default;
    // Called after the attachment is put on a node or taken off one (also when
    // its node is destroyed), so a level can keep its own list of what is attached.
    virtual void nodeChanged() {}

private:
    friend class Node;
    void setNode(Node* node)
    {
        m_node = node;
        nodeChanged();
    }

    Node* m_node { nullptr }; // not retained: the node owns the attachment
};

} // namespace eng
