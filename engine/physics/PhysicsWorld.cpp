/*
 * Finds pairs of bodies that have just started touching and tells the listeners about them. Each
 * step collects bodies and listeners from the scene tree, findBegun compares the touching pairs
 * with those of the previous step, and report passes the new ones on. The collected lists retain
 * their entries, so the raw pointers handed between these stages stay valid even when a handler
 * takes a node away.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsContactListener.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <memory>

namespace eng {

namespace {

bool inTree(const NodeAttachment& attachment)
{
    return attachment.getNode() && attachment.getNode()->isRunning();
}

} // namespace

PhysicsWorld* PhysicsWorld::attachTo(Scene* scene)
{
    if (!scene)
        return nullptr;
    std::unique_ptr<PhysicsWorld> world(new PhysicsWorld(*scene));
    PhysicsWorld* attached = world.get();
    scene->setPhysics(std::move(world));
    return attached;
}

PhysicsWorld* PhysicsWorld::of(const Scene* scene)
{
    // The cast also gives null when the scene's physics is of another type.
    return scene ? dynamic_cast<PhysicsWorld*>(scene->getPhysics()) : nullptr;
}

void PhysicsWorld::collect(Node* node, Members& members)
{
    const auto& children = node->getSortedChildren();
    std::size_t i = 0;
    // Negative z orders draw behind the parent, so those children come before the node's own
    // attachments and the rest after them. Stopping at the first non-negative child relies on the
    // list being sorted.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        collect(children[i], members);
    for (NodeAttachment* attachment : node->getAttachments()) {
        if (auto* body = dynamic_cast<PhysicsBody*>(attachment))
            members.bodies.emplace_back(body);
        else if (auto* listener = dynamic_cast<PhysicsContactListener*>(attachment))
            members.listeners.emplace_back(listener);
    }
    for (; i < children.size(); ++i)
        collect(children[i], members);
}

std::vector<std::pair<PhysicsBody*, PhysicsBody*>> PhysicsWorld::findBegun(
    const std::vector<RefPtr<PhysicsBody>>& bodies)
{
    std::set<BodyPair> touching;
    std::vector<std::pair<PhysicsBody*, PhysicsBody*>> begun;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        for (std::size_t j = i + 1; j < bodies.size(); ++j) {
            PhysicsBody* a = bodies[i];
            PhysicsBody* b = bodies[j];
            if (!a->testsContactWith(*b) || !a->getShape()->touches(*b->getShape()))
                continue;
            // Ordering the ids gives a pair one key whichever body is met first: 7 and 3 become
            // (3, 7) both ways. A changed drawing order therefore does not make an old contact
            // look new.
            const BodyPair key = std::minmax(a->getId(), b->getId());
            touching.insert(key);
            if (!m_touching.count(key))
                begun.emplace_back(a, b);
        }
    }
    // Replacing the whole set forgets pairs that were apart, filtered out or off the tree in this
    // step, so they can begin again later.
    m_touching.swap(touching);
    return begun;
}

void PhysicsWorld::report(PhysicsBody* a, PhysicsBody* b, const std::vector<RefPtr<PhysicsContactListener>>& listeners)
{
    for (PhysicsContactListener* listener : listeners) {
        // A handler may have taken either body or this listener out of the scene.
        if (!inTree(*a) || !inTree(*b))
            return;
        if (!listener->isEnabled() || !inTree(*listener) || !listener->onContactBegin)
            continue;
        // The lists retain the bodies and the listener but not their nodes, which the handler
        // receives as plain pointers. The inTree checks above ensure that all three nodes exist
        // here.
        const FrameGuard guardA(a->getNode());
        const FrameGuard guardB(b->getNode());
        const FrameGuard guardListener(listener->getNode());
        PhysicsContact contact(a->getShape(), b->getShape());
        // A copy: the handler may replace its own callback.
        auto onContactBegin = listener->onContactBegin;
        onContactBegin(contact);
    }
}

void PhysicsWorld::step(float dt)
{
    (void)dt;
    Members members;
    collect(&m_scene, members);
    // Drawing order runs bottom to top; the topmost listener hears first.
    std::reverse(members.listeners.begin(), members.listeners.end());
    // The search is complete before the first handler runs, so handlers cannot disturb it; report
    // checks again that both bodies are still in the tree.
    for (auto [a, b] : findBegun(members.bodies))
        report(a, b, members.listeners);
}

} // namespace eng
