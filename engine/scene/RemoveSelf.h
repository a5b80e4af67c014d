#pragma once

#include "engine/scene/ActionInstant.h"

namespace eng {

// Removes the target from its parent (with cleanup unless told otherwise).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);

protected:
    RemoveSelf() = default;
    void execute() override;

private:
    bool m_cleanup { true };
};

} // namespace eng
