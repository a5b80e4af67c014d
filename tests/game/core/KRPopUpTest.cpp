/*
 * Pins how the generic popup lays itself out, plays its sounds, answers touches and goes away,
 * inside the scene that ScreenFixture runs. Tests that need a live popup call show, which attaches
 * it and lets its entrance finish; those that press a button then find it through panelOf and
 * buttonOf and touch its centre. A release goes from the button through the popup to the delegate,
 * or removes the popup when no delegate is set. The layout, wrapping and entrance tests build the
 * popup directly, because they look at it before it is attached or fully grown.
 */
#include "ScreenFixture.h"

#include "game/core/GameUtils.h"
#include "game/core/KRPopUp.h"

#include "engine/scene/LayerColor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

#include <string>
#include <vector>

namespace {

using eng::Vec2;

// Answers like a screen does: notes the call, then removes the popup by its type.
class AnsweringScreen : public KRPopUpDelegate {
public:
    explicit AnsweringScreen(eng::Node* owner)
        : m_owner(owner)
    {
    }
    void okButtonAction(Popup_Type type) override { answer("ok", type); }
    void cancelButtonAction(Popup_Type type) override { answer("cancel", type); }

    // One entry per answer, button name and numeric type joined by a colon: OK on POPUP_CONFIRM
    // gives ok:1111.
    std::vector<std::string> calls;

private:
    void answer(const char* button, Popup_Type type)
    {
        calls.push_back(std::string(button) + ":" + std::to_string(type));
        // The popup carries its type as its tag, so the type is enough to find it. This runs while
        // the popup's own button handler is still on the stack, so the popup has to survive being
        // removed there.
        m_owner->removeChildByTag(type);
    }
    eng::Node* m_owner;
};

class KRPopUpTest : public ScreenFixture {
protected:
    KRPopUpTest()
    {
        // The expected positions below are fractions of these sizes, so changing one shifts the
        // numbers in the tests. The two button widths differ, which lets the caption check tell
        // 100 from 110 as the centre.
        registerSizes({ { "PlainBg.jpg", { 960, 640 } }, { "popup.png", { 800, 500 } },
            { "Button_Greenbg.png", { 200, 80 } }, { "Button_Orangebg.png", { 220, 80 } } });
    }
    // The flag is static and the last layout case leaves it true; without this reset the next test
    // would get the iPad layout.
    ~KRPopUpTest() override { GameUtils::ipad = false; }

    // Shown on the scene at Z_POPUP, its entrance finished.
    KRPopUp* show(bool twoButtons, Popup_Type type, KRPopUpDelegate* delegate)
    {
        KRPopUp* popup = KRPopUp::showPopUpWith("Message", "Remove Ladder?", twoButtons, type, "Yes", "No");
        popup->setPopUpDelegate(delegate);
        scene->addChild(popup, Z_POPUP);
        // The popup starts at 0.4 of its size, so button centres taken before the entrance ends
        // would be in the wrong place.
        director().advance(0.5f);
        return popup;
    }

