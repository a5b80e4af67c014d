#pragma once

#include "engine/scene/Action.h"

namespace eng {

// An action that happens at once, on its first step (or when a sequence reaches it).
class ActionInstant : public Action {
public:
    void startWithTarget(Node* target) override;
    void step(int64_t dtMicroseconds) override;
    void update(float progress) override;
    bool isDone() const override { return m_done; }

protected:
    ActionInstant() = default;
    virtual void execute() = 0;

private:
    bool m_done { false };
};

} // namespace eng
