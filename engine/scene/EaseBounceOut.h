#pragma once

#include "engine/scene/ActionEase.h"

namespace eng {

// Runs to the end and bounces there, like a dropped ball.
class EaseBounceOut : public ActionEase {
public:
    static EaseBounceOut* create(Action* action);

protected:
    EaseBounceOut() = default;
};

} // namespace eng
