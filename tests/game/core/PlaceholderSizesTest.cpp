/*
 * Checks the sizes that images get when their art is missing, and that a size registered earlier
 * wins over them. Two tests go through ResourceSetup with a view of a given frame, resetting the
 * shared director before and after; the last calls PlaceholderSizes directly and needs no view.
 */
#include "game/core/PlaceholderSizes.h"

#include "game/core/MessageBox.h"
#include "game/core/ResourceSetup.h"

#include "tests/support/AssetFolder.h"

#include "engine/assets/ImageSizeRegistry.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using eng::Size;

// Empty when no size is registered, which compares unequal to any expected size, so a missing
// entry fails the check.
std::optional<Size> sizeOf(const char* image) { return eng::ImageSizeRegistry::getInstance().getSize(image); }

TEST(PlaceholderSizesTest, MissingOverlayArtCoversTheDesignAreaOrHasItsOwnSize)
{
    struct Case {
        Size frame;
        Size design;
    };
    // In the first case frame and design differ, which shows that the overlays follow the design
    // area and not the frame.
    for (const Case& c : { Case { { 2340, 1080 }, { 2436, 1125 } }, Case { { 1024, 768 }, { 1024, 768 } } }) {
        SCOPED_TRACE(testing::Message() << c.frame.width << "x" << c.frame.height);
        test::AssetFolder folder;
        const eng::LogCapture quiet; // the sheets are missing here
        eng::Director::getInstance().reset();
        eng::RefPtr<eng::GLView> view(eng::GLView::createWithFrameSize("test", c.frame));
        ResourceSetup::apply(*view);

        // The first two entries change with the design; the rest keep the same size in both cases.
        const std::pair<const char*, Size> expected[] { { "PlainBg.jpg", c.design }, { "sky_up.png", c.design },
            { "popup.png", { 800, 640 } }, { "Button_Greenbg.png", { 300, 110 } },
            { "Button_Orangebg.png", { 300, 110 } }, { "error.png", { 900, 240 } }, { "error_icon.png", { 80, 80 } },
            { "loader.png", { 96, 96 } } };
        for (const auto& [image, size] : expected)
            EXPECT_EQ(sizeOf(image), size) << image;
        eng::Director::getInstance().reset();
    }
}

TEST(PlaceholderSizesTest, TheNoServerMessageFitsTheErrorToastAt1136x640)
{
    test::AssetFolder folder;
    const eng::LogCapture quiet;
    eng::Director::getInstance().reset();
    eng::RefPtr<eng::GLView> view(eng::GLView::createWithFrameSize("test", { 1136, 640 }));
    ResourceSetup::apply(*view);
    eng::RefPtr<eng::Node> parent(eng::Node::create());
    const eng::Sprite* box = MessageBox::showMessage(true, 1, { 0, 0 }, "Unable to reach the server. Please try again.", parent.get());
    ASSERT_NE(box, nullptr);
    const eng::Label* text = nullptr;
    // Keeps the first label among the box's children and passes over the other nodes.
    for (eng::Node* child : box->getChildren())
        text = text ? text : dynamic_cast<const eng::Label*>(child);
    ASSERT_NE(text, nullptr);
    // The bounding box is in the parent's coordinates, here the box's own, so it can be compared
    // with 0 and the box's content size directly.
    const eng::Rect shown = text->getBoundingBox();
    EXPECT_GE(shown.getMinY(), 0) << "the text is taller than its box";
    EXPECT_LE(shown.getMaxY(), box->getContentSize().height);
    EXPECT_LE(shown.getMaxX(), box->getContentSize().width) << "the text is wider than its box";
    eng::Director::getInstance().reset();
}

TEST(PlaceholderSizesTest, ASizeRegisteredBeforeIsKept)
{
    test::AssetFolder folder;
    eng::ImageSizeRegistry::getInstance().registerSize("popup.png", { 10, 20 });
    PlaceholderSizes::registerFor({ 960, 640 });
    // The earlier 10 by 20 stays in place of the usual 800 by 640.
    EXPECT_EQ(sizeOf("popup.png"), (Size { 10, 20 }));
    // An image without an earlier size still gets one, so the call did register sizes.
    EXPECT_EQ(sizeOf("PlainBg.jpg"), (Size { 960, 640 }));
}

} // namespace
