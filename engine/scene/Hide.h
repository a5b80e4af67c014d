#pragma once

#include "engine/scene/ActionInstant.h"

namespace eng {

// Makes the target invisible.
class Hide : public ActionInstant {
public:
    static Hide* create();

protected:
    Hide() = default;
    void execute() override;
};

} // namespace eng
