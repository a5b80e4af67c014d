#pragma once

#include "engine/scene/CompositeAction.h"

#include <initializer_list>
#include <span>
#include <vector>

namespace eng {

// Runs actions one after another; time left over when one ends goes to the next
// in the same step, and each part ends in its exact end state. Null entries are
// skipped; an action that never ends makes the sequence fail to create.
class Sequence : public CompositeAction {
public:
    static Sequence* create(std::initializer_list<Action*> actions);
    static Sequence* createWithActions(const std::vector<Action*>& actions);

    void startWithTarget(Node* target) override;

protected:
    Sequence() = default;
    // The parts straight from the caller's list: a step's spawn builds no list of its own.
    static Sequence* createFrom(std::span<Action* const> actions);
    bool initWithActions(std::span<Action* const> actions);
    void updateTime(double microseconds) override;

private:
    void startPart(std::size_t index);

    std::vector<int64_t> m_starts;
    std::vector<bool> m_started;
    std::vector<bool> m_finished;
};

} // namespace eng
