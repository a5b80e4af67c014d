#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/ActionInterval.h"

#include <functional>

namespace eng {

// Runs an action over the same time with its progress bent by a curve. The
// named easings below are this class with their curve.
class ActionEase : public ActionInterval {
public:
    using Curve = std::function<float(float)>;

    static ActionEase* create(Action* action, Curve curve);

    void startWithTarget(Node* target) override;
    void update(float progress) override;
    void stop() override;
    Action* getInnerAction() const { return m_inner.get(); }

protected:
    ActionEase() = default;
    bool initWithAction(Action* action, Curve curve);

private:
    RefPtr<Action> m_inner;
    Curve m_curve;
};

} // namespace eng
