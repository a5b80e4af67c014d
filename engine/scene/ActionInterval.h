#pragma once

#include "engine/scene/Action.h"

namespace eng {

// An action that lasts a fixed time. `update` receives the share of that time
// passed, 0 at the start and exactly 1 at the end; subclasses (frame animations
// in engine/ui included) only need startWithTarget and update.
class ActionInterval : public Action {
public:
    bool initWithDuration(float seconds);

    void startWithTarget(Node* target) override;
    void step(int64_t dtMicroseconds) override;
    bool isDone() const override { return m_elapsed >= m_duration; }

    int64_t getElapsedMicroseconds() const { return m_elapsed; }
    // Time past the end, carried into the next round by repeating actions.
    int64_t getOvershootMicroseconds() const { return m_elapsed > m_duration ? m_elapsed - m_duration : 0; }

protected:
    ActionInterval() = default;
    float getProgress() const;

    int64_t m_elapsed { 0 };
};

} // namespace eng
