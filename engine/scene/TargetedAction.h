#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/ActionInterval.h"
#include "engine/scene/Node.h"

namespace eng {

// Runs an action on another node than the one running it (inside a sequence of
// the runner, say), keeping that node alive as long as the action exists.
class TargetedAction : public ActionInterval {
public:
    static TargetedAction* create(Node* target, Action* action);

    void startWithTarget(Node* runner) override;
    void update(float progress) override;
    void stop() override;
    Node* getForcedTarget() const { return m_forcedTarget.get(); }

protected:
    TargetedAction() = default;

private:
    RefPtr<Node> m_forcedTarget;
    RefPtr<Action> m_inner;
};

} // namespace eng
