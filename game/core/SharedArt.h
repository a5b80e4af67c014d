#pragma once

#include "engine/base/Geometry.h"

// The text face, the close cross and the dark brown of texts that the screens of
// every subsystem share, named once so that a change reaches them all.
class SharedArt {
public:
    SharedArt() = delete;

    static constexpr const char* kFont = "Evogria.ttf";
    static constexpr const char* kCrossImage = "Cross_Button.png";
    static constexpr eng::Color3B kDarkBrown { 70, 9, 0 };
};
