#include "game/core/PlaceholderSizes.h"

#include "engine/assets/ImageSizeRegistry.h"

#include <span>

namespace {

// Images that are drawn over the whole window.
constexpr const char* kWindowSized[] { "PlainBg.jpg", "sky_up.png" };

struct FixedSize {
    const char* image;
    eng::Size size;
};

// The shared overlays.
constexpr FixedSize kCoreSizes[] {
    { "popup.png", { 760, 500 } },
    { "Button_Greenbg.png", { 300, 110 } },
    { "Button_Orangebg.png", { 300, 110 } },
    { "error.png", { 900, 140 } },
    { "error_icon.png", { 80, 80 } },
    { "loader.png", { 96, 96 } },
};

// The HUD and its popups.
constexpr FixedSize kHudSizes[] {
    { "popup.png", { 760, 500 } },
};

// The mine and the hospital.
constexpr FixedSize kMineSizes[] {
    { "popup.png", { 760, 500 } },
};

// The home, intro, story and town scenes, the hire board and the map.
constexpr FixedSize kTownSizes[] {
    { "popup.png", { 760, 500 } },
};

// The shop and the backpack.
constexpr FixedSize kShopSizes[] {
    { "popup.png", { 760, 500 } },
};

// Settings, social and information screens.
constexpr FixedSize kScreensSizes[] {
    { "popup.png", { 760, 500 } },
};

// The first size registered for a name wins, so a table never overrides an
// earlier one.
constexpr std::span<const FixedSize> kTables[] {
    kCoreSizes, kHudSizes, kMineSizes, kTownSizes, kShopSizes, kScreensSizes,
};

void registerUnlessKnown(const char* image, eng::Size size)
{
    eng::ImageSizeRegistry& registry = eng::ImageSizeRegistry::getInstance();
    if (!registry.getSize(image))
        registry.registerSize(image, size);
}

} // namespace

void PlaceholderSizes::registerFor(eng::Size designResolution)
{
    for (const char* image : kWindowSized)
        registerUnlessKnown(image, designResolution);
    for (std::span<const FixedSize> table : kTables)
        for (const FixedSize& fixed : table)
            registerUnlessKnown(fixed.image, fixed.size);
}
