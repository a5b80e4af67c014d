#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/ScenePhysics.h"

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace eng {

class Node;
class PhysicsBody;
class PhysicsContactListener;
class Scene;

// The contact checks of one scene, run by the director in frame step 5.
//
// Each check walks the scene tree for bodies and listeners, so a node leaves the
// world simply by leaving the tree. Every pair of bodies is tested (quadratic,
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
    struct Members {
        std::vector<RefPtr<PhysicsBody>> bodies;
        std::vector<RefPtr<PhysicsContactListener>> listeners;
    };

    static void collect(Node* node, Members& members);
    std::vector<std::pair<PhysicsBody*, PhysicsBody*>> findBegun(const std::vector<RefPtr<PhysicsBody>>& bodies);
    static void report(PhysicsBody* a, PhysicsBody* b, const std::vector<RefPtr<PhysicsContactListener>>& listeners);

    Scene& m_scene; // owns this world
    Vec2 m_gravity;
    std::set<BodyPair> m_touching;
};

} // namespace eng
