#pragma once

#include "engine/scene/ActionEase.h"

namespace eng {

// Ends slowly: progress raised to one over the rate.
class EaseOut : public ActionEase {
public:
    static EaseOut* create(Action* action, float rate);

protected:
    EaseOut() = default;
};

} // namespace eng
