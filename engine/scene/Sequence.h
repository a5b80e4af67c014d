#pragma once

#include "engine/base/RefVector.h"
#include "engine/scene/ActionInterval.h"

#include <initializer_list>
#include <vector>

namespace eng {

// Runs actions one after another; time left over when one ends goes to the next
// in the same step, and each part ends in its exact end state. Null entries are
// skipped; an action that never ends makes the sequence fail to create.
class Sequence : public ActionInterval {
public:
    static Sequence* create(std::initializer_list<Action*> actions);
    static Sequence* createWithActions(const std::vector<Action*>& actions);

    void startWithTarget(Node* target) override;
    void step(int64_t dtMicroseconds) override;
    void update(float progress) override;
    void stop() override;

protected:
    Sequence() = default;
    bool initWithActions(const std::vector<Action*>& actions);

private:
    void updateTime(double microseconds);
    void startPart(std::size_t index);

    RefVector<Action> m_actions;
    std::vector<int64_t> m_starts;
    std::vector<bool> m_started;
    std::vector<bool> m_finished;
};

} // namespace eng
