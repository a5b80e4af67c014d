#pragma once

#include "engine/base/RefVector.h"
#include "engine/scene/ActionInterval.h"

#include <span>

namespace eng {

// A timed action made of other actions (sequence, spawn, repeat). Its own steps
// are measured in whole microseconds so that parts end at exact times; an easing
// around it drives it through `update` with bent progress instead.
class CompositeAction : public ActionInterval {
public:
    void step(int64_t dtMicroseconds) override;
    void update(float progress) override;
    void stop() override;

protected:
    CompositeAction() = default;
    // Keeps the non-null actions; false when none is left or one never ends.
    bool setParts(std::span<Action* const> actions);
    virtual void updateTime(double microseconds) = 0;

    RefVector<Action> m_parts;
};

} // namespace eng
