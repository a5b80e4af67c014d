#include "ShotFixture.h"

#include "game/screens/KRCustomerSupport.h"
#include "game/screens/KRLeaderboard.h"
#include "game/screens/KRRateUS.h"
#include "game/screens/KRReferralProgram.h"
#include "game/screens/KRSettingsScreen.h"

#include "game/hud/KRPauseScreen.h"

#include "game/server/ServerRequest.h"

#include "game/core/BaseLayer.h"
#include "game/core/BaseScene.h"
#include "game/core/KRGameState.h"
#include "game/core/KRPlayerProfileData.h"
#include "game/core/ResourceSetup.h"

#include "engine/scene/Director.h"
#include "tests/support/NodeSearch.h"

#include <picojson.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace {

// Each screen of the settings and social set over a town-like scene and the
// pause screen, through the desktop program with no game art:
// the panel must lie inside the window. Set KORVEL_KEEP_SCREENSHOTS to a folder
// to keep the pictures and look at them.
class SocialScreensShotTest : public apptest::ShotFixture {
protected:
    // Opens the screen made by `make` on the pause stand-in, lets it settle, then
    // runs `then` and settles again.
    void show(const std::function<BaseLayer*()>& make, const std::function<void(BaseLayer*)>& then = {})
    {
        // `make` is copied into the callback, so it stays valid however long the launcher keeps
        // it, while `this` lets the callback store the new screen in the fixture.
        start(launching([this, make] {
            ResourceSetup::apply(*eng::Director::getInstance().getOpenGLView());
            BaseScene* scene = BaseScene::create();
            BaseLayer* town = BaseLayer::create();
            scene->addChild(town);
            town->setBackgroundSprite("town_bg.png");
            // Over the pause screen with its panel hidden, as it opens them.
            KRPauseScreen* pause = KRPauseScreen::createScreen();
            pause->setName("pauseScreen");
            town->addChild(pause, 500);
            // Only the panel child is hidden. The screen under test becomes a child of the pause
            // screen, so hiding the pause screen itself would hide that too.
            pause->getChildByTag(TAG_PANEL)->setVisible(false);
            screen = make();
            pause->addChild(screen, KRPauseScreen::kOverlayZ);
            eng::Director::getInstance().runWithScene(scene);
            return true;
        }));
        // This is program time counted in frames, not a real wait.
        runSeconds(1.0);
        // A default `then` is an empty function and tests false, so those screens get only the
        // first second.
        if (then) {
            then(screen);
            runSeconds(1.5);
        }
    }


    // The world rectangles of every node with the tag under the node, depth first.
    static void collectRects(const eng::Node* node, int tag, std::vector<eng::Rect>& out)
    {
        for (const eng::Node* child : node->getChildren()) {
            if (child->getTag() == tag)
                out.push_back(korvel::NodeInfo::worldRect(*child));
            collectRects(child, tag, out);
        }
    }

    // The panel, in world units, lies inside the window.
    void expectInside(eng::Node* panel)
    {
        // A failed assertion leaves only this helper, not the test that called it, but it keeps
        // the null panel from being used below.
        ASSERT_NE(panel, nullptr);
        const eng::Size size = panel->getContentSize();
        // The panel's own corners, (0, 0) and its content size, are converted to world space, so
        // its position and scale and those of its parents count. Two opposite corners are enough
        // for a panel that is not rotated.
        const eng::Vec2 low = panel->convertToWorldSpace({ 0, 0 });
        const eng::Vec2 high = panel->convertToWorldSpace({ size.width, size.height });
        const eng::Size win = screen->winSize;
        EXPECT_GE(low.x, 0);
        EXPECT_GE(low.y, 0);
        EXPECT_LE(high.x, win.width);
        EXPECT_LE(high.y, win.height);
    }

    // Null until the launch callback in show() has run.
    BaseLayer* screen = nullptr;
};

TEST_F(SocialScreensShotTest, Settings)
{
    show([] {
        // A name longer than its field stays inside it, and so does the longest time-zone label.
        KRPlayerProfileData::getInstance()->setPlayerUserName("bartholomew.the.very.long.named.miner.of.korvel");
        KRGameState::setTimeZone("Etc/Greenwich");
        return KRSettingsScreen::createScreen();
    });
    saveShot("settings.png");
    expectInside(dynamic_cast<KRSettingsScreen*>(screen)->panel);
}

