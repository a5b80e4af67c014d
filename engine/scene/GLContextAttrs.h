#pragma once

namespace eng {

// What the application asks of the drawing surface before it is made.
struct GLContextAttrs {
    int redBits { 8 };
    int greenBits { 8 };
    int blueBits { 8 };
    int alphaBits { 8 };
    int depthBits { 24 };
    int stencilBits { 8 };
    int multisamplingCount { 0 };

    constexpr bool operator==(const GLContextAttrs&) const = default;
};

} // namespace eng
