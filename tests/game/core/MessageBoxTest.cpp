/*
 * Shows toasts on a plain layer and checks their parts, their replacement, the shake and their
 * removal. showMessage() hangs a named box on the parent, and that name is how a later call or
 * hideMessage() finds the toast again. A parent therefore holds one toast at most, and it stays
 * until it is replaced or hidden. The expected positions and widths follow from the image sizes
 * registered in the fixture.
 */
#include "ScreenFixture.h"

#include "game/core/BaseLayer.h"
#include "game/core/MessageBox.h"

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

#include <string>

namespace {

using eng::Vec2;

class MessageBoxTest : public ScreenFixture {
protected:
    MessageBoxTest()
    {
        registerSizes({ { "error.png", { 600, 100 } }, { "error_icon.png", { 40, 40 } } });
        layer = BaseLayer::create();
        scene->addChild(layer);
    }

    // Counts by name over all children, because getChildByName() returns a single node and would
    // not reveal a second toast.
    int toasts() const
    {
        int count = 0;
        for (eng::Node* child : layer->getChildren())
            count += child->getName() == MessageBox::kName;
        return count;
    }

    BaseLayer* layer = nullptr;
};

TEST_F(MessageBoxTest, BuildsTheBoxIconAndTintedTextOnTheParent)
{
    struct Case {
        bool isError;
        eng::Color3B tint;
    };
    // Both kinds use the same box and icon art; the text colour is what tells an error, red, from
    // a success, green.
    for (const Case& c : { Case { true, { 255, 0, 0 } }, Case { false, { 0, 255, 0 } } }) {
        SCOPED_TRACE(c.isError);
        eng::Sprite* box = MessageBox::showMessage(c.isError, 0.8f, { 480, 500 }, "Invalid email", layer, 1.5f);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getParent(), layer);
        EXPECT_EQ(box->getName(), "messageBox");
        EXPECT_EQ(box->getLocalZOrder(), 2000);
        EXPECT_EQ(box->getTexture()->getFileName(), "error.png");
        EXPECT_FLOAT_EQ(box->getScale(), 0.8f);
        EXPECT_EQ(box->getPosition(), (Vec2 { 480, 500 }));

        ASSERT_EQ(box->getChildrenCount(), 2u);
        auto* icon = dynamic_cast<eng::Sprite*>(box->getChildren()[0]);
        auto* text = dynamic_cast<eng::Label*>(box->getChildren()[1]);
        ASSERT_TRUE(icon && text);
        EXPECT_EQ(icon->getTexture()->getFileName(), "error_icon.png");
        EXPECT_EQ(icon->getLocalZOrder(), 1);
        EXPECT_EQ(icon->getAnchorPoint(), (Vec2 { 0, 0.5f }));
        EXPECT_FLOAT_EQ(icon->getPositionX(), 30);
        EXPECT_FLOAT_EQ(icon->getPositionY(), 50);

        EXPECT_EQ(text->getKind(), eng::Label::Kind::Bitmap);
        EXPECT_EQ(text->getFontFile(), "arial.fnt");
        EXPECT_EQ(text->getString(), "Invalid email");
        EXPECT_EQ(text->getLocalZOrder(), 2);
        EXPECT_EQ(text->getAnchorPoint(), (Vec2 { 0, 0.5f }));
        // The icon starts at 30 and is 40 wide, so it ends at 70; a gap of 40 puts the text at
        // 110. Both have a left-middle anchor, so these are left edges.
        EXPECT_FLOAT_EQ(text->getPositionX(), 30 + 40 + 40);
        EXPECT_FLOAT_EQ(text->getPositionY(), 50);
        // Wraps at 450, three quarters of the box's 600, with the height left open.
        EXPECT_EQ(text->getDimensions(), (eng::Size { 450, 0 }));
        EXPECT_FLOAT_EQ(text->getBMFontSize(), 60);
        EXPECT_FLOAT_EQ(text->getScale(), 1) << "a short text is not shrunk";
        EXPECT_EQ(text->getColor(), c.tint);
    }
}