    // Child 0 is the touch blocker and child 1 the panel. The result is null if that child is not
    // a sprite.
    static eng::Sprite* panelOf(KRPopUp* popup) { return dynamic_cast<eng::Sprite*>(popup->getChildren().at(1)); }
    // Buttons hang under the panel, not under the popup itself, so a tag lookup on the popup would
    // miss them.
    static eng::Node* buttonOf(KRPopUp* popup, int tag) { return panelOf(popup)->getChildByTag(tag); }
};

TEST_F(KRPopUpTest, LaysOutItsPanelTextsAndButtonsByFractions)
{
    struct Case {
        bool twoButtons;
        bool ipad;
        float panelY;
        // Tag and x of the expected buttons, in child order and in the panel's own unscaled
        // coordinates.
        std::vector<std::pair<int, float>> buttonsX;
    };
    // On the 800 wide panel two buttons sit at 0.3 and 0.7 of the width, 240 and 560, and a lone
    // OK at the middle, 400. The panel's centre is at 0.45 of the window height, 288, but at half
    // of it, 320, when the iPad flag is set.
    const Case cases[] { { true, false, 0.45f * 640, { { TAG_POPUP_OK, 240 }, { TAG_POPUP_CANCEL, 560 } } },
        { false, false, 0.45f * 640, { { TAG_POPUP_OK, 400 } } }, { true, true, 320, { { TAG_POPUP_OK, 240 }, { TAG_POPUP_CANCEL, 560 } } } };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.twoButtons) + " ipad " + std::to_string(c.ipad));
        // Has to be set before the popup is built, since the panel's height in the window is
        // settled during construction.
        GameUtils::ipad = c.ipad;
        KRPopUp* popup = KRPopUp::showPopUpWith("Help!", "Send an SOS?", c.twoButtons, POPUP_SOS, "Yes", "No");
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getTag(), POPUP_SOS);
        // The factory only builds: attaching the popup and setting a delegate are left to the
        // caller.
        EXPECT_EQ(popup->getParent(), nullptr);
        EXPECT_EQ(popup->getPopUpDelegate(), nullptr);
        ASSERT_EQ(popup->getChildrenCount(), 2u);

        auto* blocker = dynamic_cast<eng::Button*>(popup->getChildren()[0]);
        ASSERT_NE(blocker, nullptr);
        EXPECT_EQ(blocker->getNormalTexture()->getFileName(), "PlainBg.jpg");
        EXPECT_EQ(blocker->getTag(), 0);
        EXPECT_EQ(blocker->getPosition(), (Vec2 { 480, 320 }));
        // The blocker's own image is invisible; the darkening comes from the black layer beneath
        // it, at 170 of 255, about two thirds.
        EXPECT_EQ(blocker->getOpacity(), 0);
        auto* dim = dynamic_cast<eng::LayerColor*>(blocker->getChildren().at(0));
        ASSERT_NE(dim, nullptr);
        EXPECT_EQ(dim->getLocalZOrder(), -1);
        EXPECT_EQ(dim->getColor(), eng::Color3B::BLACK);
        EXPECT_EQ(dim->getOpacity(), 170);
        EXPECT_EQ(dim->getContentSize(), (eng::Size { 960, 640 }));
        EXPECT_EQ(dim->getPosition(), (Vec2 { 0, 0 }));
        // Three times 960 at the entrance's starting scale of 0.4 is still 1152, wider than the
        // window, so the dimming shows no edge while the popup grows.
        EXPECT_FLOAT_EQ(dim->getScale(), 3);

        eng::Sprite* panel = panelOf(popup);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->getTexture()->getFileName(), "popup.png");
        EXPECT_EQ(panel->getTag(), 0);
        EXPECT_FLOAT_EQ(panel->getPositionX(), 480);
        EXPECT_FLOAT_EQ(panel->getPositionY(), c.panelY);
        // The panel is scaled to half the window height, 320, which is 0.64 for a 500 high image.
        // Its children are still placed in the unscaled 800 by 500 space.
        EXPECT_FLOAT_EQ(panel->getContentSize().height * panel->getScale(), 0.5f * 640);

        // Title and message come first, then one or two buttons; the indexes below rely on that
        // order.
        ASSERT_EQ(panel->getChildrenCount(), 2 + c.buttonsX.size());
        auto* title = dynamic_cast<eng::Label*>(panel->getChildren()[0]);
        auto* message = dynamic_cast<eng::Label*>(panel->getChildren()[1]);
        ASSERT_TRUE(title && message);
        struct Text {
            eng::Label* label;
            std::string text;
            Vec2 at;
            eng::Color4B colour;
            float size;
        };
        // Both texts are centred at x 400; the title stands at 0.84 of the panel height, 420, and
        // the message at 0.55, 275.
        for (const Text& t : { Text { title, "Help!", { 400, 420 }, { 90, 9, 0, 255 }, 44 },
                 Text { message, "Send an SOS?", { 400, 275 }, { 130, 9, 0, 255 }, 32 } }) {
            EXPECT_EQ(t.label->getString(), t.text);
            EXPECT_FLOAT_EQ(t.label->getPositionX(), t.at.x);
            EXPECT_FLOAT_EQ(t.label->getPositionY(), t.at.y);
            EXPECT_EQ(t.label->getAnchorPoint(), (Vec2 { 0.5f, 0.5f }));
            EXPECT_EQ(t.label->getTextColor(), t.colour);
            EXPECT_EQ(t.label->getFontFile(), "Evogria.ttf");
            EXPECT_FLOAT_EQ(t.label->getFontSize(), t.size);
            EXPECT_EQ(t.label->getTag(), KRPopUp::TAG_LABEL);
            EXPECT_EQ(t.label->getOutlineSize(), 3);
            EXPECT_EQ(t.label->getOutlineColor(), eng::Color4B::WHITE);
            EXPECT_TRUE(t.label->isShadowEnabled());
            EXPECT_EQ(t.label->getShadowColor(), eng::Color4B::BLACK);
            EXPECT_EQ(t.label->getShadowOffset(), (Vec2 { 2, -2 }));
            EXPECT_EQ(t.label->getShadowBlurRadius(), 0);
        }
        EXPECT_EQ(title->getDimensions(), (eng::Size { 0, 0 }));
        // The wrap width is 0.9 of the panel, 720; a height of 0 leaves the number of lines open.
        EXPECT_EQ(message->getDimensions(), (eng::Size { 720, 0 }));
        EXPECT_EQ(message->getHorizontalAlignment(), eng::TextHAlignment::Center);

        // Indexed by button position, so a popup with one button checks just the green image and
        // the first caption.
        const std::vector<std::string> images { "Button_Greenbg.png", "Button_Orangebg.png" };
        const std::vector<std::string> captions { "Yes", "No" };
        for (std::size_t i = 0; i < c.buttonsX.size(); ++i) {
            auto* button = dynamic_cast<eng::Button*>(panel->getChildren()[2 + i]);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->getTag(), c.buttonsX[i].first);
            EXPECT_EQ(button->getNormalTexture()->getFileName(), images[i]);
            EXPECT_FLOAT_EQ(button->getPositionX(), c.buttonsX[i].second);
            EXPECT_FLOAT_EQ(button->getPositionY(), 0.18f * 500);
            // Buttons are scaled to 0.18 of the panel height, 90, so the 80 high image grows by
            // 1.125.
            EXPECT_FLOAT_EQ(button->getContentSize().height * button->getScale(), 0.18f * 500);
            auto* caption = dynamic_cast<eng::Label*>(button->getChildren().at(0));
            ASSERT_NE(caption, nullptr);
            EXPECT_EQ(caption->getString(), captions[i]);
            // The caption is placed in the button's unscaled space, hence 40, half of the image's
            // 80, and not half of 90.
            EXPECT_EQ(caption->getPosition(), (Vec2 { button->getContentSize().width / 2, 40 }));
            EXPECT_EQ(caption->getTextColor(), eng::Color4B::WHITE);
            EXPECT_FLOAT_EQ(caption->getFontSize(), 100);
            EXPECT_EQ(caption->getTag(), KRPopUp::TAG_LABEL);
            EXPECT_EQ(caption->getOutlineSize(), 0);
        }
    }
}

