#pragma once

#include "engine/scene/RotateTo.h"

namespace eng {

// Turns by an angle (degrees, clockwise) from the angle the node has at the start.
class RotateBy : public RotateTo {
public:
    static RotateBy* create(float duration, float degrees);

    void startWithTarget(Node* target) override;

protected:
    RotateBy() = default;

private:
    float m_delta { 0 };
};

} // namespace eng
