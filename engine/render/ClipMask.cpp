#include "engine/render/ClipMask.h"

#include <algorithm>
#include <cstddef>

namespace eng::ClipMask {

namespace {
constexpr std::size_t kChannels = 4;
constexpr std::size_t kAlpha = 3;
} // namespace

bool stencilCounts(std::uint8_t stencilAlpha, float alphaThreshold)
{
    if (alphaThreshold >= 1)
        return stencilAlpha > 0;
    return static_cast<float>(stencilAlpha) > std::max(0.0f, alphaThreshold) * 255.0f;
}

void apply(std::vector<std::uint8_t>& content, const std::vector<std::uint8_t>& stencil, bool inverted,
    float alphaThreshold)
{
    const std::size_t size = std::min(content.size(), stencil.size());
    for (std::size_t i = 0; i + kChannels <= size; i += kChannels) {
        std::uint8_t* pixel = &content[i];
        const bool inside = stencilCounts(stencil[i + kAlpha], alphaThreshold) != inverted;
        const unsigned alpha = pixel[kAlpha];
        if (!inside || alpha == 0) {
            std::fill(pixel, pixel + kChannels, 0);
            continue;
        }
        for (std::size_t c = 0; c < kAlpha; ++c)
            pixel[c] = static_cast<std::uint8_t>(std::min(255u, (pixel[c] * 255u + alpha / 2) / alpha));
    }
}

} // namespace eng::ClipMask