TEST_F(MessageBoxTest, ASecondToastReplacesTheFirstAndEachOnePlaysTheAlert)
{
    eng::Sprite* first = MessageBox::showMessage(true, 1, { 100, 100 }, "first", layer);
    // Keeps the first box alive after the second call removes it, so that its parent and actions
    // can still be read.
    eng::RefPtr<eng::Sprite> held(first);
    eng::Sprite* second = MessageBox::showMessage(false, 1, { 100, 100 }, "second", layer);
    EXPECT_EQ(toasts(), 1);
    EXPECT_EQ(layer->getChildByName("messageBox"), second);
    EXPECT_EQ(first->getParent(), nullptr);
    // The first box was still shaking when it was replaced. A removal without clean-up would leave
    // that action attached to it.
    EXPECT_EQ(first->getNumberOfRunningActions(), 0u) << "removed with clean-up";
    EXPECT_EQ(plays(SOUND_POP_ALERT), 2);
}

TEST_F(MessageBoxTest, ALongTextIsShrunkToTheBoxBeforeItsSizeIsSet)
{
    const std::string text = "Password must contain at least six characters, one capital letter, one digit and "
                             "one of the special characters; please check the form and try again.";
    // The height the text wraps to at the font's own size.
    eng::Label* probe = eng::Label::createWithBMFont("arial.fnt", text, eng::TextHAlignment::Left);
    probe->setDimensions(450, 0);
    const float nativeHeight = probe->getContentSize().height;
    // 100 is the height of the box art. A text that fits would keep scale 1 and the test would
    // prove nothing.
    ASSERT_GT(nativeHeight, 100) << "the text must overflow the box for this case";

    eng::Sprite* box = MessageBox::showMessage(true, 1, { 480, 320 }, text, layer);
    auto* label = dynamic_cast<eng::Label*>(box->getChildren().at(1));
    ASSERT_NE(label, nullptr);
    // The scale brings the native height to 95 of the box's 100; a text 190 high would get 0.5. It
    // is worked out before the font size of 60 is applied, so measuring after that step would give
    // another factor.
    EXPECT_FLOAT_EQ(label->getScale(), 0.95f * 100 / nativeHeight);
    EXPECT_FLOAT_EQ(label->getBMFontSize(), 60);
}

TEST_F(MessageBoxTest, TheShakeRocksThreeTimesInNineTenthsOfASecondAndEndsUpright)
{
    eng::Sprite* box = MessageBox::showMessage(true, 1, { 480, 320 }, "Saved", layer);
    // A step of no length first lets the action start, so that the steps below count from the
    // beginning of the shake.
    director().stepMicroseconds(0);
    for (int round = 0; round < 3; ++round)
        for (float angle : { 3.0f, -3.0f, 0.0f }) {
            // Three rounds of three steps of 0.1 seconds make 0.9 seconds, and each round goes to
            // 3, to -3 and back to 0 degrees.
            director().stepMicroseconds(100000);
            EXPECT_NEAR(box->getRotation(), angle, 1e-4f) << "round " << round;
        }
    EXPECT_EQ(box->getNumberOfRunningActions(), 0u);
    // Another second changes nothing: the box stays upright and on the layer until someone hides
    // it.
    director().advance(1.0f);
    EXPECT_EQ(box->getRotation(), 0);
    EXPECT_EQ(layer->getChildByName("messageBox"), box) << "no timer of its own";
}

TEST_F(MessageBoxTest, HideRemovesTheToastAndIsHarmlessWithoutOneOrWithoutAParent)
{
    MessageBox::showMessage(true, 1, { 0, 0 }, "x", layer);
    MessageBox::hideMessage(layer);
    EXPECT_EQ(toasts(), 0);
    // The second call finds no toast and the third has no parent; neither may crash.
    MessageBox::hideMessage(layer);
    MessageBox::hideMessage(nullptr);

    const int alerts = plays(SOUND_POP_ALERT);
    // Without a parent there is nothing to show, so the result is null and the alert stays silent.
    // Callers have to expect the null.
    EXPECT_EQ(MessageBox::showMessage(true, 1, { 0, 0 }, "x", nullptr), nullptr);
    EXPECT_EQ(plays(SOUND_POP_ALERT), alerts);
}

TEST_F(MessageBoxTest, TheToastSwallowsNoTouches)
{
    int pressed = 0;
    registerSizes({ { "Submit.png", { 200, 80 } } });
    // The button lies right under the toast, which is drawn above it at order 2000. Only releases
    // are counted, so one tap must give exactly 1.
    BaseLayer::createButton("Submit.png", 1, { 480, 320 }, layer, [&](eng::Ref*, eng::Widget::TouchEventType type) {
        pressed += type == eng::Widget::TouchEventType::ENDED;
    }, 1);
    MessageBox::showMessage(true, 1, { 480, 320 }, "over the button", layer);
    tap({ 480, 320 });
    EXPECT_EQ(pressed, 1);
}

} // namespace
