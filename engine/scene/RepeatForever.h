#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/ActionInterval.h"

namespace eng {

// Runs a timed action again and again until stopped; the time past the end of one
// round starts the next.
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);

    void startWithTarget(Node* target) override;
    void step(int64_t dtMicroseconds) override;
    void stop() override;
    bool isDone() const override { return false; }
    bool isFinite() const override { return false; }

protected:
    RepeatForever() = default;

private:
    RefPtr<ActionInterval> m_inner;
};

} // namespace eng
