/*
 * Keeps one unretained list of attached members per type and sorts the members of a given scene
 * into drawing order on request. Attachment changes update the lists, and destructors remove
 * whatever is left, so the pointers stay valid between calls. The order comes from comparing two
 * members' places in the tree, without walking the whole scene.
 */
#include "engine/physics/PhysicsRegistry.h"

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContactListener.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <utility>

namespace eng {

namespace {

// Each member type gets its own static list, shared by all scenes.
template <typename T>
std::vector<T*>& attached()
{
    static std::vector<T*> members;
    return members;
}

// Reads the member's node as it is now, so it must run after the change. Repeated calls add no
// duplicate, and a move from one node to another keeps the entry.
template <typename T>
void update(T* member)
{
    std::vector<T*>& members = attached<T>();
    const auto found = std::find(members.begin(), members.end(), member);
    if (member->getNode() && found == members.end())
        members.push_back(member);
    else if (!member->getNode() && found != members.end())
        members.erase(found);
}

template <typename T>
void remove(T* member)
{
    std::erase(attached<T>(), member);
}

const Node* rootOf(const Node* node)
{
    while (node->getParent())
        node = node->getParent();
    return node;
}

int depthOf(const Node* node)
{
    int depth = 0;
    for (; node->getParent(); node = node->getParent())
        ++depth;
    return depth;
}

// Listed members have a node, which rootOf needs. The references in the output keep members alive
// even if a handler detaches them while the caller works through the list.
template <typename T>
void collectInto(const Scene& scene, std::vector<RefPtr<T>>& out)
{
    out.clear();
    for (T* member : attached<T>())
        if (rootOf(member->getNode()) == &scene)
            out.emplace_back(member);
    std::sort(out.begin(), out.end(),
        [](const RefPtr<T>& a, const RefPtr<T>& b) { return PhysicsRegistry::drawsBefore(*a, *b); });
}

} // namespace

void PhysicsRegistry::attachedChanged(PhysicsBody* body) { update(body); }
void PhysicsRegistry::attachedChanged(PhysicsContactListener* listener) { update(listener); }
void PhysicsRegistry::forget(PhysicsBody* body) { remove(body); }
void PhysicsRegistry::forget(PhysicsContactListener* listener) { remove(listener); }

void PhysicsRegistry::collect(const Scene& scene, std::vector<RefPtr<PhysicsBody>>& bodies,
    std::vector<RefPtr<PhysicsContactListener>>& listeners)
{
    collectInto(scene, bodies);
    collectInto(scene, listeners);
}

bool PhysicsRegistry::drawsBefore(const NodeAttachment& a, const NodeAttachment& b)
{
    const Node* nodeA = a.getNode();
    const Node* nodeB = b.getNode();
    if (nodeA == nodeB) {
        // On one node, whichever attachment is met first comes first. Comparing a member with
        // itself gives false, as std::sort requires.
        for (const NodeAttachment* member : nodeA->getAttachments())
            if (member == &a || member == &b)
                return member == &a && &a != &b;
        return false;
    }
    // Climb to the same depth, then to the children of the nearest common ancestor.
    int depthA = depthOf(nodeA), depthB = depthOf(nodeB);
    // These end as the last node left behind on each climb: the child of the shared node when one
    // node is an ancestor of the other. At most one is set, as only the deeper side climbs.
    const Node* belowA = nullptr;
    const Node* belowB = nullptr;
    for (; depthA > depthB; --depthA)
        belowA = std::exchange(nodeA, nodeA->getParent());
    for (; depthB > depthA; --depthB)
        belowB = std::exchange(nodeB, nodeB->getParent());
    if (nodeA == nodeB) {
        // One is on an ancestor of the other: a descendant under a child of
        // negative z draws before its ancestor's attachments, any other after.
        return belowA ? belowA->getLocalZOrder() < 0 : belowB->getLocalZOrder() >= 0;
    }
    // Both nodes must share a root, as collectInto ensures; the climb then stops at two different
    // children of one parent, at the latest just below the root.
    while (nodeA->getParent() != nodeB->getParent()) {
        nodeA = nodeA->getParent();
        nodeB = nodeB->getParent();
    }
    const std::vector<Node*>& siblings = nodeA->getParent()->getSortedChildren();
    // The parent's sorted children give the drawing order, so the earlier position draws first.
    return std::find(siblings.begin(), siblings.end(), nodeA) < std::find(siblings.begin(), siblings.end(), nodeB);
}

} // namespace eng
