#pragma once

#include "engine/base/RefPtr.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContactListener.h"
#include "engine/scene/ScenePhysics.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace eng {

class Node;
class Scene;

// The contact checks of one scene, run by the director in frame step 5.
//
// Each check takes the bodies and listeners attached in the scene's tree (kept
// as they are attached, not searched for), so a node leaves the world simply by
// leaving the tree. Every pair of bodies is tested (quadratic,
// meant for a handful of bodies) and a pair is reported to the listeners when it
// goes from apart to touching, if each body's category is among the other's
// contact-test bits. It is reported again only after it has been apart for a
// check. Bodies are not moved: the gravity is kept for whoever asks.
class PhysicsWorld : public ScenePhysics {
public:
    // Gives the scene a new world in place of any it had; the scene owns it.
    static PhysicsWorld* attachTo(Scene* scene);
    // The scene's world; null when it has none.
    static PhysicsWorld* of(const Scene* scene);

    void setGravity(Vec2 gravity) override { m_gravity = gravity; }
    Vec2 getGravity() const override { return m_gravity; }
    void step(float dt) override;

    Scene& getScene() const { return m_scene; }

private:
    explicit PhysicsWorld(Scene& scene)
        : m_scene(scene)
    {
    }

    using BodyPair = std::pair<uint64_t, uint64_t>;

    void findBegun();
    void report(PhysicsBody* a, PhysicsBody* b) const;

    Scene& m_scene; // owns this world
    Vec2 m_gravity;
    // Kept across checks so a steady frame allocates nothing. The members are
    // retained only during a check, the handlers may remove them.
    std::vector<RefPtr<PhysicsBody>> m_bodies;
    std::vector<RefPtr<PhysicsContactListener>> m_listeners;
    std::vector<std::pair<PhysicsBody*, PhysicsBody*>> m_begun;
    std::vector<BodyPair> m_touching; // sorted
    std::vector<BodyPair> m_touchingNow;
};

} // namespace eng
