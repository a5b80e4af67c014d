#pragma once

#include "engine/scene/Node.h"
#include "engine/scene/ScenePhysics.h"

#include <memory>

namespace eng {

// The root of what the director runs: the window's size, anchored at its centre,
// with one slot for a physics world.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

    ScenePhysics* getPhysics() const { return m_physics.get(); }
    void setPhysics(std::unique_ptr<ScenePhysics> physics) { m_physics = std::move(physics); }

    // A transition stands in for the scene it brings in.
    virtual bool isTransition() const { return false; }

protected:
    Scene() = default;

private:
    std::unique_ptr<ScenePhysics> m_physics;
};

} // namespace eng
