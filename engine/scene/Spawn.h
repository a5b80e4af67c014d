#pragma once

#include "engine/scene/CompositeAction.h"

#include <initializer_list>
#include <span>
#include <vector>

namespace eng {

// Runs actions at the same time; it lasts as long as the longest. Null entries
// are skipped; an action that never ends makes the spawn fail to create.
class Spawn : public CompositeAction {
public:
    static Spawn* create(std::initializer_list<Action*> actions);
    static Spawn* createWithActions(const std::vector<Action*>& actions);

    void startWithTarget(Node* target) override;

protected:
    Spawn() = default;
    // The parts straight from the caller's list: a step's spawn builds no list of its own.
    static Spawn* createFrom(std::span<Action* const> actions);
    bool initWithActions(std::span<Action* const> actions);
    void updateTime(double microseconds) override;

private:
    std::vector<bool> m_finished;
};

} // namespace eng
