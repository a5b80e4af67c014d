#pragma once

#include "engine/scene/ActionInterval.h"

namespace eng {

// Hides and shows the node a number of times; its visibility from before the
// blink comes back at the end or when the blink is stopped.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, int blinks);

    void startWithTarget(Node* target) override;
    void update(float progress) override;
    void stop() override;

protected:
    Blink() = default;

private:
    int m_blinks { 1 };
    bool m_originalVisible { true };
};

} // namespace eng
