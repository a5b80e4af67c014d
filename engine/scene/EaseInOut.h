#pragma once

#include "engine/scene/ActionEase.h"

namespace eng {

// Starts and ends slowly.
class EaseInOut : public ActionEase {
public:
    static EaseInOut* create(Action* action, float rate);

protected:
    EaseInOut() = default;
};

} // namespace eng
