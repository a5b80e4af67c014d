#include "game/mine/VignetteSprite.h"

#include "engine/assets/Texture.h"
#include "engine/assets/TextureCache.h"
#include "engine/scene/Factory.h"

#include <algorithm>
#include <cmath>

namespace {

// The working picture: square and small; the vignette is a soft gradient, so it
// loses nothing.
constexpr int kMaxSide = 128;
// The stand-in's clear middle, as a share of its half width.
constexpr float kStandInClearShare = 0.45f;
constexpr std::size_t kChannels = 4;

std::vector<std::uint8_t> standIn(int side)
{
    // All bytes start at zero, so the colour is black and the loop only has to fill in alpha.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(side * side) * kChannels, 0);
    const float half = static_cast<float>(side) / 2;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const float distance = std::hypot(static_cast<float>(x) + 0.5f - half, static_cast<float>(y) + 0.5f - half) / half;
            const float t = std::clamp((distance - kStandInClearShare) / (1 - kStandInClearShare), 0.0f, 1.0f);
            // Smoothstep from clear to opaque: at distance 0.725, t is 0.5 and the alpha is 255 *
            // 0.25 * 2 = 127.5, stored as 127. The corners lie beyond distance 1, where the clamp
            // holds them at 255.
            pixels[static_cast<std::size_t>(y * side + x) * kChannels + 3] = static_cast<std::uint8_t>(255 * t * t * (3 - 2 * t));
        }
    return pixels;
}

// The picture sampled (nearest) into a side x side square.
std::vector<std::uint8_t> resampled(const eng::Texture& texture, int side)
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(side * side) * kChannels);
    const int width = texture.getPixelsWide();
    const int height = texture.getPixelsHigh();
    const std::vector<std::uint8_t>& from = texture.getPixels();
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // Integer division drops the fraction: with a width of 200 and a side of 128, x = 127
            // reads column 198.
            const int sx = std::min(width - 1, x * width / side);
            const int sy = std::min(height - 1, y * height / side);
            std::copy_n(from.begin() + static_cast<std::ptrdiff_t>((sy * width + sx) * static_cast<int>(kChannels)),
                        kChannels, pixels.begin() + static_cast<std::ptrdiff_t>((y * side + x) * static_cast<int>(kChannels)));
        }
    return pixels;
}

} // namespace

VignetteSprite* VignetteSprite::create(const std::string& image)
{
    auto* sprite = new VignetteSprite();
    return eng::autoreleaseIfInitialized(sprite, sprite->initWithPicture(image));
}

bool VignetteSprite::initWithPicture(const std::string& image)
{
    eng::Texture* picture = eng::TextureCache::getInstance().addImage(image);
    const bool drawable = picture && !picture->isPlaceholder() && !picture->getPixels().empty();
    const int side = drawable ? std::min({ kMaxSide, picture->getPixelsWide(), picture->getPixelsHigh() }) : kMaxSide;
    eng::Texture* working
        = eng::Texture::createWithRGBA(side, side, drawable ? resampled(*picture, side) : standIn(side), image);
    if (!working || !initWithTexture(working))
        return false;
    // Shown at the picture's own size, so that callers scale it as they would the picture.
    if (picture)
        setContentSize(picture->getContentSize());
    return true;
}