TEST_F(SocialScreensShotTest, SettingsTimeZoneList)
{
    show([] { return KRSettingsScreen::createScreen(); },
         [](BaseLayer* layer) {
             auto* settings = dynamic_cast<KRSettingsScreen*>(layer);
             settings->createDropDownscrollView();
         });
    saveShot("settings-timezones.png");
    eng::Node* list = test::findByTag(screen, KRSettingsScreen::SETTINGS_TIME_ZONE_LIST);
    ASSERT_NE(list, nullptr);
    expectInsideWindow(*list, "the time-zone list");
    // The list opens at the west end of the world.
    expectShows(*list, { "(GMT-12:00) International Date Line West", "(GMT-11:00) Midway Island, Samoa" });
    // One row under the other: no two rows share a point.
    std::vector<eng::Rect> rows;
    collectRects(list, KRSettingsScreen::SETTINGS_TIME_ZONE_ROW, rows);
    ASSERT_GT(rows.size(), 2u);
    for (std::size_t i = 0; i + 1 < rows.size(); ++i)
        EXPECT_FALSE(rows[i].intersectsRect(rows[i + 1])) << "rows " << i << " and " << i + 1 << " overlap";
}

TEST_F(SocialScreensShotTest, SettingsWallet)
{
    show([] { return KRSettingsScreen::createScreen(); },
         [](BaseLayer* layer) { dynamic_cast<KRSettingsScreen*>(layer)->addWallet(); });
    saveShot("settings-wallet.png");
    eng::Node* wallet = test::findByTag(screen, KRSettingsScreen::SETTINGS_WALLET_POPUP);
    ASSERT_NE(wallet, nullptr);
    expectInsideWindow(*wallet, "the wallet popup");
    expectShows(*wallet, { "ADD ADDRESS ", "[Only enter a Ravencoin Address]" });
    EXPECT_GE(expectButtonsApart(*wallet), 2u);
}

TEST_F(SocialScreensShotTest, Leaderboard)
{
    show([] { return KRLeaderboard::createScreen(); },
         [](BaseLayer* layer) {
             // The reply agrees with itself: the current user has rank 2 and is also the second of
             // the five entries, with the same email.
             picojson::value reply;
             picojson::parse(reply, R"({"statusCode":200,"currentUserRankData":{"rank":2,"name":"Ada","email":"a@x"},)"
                                    R"("rankingLst":[{"name":"Bo Digger","email":"b@x"},{"name":"Ada","email":"a@x"},)"
                                    R"({"name":"Cy","email":"c@x"},{"name":"Dee","email":"d@x"},)"
                                    R"({"name":"Eli","email":"e@x"}]})");
             dynamic_cast<KRLeaderboard*>(layer)->serverResponseCompletedWithData(REQ_GET_LEADERBOARD,
                                                                                  reply.get<picojson::object>());
         });
    saveShot("leaderboard.png");
    // This panel is looked up by its tag, so a missing one arrives as null and fails in
    // expectInside().
    expectInside(screen->getChildByTag(KRLeaderboard::TAG_BOARD_PANEL));
}

TEST_F(SocialScreensShotTest, Support)
{
    show([] { return KRCustomerSupport::createScreen(); });
    saveShot("support.png");
    expectInside(screen->getChildByTag(KRCustomerSupport::SUPPORT_PANEL));
}

TEST_F(SocialScreensShotTest, Referral)
{
    // The code has to be stored before the screen that shows it is created.
    KRGameState::setReferralCode("KRV-7Q2");
    show([] { return KRReferralProgram::create(); });
    saveShot("referral.png");
    expectInside(dynamic_cast<KRReferralProgram*>(screen)->panel);
}

TEST_F(SocialScreensShotTest, RateUs)
{
    show([] { return KRRateUS::createScreen(); });
    saveShot("rateus.png");
    expectInside(dynamic_cast<KRRateUS*>(screen)->panel);
}

} // namespace
