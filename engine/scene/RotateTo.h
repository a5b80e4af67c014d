#pragma once

#include "engine/scene/ActionInterval.h"

namespace eng {

// Turns to an absolute angle (degrees, clockwise), straight from the current
// angle without wrapping.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    bool initWithDuration(float duration, float degrees);

    void startWithTarget(Node* target) override;
    void update(float progress) override;

protected:
    RotateTo() = default;

    float m_start { 0 };
    float m_end { 0 };
};

} // namespace eng
