#include "game/core/PlaceholderSizes.h"

#include "engine/assets/ImageSizeRegistry.h"

namespace {

// Images that are drawn over the whole window.
constexpr const char* kWindowSized[] { "PlainBg.jpg", "sky_up.png" };

struct FixedSize {
    const char* image;
    eng::Size size;
};

constexpr FixedSize kFixedSizes[] {
    { "popup.png", { 760, 500 } },
    { "Button_Greenbg.png", { 300, 110 } },
    { "Button_Orangebg.png", { 300, 110 } },
    { "error.png", { 900, 140 } },
    { "error_icon.png", { 80, 80 } },
    { "loader.png", { 96, 96 } },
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
    for (const FixedSize& fixed : kFixedSizes)
        registerUnlessKnown(fixed.image, fixed.size);
}
