#pragma once

#include "engine/scene/ActionInstant.h"

#include <functional>

namespace eng {

// Calls a function once, when reached.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);

protected:
    CallFunc() = default;
    void execute() override;

private:
    std::function<void()> m_function;
};

} // namespace eng
