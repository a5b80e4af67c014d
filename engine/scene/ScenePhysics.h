#pragma once

#include "engine/base/Geometry.h"

namespace eng {

// The physics world a scene may carry. The director asks the running scene's
// world for its contact checks once per frame, after the actions.
class ScenePhysics {
public:
    virtual ~ScenePhysics() = default;

    virtual void setGravity(Vec2 gravity) = 0;
    virtual Vec2 getGravity() const = 0;
    virtual void step(float dt) = 0;
};

} // namespace eng
