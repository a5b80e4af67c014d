#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/ActionInterval.h"

namespace eng {

// Runs an action a number of times, restarting it from the target's state at
// the start of each round.
class Repeat : public ActionInterval {
public:
    static Repeat* create(Action* action, unsigned times);

    void startWithTarget(Node* target) override;
    void step(int64_t dtMicroseconds) override;
    void update(float progress) override;
    void stop() override;

protected:
    Repeat() = default;

private:
    void updateTime(double microseconds);

    RefPtr<Action> m_inner;
    unsigned m_times { 1 };
    unsigned m_roundsDone { 0 };
};

} // namespace eng
