#pragma once

#include "engine/scene/ActionInterval.h"

namespace eng {

// Does nothing for a time; a pause inside sequences.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);

protected:
    DelayTime() = default;
};

} // namespace eng
