#pragma once

#include "engine/scene/CompositeAction.h"

namespace eng {

// Runs an action a number of times, restarting it from the target's state at
// the start of each round.
class Repeat : public CompositeAction {
public:
    static Repeat* create(Action* action, unsigned times);

    void startWithTarget(Node* target) override;

protected:
    Repeat() = default;
    void updateTime(double microseconds) override;

private:
    Action* inner() const { return m_parts.front(); }

    unsigned m_times { 1 };
    unsigned m_roundsDone { 0 };
};

} // namespace eng
