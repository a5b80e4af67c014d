#pragma once

#include "engine/scene/ActionEase.h"

namespace eng {

// Starts slowly: progress raised to the rate.
class EaseIn : public ActionEase {
public:
    static EaseIn* create(Action* action, float rate);

protected:
    EaseIn() = default;
};

} // namespace eng
