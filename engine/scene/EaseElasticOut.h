#pragma once

#include "engine/scene/ActionEase.h"

namespace eng {

// Overshoots the end and settles on it in a damped wobble; a shorter period wobbles faster.
class EaseElasticOut : public ActionEase {
public:
    static EaseElasticOut* create(Action* action, float period = 0.3f);

protected:
    EaseElasticOut() = default;
};

} // namespace eng
