/*
 * Finds the pairs of bodies that have started touching since the previous step and reports each to
 * the scene's listeners. A step collects members from PhysicsRegistry, compares all pairs against
 * the remembered ones, then calls the handlers. The collected vectors hold references until the
 * reporting ends, so handlers may detach bodies and listeners meanwhile.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsContactListener.h"
#include "engine/physics/PhysicsRegistry.h"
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
    // Taken before the move, which hands ownership to the scene and leaves the local pointer
    // empty.
    PhysicsWorld* attached = world.get();
    scene->setPhysics(std::move(world));
    return attached;
}

PhysicsWorld* PhysicsWorld::of(const Scene* scene)
{
    // Also null when the scene's physics object is of another type.
    return scene ? dynamic_cast<PhysicsWorld*>(scene->getPhysics()) : nullptr;
}

void PhysicsWorld::findBegun()
{
    m_touchingNow.clear();
    m_begun.clear();
    for (std::size_t i = 0; i < m_bodies.size(); ++i) {
        for (std::size_t j = i + 1; j < m_bodies.size(); ++j) {
            PhysicsBody* a = m_bodies[i];
            PhysicsBody* b = m_bodies[j];
            // The bitmask test comes first because it is far cheaper than carrying two boxes
            // through their ancestors' transforms.
            if (!a->testsContactWith(*b) || !a->getShape()->touches(*b->getShape()))
                continue;
            // Ids 7 and 3 give (3, 7) whichever body draws first, so a change in drawing order
            // does not make an old contact look new.
            const BodyPair key = std::minmax(a->getId(), b->getId());
            m_touchingNow.push_back(key);
            if (!std::binary_search(m_touching.begin(), m_touching.end(), key))
                m_begun.emplace_back(a, b);
        }
    }
    // Pairs were added in drawing order; the binary search of the next step needs them sorted by
    // id.
    std::sort(m_touchingNow.begin(), m_touchingNow.end());
    // A pair that has parted drops out here and counts as begun when it touches again.
    m_touching.swap(m_touchingNow);
}

void PhysicsWorld::report(PhysicsBody* a, PhysicsBody* b) const
{
    for (PhysicsContactListener* listener : m_listeners) {
        // A handler may have taken either body or this listener out of the scene.
        if (!inTree(*a) || !inTree(*b))
            return;
        if (!listener->isEnabled() || !inTree(*listener) || !listener->onContactBegin)
            continue;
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
    PhysicsRegistry::collect(m_scene, m_bodies, m_listeners);
    // Drawing order runs bottom to top; the topmost listener hears first.
    std::reverse(m_listeners.begin(), m_listeners.end());
    findBegun();
    for (auto [a, b] : m_begun)
        report(a, b);
    // Dropping these references can destroy members, so it waits until the last report is done.
    m_bodies.clear();
    m_listeners.clear();
}

} // namespace eng
