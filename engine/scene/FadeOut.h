#pragma once

#include "engine/scene/FadeTo.h"

namespace eng {

// Fades to fully transparent.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);

protected:
    FadeOut() = default;
};

} // namespace eng
