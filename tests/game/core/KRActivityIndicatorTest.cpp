/*
 * Checks the loading overlay that KRActivityIndicator puts on a layer: what it is built of, that
 * it swallows touches, and how starts and stops pair up. Three buttons on the layer feed one
 * counter, so a touch that gets past the overlay shows as a number above zero. The overlays are
 * counted by their tag among the layer's direct children.
 */
#include "ScreenFixture.h"

#include "game/core/BaseLayer.h"
#include "game/core/KRActivityIndicator.h"

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

namespace {

using eng::Vec2;

class KRActivityIndicatorTest : public ScreenFixture {
protected:
    KRActivityIndicatorTest()
    {
        // The scale expected of the blocker follows from the first size: 960 / 320 = 3 across and
        // 640 / 160 = 4 up.
        registerSizes({ { "sky_up.png", { 320, 160 } }, { "loader.png", { 64, 64 } }, { "Shop.png", { 120, 120 } } });
        layer = BaseLayer::create();
        scene->addChild(layer);
        // The handler counts every touch event, not every tap. A tap sends a began and an ended
        // event, so tapping three buttons adds 6.
        for (Vec2 at : kButtons)
            BaseLayer::createButton("Shop.png", 1, at, layer, [this](eng::Ref*, eng::Widget::TouchEventType) { ++touched; }, 1);
    }

    int overlays() const
    {
        int count = 0;
        for (eng::Node* child : layer->getChildren())
            count += child->getTag() == KRActivityIndicator::TAG_OVERLAY;
        return count;
    }
    void tapEveryButton()
    {
        for (Vec2 at : kButtons)
            tap(at);
    }

    // Near two opposite corners and in the centre of the window, so a blocker covering only part
    // of it would let a tap through.
    static constexpr Vec2 kButtons[] { { 60, 60 }, { 480, 320 }, { 900, 580 } };
    BaseLayer* layer = nullptr;
    int touched = 0;
};

TEST_F(KRActivityIndicatorTest, OverlayHasAWindowSizedBlockerATurningLoaderAndItsText)
{
    BaseLayer* overlay = KRActivityIndicator::startAnimating(layer, "Loading");
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getParent(), layer);
    EXPECT_EQ(overlay->getTag(), 999);
    EXPECT_EQ(overlay->getLocalZOrder(), 5000);
    ASSERT_EQ(overlay->getChildrenCount(), 3u);

    auto* blocker = dynamic_cast<eng::Button*>(overlay->getChildren()[0]);
    ASSERT_NE(blocker, nullptr);
    EXPECT_EQ(blocker->getNormalTexture()->getFileName(), "sky_up.png");
    EXPECT_EQ(blocker->getTag(), 0);
    EXPECT_EQ(blocker->getPosition(), (Vec2 { 480, 320 }));
    // Fully transparent, yet it must still take touches, so it cannot be hidden by making it
    // invisible.
    EXPECT_EQ(blocker->getOpacity(), 0);
    EXPECT_FLOAT_EQ(blocker->getScaleX(), 3);
    EXPECT_FLOAT_EQ(blocker->getScaleY(), 4);

    auto* loader = dynamic_cast<BaseSprite*>(overlay->getChildren()[1]);
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->getFileName(), "loader.png");
    EXPECT_EQ(loader->getPosition(), (Vec2 { 480, 320 }));
    // A full turn takes 1.2 seconds: 300000 microseconds give 90 degrees, and another 900000
    // complete the 360.
    director().stepMicroseconds(0);
    director().stepMicroseconds(300000);
    EXPECT_NEAR(loader->getRotation(), 90, 1e-3f);
    director().stepMicroseconds(900000);
    EXPECT_NEAR(loader->getRotation(), 360, 1e-3f);
    EXPECT_EQ(loader->getNumberOfRunningActions(), 1u) << "turns forever";

    auto* label = dynamic_cast<eng::Label*>(overlay->getChildren()[2]);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getTag(), 1111);
    EXPECT_EQ(label->getString(), "Loading");
    EXPECT_EQ(label->getFontFile(), "arial.fnt");
    EXPECT_FLOAT_EQ(label->getBMFontSize(), 50);
    EXPECT_EQ(label->getColor(), eng::Color3B::BLACK);
    EXPECT_EQ(label->getPosition(), (Vec2 { 480, 256 }));
    EXPECT_EQ(label->getAnchorPoint(), (Vec2 { 0.5f, 0.5f }));
}

TEST_F(KRActivityIndicatorTest, WhileUpNoTouchReachesTheScreenAndTwoStartsNeedTwoStops)
{
    tapEveryButton();
    ASSERT_EQ(touched, 6) << "began and ended on each button";
    touched = 0;

    // The second start adds an overlay of its own instead of reusing the first.
    KRActivityIndicator::startAnimating(layer, "");
    KRActivityIndicator::startAnimating(layer, "");
    EXPECT_EQ(overlays(), 2);
    tapEveryButton();
    EXPECT_EQ(touched, 0);

    // One stop removes one overlay, and the one that remains must still block every button.
    KRActivityIndicator::stopAnimating(layer);
    EXPECT_EQ(overlays(), 1);
    tapEveryButton();
    EXPECT_EQ(touched, 0);

    KRActivityIndicator::stopAnimating(layer);
    EXPECT_EQ(overlays(), 0);
    tapEveryButton();
    EXPECT_EQ(touched, 6);
}

TEST_F(KRActivityIndicatorTest, StoppingWithoutAnOverlayAndStartingWithoutANodeDoNothing)
{
    // Compared at the end, so neither the unmatched stop nor the calls with null may add or remove
    // a child.
    const std::size_t children = layer->getChildrenCount();
    KRActivityIndicator::stopAnimating(layer);
    KRActivityIndicator::stopAnimating(nullptr);
    EXPECT_EQ(KRActivityIndicator::startAnimating(nullptr, ""), nullptr);
    EXPECT_EQ(layer->getChildrenCount(), children);
}

} // namespace
