#pragma once

#include "engine/base/RefVector.h"
#include "engine/scene/ActionInterval.h"

#include <initializer_list>
#include <vector>

namespace eng {

// Runs actions at the same time; it lasts as long as the longest. Null entries
// are skipped; an action that never ends makes the spawn fail to create.
class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<Action*> actions);
    static Spawn* createWithActions(const std::vector<Action*>& actions);

    void startWithTarget(Node* target) override;
    void step(int64_t dtMicroseconds) override;
    void update(float progress) override;
    void stop() override;

protected:
    Spawn() = default;
    bool initWithActions(const std::vector<Action*>& actions);

private:
    void updateTime(double microseconds);

    RefVector<Action> m_actions;
    std::vector<bool> m_finished;
};

} // namespace eng
