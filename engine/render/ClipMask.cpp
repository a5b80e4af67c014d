#include "engine/render/ClipMask.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace eng::ClipMask {

namespace {

constexpr std::size_t kChannels = 4;
constexpr std::size_t kAlpha = 3;
constexpr unsigned kShift = 16;

// 255 / alpha in 16.16 fixed point, so undoing the premultiplication is a
// multiply per channel rather than a division (clip groups run per frame).
const std::array<unsigned, 256>& unpremultiplyFactors()
{
    static const std::array<unsigned, 256> factors = [] {
        std::array<unsigned, 256> table {};
        for (unsigned alpha = 1; alpha < table.size(); ++alpha)
            table[alpha] = ((255u << kShift) + alpha / 2) / alpha;
        return table;
    }();
    return factors;
}

} // namespace

namespace {

// The stencil alpha a pixel must exceed: for whole alphas, a > t * 255 is a > floor(t * 255).
unsigned alphaLimit(float alphaThreshold)
{
    if (alphaThreshold >= 1)
        return 0;
    return static_cast<unsigned>(std::floor(std::max(0.0f, alphaThreshold) * 255.0f));
}

} // namespace

bool stencilCounts(std::uint8_t stencilAlpha, float alphaThreshold)
{
    return stencilAlpha > alphaLimit(alphaThreshold);
}

void apply(std::vector<std::uint8_t>& content, const std::vector<std::uint8_t>& stencil, bool inverted,
    float alphaThreshold, bool premultiplied)
{
    const std::size_t size = std::min(content.size(), stencil.size());
    const auto& factors = unpremultiplyFactors();
    const unsigned limit = alphaLimit(alphaThreshold);
    for (std::size_t i = 0; i + kChannels <= size; i += kChannels) {
        std::uint8_t* pixel = &content[i];
        const bool inside = (stencil[i + kAlpha] > limit) != inverted;
        const unsigned alpha = pixel[kAlpha];
        if (!inside || alpha == 0) {
            std::fill(pixel, pixel + kChannels, 0);
            continue;
        }
        if (alpha == 255 || !premultiplied)
            continue;
        const unsigned factor = factors[alpha];
        for (std::size_t c = 0; c < kAlpha; ++c)
            pixel[c] = static_cast<std::uint8_t>(std::min(255u, (pixel[c] * factor + (1u << (kShift - 1))) >> kShift));
    }
}

} // namespace eng::ClipMask
