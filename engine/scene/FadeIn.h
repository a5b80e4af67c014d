#pragma once

#include "engine/scene/FadeTo.h"

namespace eng {

// Fades to fully opaque.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);

protected:
    FadeIn() = default;
};

} // namespace eng
