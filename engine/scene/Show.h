#pragma once

#include "engine/scene/ActionInstant.h"

namespace eng {

// Makes the target visible.
class Show : public ActionInstant {
public:
    static Show* create();

protected:
    Show() = default;
    void execute() override;
};

} // namespace eng
