#pragma once

#include "engine/scene/ActionEase.h"

namespace eng {

// Starts with small bounces and ends in a run to the end.
class EaseBounceIn : public ActionEase {
public:
    static EaseBounceIn* create(Action* action);

protected:
    EaseBounceIn() = default;
};

} // namespace eng
