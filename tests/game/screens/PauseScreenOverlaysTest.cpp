/*
 * Runs the pause screen together with the screens it opens, to check the handover between them.
 * The constructor installs the factories, the pause screen's buttons use them to put a screen over
 * the panel, and closing that screen must bring the panel back. The factories have to be installed
 * before a button is tapped.
 */
#include "tests/game/hud/HudPopupFixture.h"

#include "game/screens/KRCustomerSupport.h"
#include "game/screens/KRLeaderboard.h"
#include "game/screens/KRSettingsScreen.h"

#include "game/hud/KRPauseScreen.h"

#include "game/core/SoundManager.h"

#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"

namespace {

using P = KRPauseScreen;

// The real settings, support and leaderboard screens over the real pause
// screen, installed as the launch installs them.
class PauseScreenOverlaysTest : public hudtest::HudPopupFixture {
protected:
    PauseScreenOverlaysTest()
    {
        // Settings needs the delegate passed on so that it can report a logout; the other two are
        // created without one. The delegate is set only if a screen was created.
        ScreenFactories::setSettingsFactory([](KRSettingsScreenDelegate* delegate) -> BaseLayer* {
            KRSettingsScreen* screen = KRSettingsScreen::createScreen();
            if (screen)
                screen->settingsScreenDelegate = delegate;
            return screen;
        });
        ScreenFactories::setLayerFactory(ScreenFactories::LayerId::SUPPORT, [] { return KRCustomerSupport::createScreen(); });
        ScreenFactories::setLayerFactory(ScreenFactories::LayerId::LEADERBOARD, [] { return KRLeaderboard::createScreen(); });
    }

    eng::Node* panel() const { return pause->getChildByTag(TAG_PANEL); }
    eng::Node* button(int tag) const { return panel()->getChildByTag(P::TAG_PAUSE_SCROLL)->getChildByTag(tag); }
    // Null when the button is missing or is no slider.
    eng::Slider* slider() const { return dynamic_cast<eng::Slider*>(button(P::TAG_PAUSE_MUSIC_SLIDER)); }
    // The screen the pause screen has opened over its panel.
    template <class T>
    T* overlay() const
    {
        for (eng::Node* child : pause->getChildren())
            if (auto* screen = dynamic_cast<T*>(child))
                return screen;
        return nullptr;
    }

    P* pause { nullptr };
};

TEST_F(PauseScreenOverlaysTest, MusicSwitchedOnInTheSettingsMakesTheSliderTouchableAgain)
{
    // Off before the pause screen opens, so its slider starts in the disabled state that the
    // settings must undo.
    SoundManager::setMusicStatus(false);
    // A stored name, so that closing asks nothing.
    KRPlayerProfileData::getInstance()->setPlayerUserName("Digger");
    pause = open(P::createScreen());
    tap(button(P::TAG_PAUSE_SETTINGS));
    auto* settings = overlay<KRSettingsScreen>();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->settingsScreenDelegate, sceneLayer);
    settle();
    tap(settings, KRSettingsScreen::SETTINGS_MUSIC);
    ASSERT_TRUE(SoundManager::getMusicStatus());
    tap(settings, KRSettingsScreen::SETTINGS_CLOSE);
    frames(1);
    EXPECT_EQ(overlay<KRSettingsScreen>(), nullptr);
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_EQ(imageOf(slider()->getProgressBarTexture()), "Filling.png");

    // A touch at the track's left end now moves it.
    const eng::Size track = slider()->getContentSize();
    // The dispatcher takes window positions, so the point is converted from the slider's own
    // space. The left end, halfway up, stands for 0 percent, and a disabled slider would not
    // follow the touch there.
    const eng::Vec2 at = slider()->convertToWorldSpace({ 0, track.height / 2 });
    director().getTouchDispatcher().touchBegan(1, at);
    director().getTouchDispatcher().touchEnded(1, at);
    frames(1);
    EXPECT_EQ(slider()->getPercent(), 0);
}

TEST_F(PauseScreenOverlaysTest, SupportAndLeaderboardShowThePanelAgainWhenClosed)
{
    // Both screens are opened over the same pause screen, so the second tap also shows that the
    // panel takes touches again after the first close.
    pause = open(P::createScreen());
    tap(button(P::TAG_PAUSE_SUPPORT));
    auto* support = overlay<KRCustomerSupport>();
    ASSERT_NE(support, nullptr);
    EXPECT_FALSE(panel()->isVisible());
    settle();
    tap(support, KRCustomerSupport::SUPPORT_CLOSE);
    frames(1);
    EXPECT_EQ(overlay<KRCustomerSupport>(), nullptr);
    EXPECT_TRUE(panel()->isVisible());

    tap(button(P::TAG_PAUSE_LEADERBOARD));
    auto* leaderboard = overlay<KRLeaderboard>();
    ASSERT_NE(leaderboard, nullptr);
    EXPECT_FALSE(panel()->isVisible());
    settle();
    // The board asks for its rows on entry; the answer takes its busy overlay down.
    answerLast(R"({"statusCode":200,"data":[]})");
    tap(leaderboard, KRLeaderboard::TAG_CLOSE_BUTTON);
    frames(1);
    EXPECT_EQ(overlay<KRLeaderboard>(), nullptr);
    EXPECT_TRUE(panel()->isVisible());
}

} // namespace