TEST_F(KRPopUpTest, LongMessageWrapsAtNineTenthsOfThePanelAroundItsPlace)
{
    const std::string text = "You have run out of ladders. Would you like to send an SOS to be evacuated? You will "
                             "need to pay 200 Coins and leave your mined items behind.";
    KRPopUp* popup = KRPopUp::showPopUpWith("Help!", text, true, POPUP_SOS, "Yes", "No");
    auto* message = dynamic_cast<eng::Label*>(panelOf(popup)->getChildren()[1]);
    ASSERT_NE(message, nullptr);
    EXPECT_GT(message->getStringNumLines(), 1);
    EXPECT_FLOAT_EQ(message->getContentSize().width, 720);
    // With a middle anchor the extra lines spread up and down equally, so the position stays that
    // of a short message.
    EXPECT_FLOAT_EQ(message->getPositionY(), 275);
    EXPECT_EQ(message->getAnchorPoint(), (Vec2 { 0.5f, 0.5f }));
}

TEST_F(KRPopUpTest, ReleasesReachTheDelegateWithTheTypeAndTheClickPlaysOnBegan)
{
    struct Case {
        bool twoButtons;
        Popup_Type type;
        int button;
        std::string call;
    };
    // The numbers in the expected calls are the enumerator values of the popup types.
    const Case cases[] { { true, POPUP_CONFIRM, TAG_POPUP_OK, "ok:1111" }, { true, POPUP_LAST_TILE, TAG_POPUP_CANCEL, "cancel:1126" },
        { false, POPUP_MESSAGE, TAG_POPUP_OK, "ok:1120" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        AnsweringScreen screen(scene);
        KRPopUp* popup = show(c.twoButtons, c.type, &screen);
        const Vec2 at = centreOf(buttonOf(popup, c.button));
        // The count runs on across the cases, so the check compares against the value before the
        // touch.
        const int clicks = plays(SOUND_BUTTON_CLICK);
        began(at);
        EXPECT_EQ(plays(SOUND_BUTTON_CLICK), clicks + 1);
        // Beginning the touch makes the sound but must not answer; the delegate hears of it on
        // release.
        EXPECT_TRUE(screen.calls.empty());
        ended(at);
        EXPECT_EQ(screen.calls, std::vector<std::string> { c.call });
        EXPECT_EQ(scene->getChildByTag(c.type), nullptr) << "the delegate removed it";
    }
}

// Once a delegate is set, closing is entirely its job: a popup that closed itself as well would
// vanish here, although this delegate merely counts.
TEST_F(KRPopUpTest, WithADelegateThePopupStaysUntilTheDelegateRemovesIt)
{
    struct Silent : KRPopUpDelegate {
        void okButtonAction(Popup_Type) override { ++answers; }
        void cancelButtonAction(Popup_Type) override { ++answers; }
        int answers = 0;
    } silent;
    KRPopUp* popup = show(true, POPUP_UPDATE_USERNAME, &silent);
    tap(centreOf(buttonOf(popup, TAG_POPUP_OK)));
    EXPECT_EQ(silent.answers, 1);
    EXPECT_EQ(scene->getChildByTag(POPUP_UPDATE_USERNAME), popup);
}

TEST_F(KRPopUpTest, WithoutADelegateEitherButtonRemovesThePopupFromInsideItsHandler)
{
    for (int button : { TAG_POPUP_OK, TAG_POPUP_CANCEL }) {
        KRPopUp* popup = show(true, POPUP_SMALL_BACKPACK, nullptr);
        tap(centreOf(buttonOf(popup, button)));
        // Looked up by tag, because the popup pointer may dangle once the scene has let go of it.
        EXPECT_EQ(scene->getChildByTag(POPUP_SMALL_BACKPACK), nullptr) << button;
        // Another frame after the removal gives any leftover use of the popup a chance to show.
        director().step(kFrame);
    }
}

TEST_F(KRPopUpTest, ClickSoundsOnBeganEvenWhenTheTouchIsDraggedOffAndCancelled)
{
    AnsweringScreen screen(scene);
    KRPopUp* popup = show(true, POPUP_CONFIRM, &screen);
    const Vec2 at = centreOf(buttonOf(popup, TAG_POPUP_OK));
    began(at);
    // The button is about 58 units high on screen, 0.18 of 320, so 300 up is well outside it and
    // the release counts as a cancel.
    moved({ at.x, at.y + 300 });
    ended({ at.x, at.y + 300 });
    EXPECT_EQ(plays(SOUND_BUTTON_CLICK), 1);
    EXPECT_TRUE(screen.calls.empty());
    EXPECT_EQ(scene->getChildByTag(POPUP_CONFIRM), popup);
}

TEST_F(KRPopUpTest, EntryStartsTheOpenSoundTwiceAndGrowsToFullSize)
{
    KRPopUp* popup = KRPopUp::showPopUpWith("Message", "Find Water!", false, POPUP_MESSAGE, "Ok", "");
    // The sound belongs to entering the scene, so building a popup stays silent.
    EXPECT_EQ(plays(SOUND_POPUP_OPEN), 0);
    scene->addChild(popup, Z_POPUP);
    EXPECT_EQ(plays(SOUND_POPUP_OPEN), 2);
    // Read before any frame has run, so this is the entrance's starting scale.
    EXPECT_FLOAT_EQ(popup->getScaleX(), 0.4f);
    director().advance(0.5f);
    EXPECT_FLOAT_EQ(popup->getScaleX(), 1);
    EXPECT_FLOAT_EQ(popup->getScaleY(), 1);
    EXPECT_EQ(plays(SOUND_POPUP_OPEN), 2);
}

TEST_F(KRPopUpTest, BlockerTakesEveryTouchMeantForTheScreenBehind)
{
    int pressed = 0;
    registerSizes({ { "Shop.png", { 100, 100 } } });
    // The handler counts touch events of any phase, so a count of zero means not even the
    // beginning of a touch got through.
    BaseLayer::createButton("Shop.png", 1, { 100, 100 }, scene, [&](eng::Ref*, eng::Widget::TouchEventType) { ++pressed; }, 1);
    show(true, POPUP_CONFIRM, nullptr);
    // The first point lies on the button behind; the others are one unit inside opposite corners
    // of the window.
    for (Vec2 at : { Vec2 { 100, 100 }, Vec2 { 1, 1 }, Vec2 { 959, 639 } })
        tap(at);
    EXPECT_EQ(pressed, 0);
    // No click either, so none of the touches landed on the popup's own buttons.
    EXPECT_EQ(plays(SOUND_BUTTON_CLICK), 0);
}

TEST_F(KRPopUpTest, AutomaticRemovalHappensAfterItsDelayUnlessThePopupLeftTheScene)
{
    KRPopUp* kept = show(false, POPUP_MESSAGE, nullptr);
    kept->scheduleAutomaticRemove(1.0f);
    // Detaching drops the scene's reference; this one keeps the popup alive until it is added
    // again.
    eng::RefPtr<KRPopUp> hold(kept);
    scene->removeChild(kept, false);
    // Leaving the scene cancels the pending removal and coming back does not restart it.
    scene->addChild(kept, Z_POPUP);

    KRPopUp* removed = show(false, POPUP_TERMS, nullptr);
    removed->scheduleAutomaticRemove(1.0f);
    // By now 1.5 seconds have passed for the second popup and 2 for the first, counting the half
    // second inside show, so both delays of 1 second are over.
    director().advance(1.5f);
    EXPECT_EQ(scene->getChildByTag(POPUP_TERMS), nullptr);
    EXPECT_EQ(scene->getChildByTag(POPUP_MESSAGE), kept);
}

} // namespace
