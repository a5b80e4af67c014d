/*
 * Follows the town scene from entry to exit: the request it sends, the layers it builds, where the
 * miner starts, when the rating popup comes and which delegates it sets and clears. The token and
 * the from-the-mine switch given to enter decide most of the outcome. Much of the state sits in
 * singletons and outlives a scene, so the cases set their starting values before enter and read
 * them back afterwards. Where a reply matters, answer feeds it to a request picked by its index.
 */
#include "TownSceneFixture.h"

#include "game/screens/KRRateUS.h"

#include "game/hud/KRHUDLayer.h"

#include "game/server/KRLoginPopUp.h"

#include "game/core/KRAds.h"
#include "game/core/MineDataManager.h"
#include "game/core/WBXAppManager.h"

namespace {

using towntest::kSignedIn;
using towntest::kWinHeight;
using towntest::kWinWidth;

class KRAuthenticationSceneTest : public towntest::TownSceneFixture {
protected:
    // Leaves the town for a plain scene and lets its exit run.
    static void leave()
    {
        director().replaceScene(eng::Scene::create());
        frames(2);
    }
    // Gives null when no sign-in popup is up, which the signed-in cases check for.
    static eng::Node* loginPopup() { return town()->getUiLayer()->getChildByTag(KRAuthenticationScene::TAG_LOGIN_POPUP); }
};

// Ignores whatever it is told; only its address counts. It derives from both interfaces so that
// one object can fill the server slot and the ads slot at once.
class DelegateStandIn : public KRServerDelegate, public KRAdsDelegate {
public:
    void serverResponseComplete(int) override { }
    void serverListenerResponseFaliure(int, std::string) override { }
    void serverResponseCompletedWithData(int, picojson::object) override { }
    void adsDidFinish(int) override { }
};

TEST_F(KRAuthenticationSceneTest, EntryAsksForASignInOrLoadsTheGameData)
{
    struct Case {
        std::string token;
        bool fromMine;
        bool asksToSignIn;
        std::string request;
    };
    const std::string fullQuery = "GET /v1/game-data?tileItems=true&allItems=true&props=true";
    // After a mine run only the props are asked for; the tile items and the full item list belong
    // to the first entry.
    const std::string propsQuery = "GET /v1/game-data?props=true";
    const Case cases[] {
        { "", false, true, "" },
        { "", true, true, "" },
        { "short", false, true, "" },
        { "short", true, true, "" },
        { kSignedIn, false, false, fullQuery },
        { kSignedIn, true, false, propsQuery },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token + (c.fromMine ? " from the mine" : " first entry"));
        http->clear();
        // A new recording engine for each case makes plays() count from zero. It must be in place
        // before enter, because the popup's swipe sound is already played during entry.
        audio = std::make_shared<eng::RecordingAudioEngine>();
        eng::Services::setAudio(audio);
        // A mine left with one of its popups open leaves the flag set: it must not silence the town.
        MineDataManager::getInstance()->isPopUpOpen = c.fromMine;
        enter(c.token, c.fromMine);

        EXPECT_EQ(WBXAppManager::sharedInstance()->currentScene, SCENE_TOWN);
        EXPECT_FALSE(KRGameState::isMineExited());
        EXPECT_EQ(MineDataManager::getInstance()->isPopUpOpen, c.asksToSignIn);
        EXPECT_EQ(plays(SOUND_POPUP_SWIPE), c.asksToSignIn ? 1 : 0);
        // The overlay stands exactly when a request is under way, so the sign-in cases, which send
        // nothing, must not show it.
        EXPECT_EQ(isBusy(town()), !c.asksToSignIn);
        const std::vector<std::string> requests = sent();
        if (c.asksToSignIn) {
            EXPECT_TRUE(requests.empty());
            auto* popup = dynamic_cast<KRLoginPopUp*>(loginPopup());
            ASSERT_NE(popup, nullptr);
            EXPECT_EQ(popup->getLocalZOrder(), KRAuthenticationScene::kAccountPopupZ);
            EXPECT_EQ(popup->getWindow(), AUTH_LOGIN);
            EXPECT_EQ(popup->getPopUpDelegate(), town());
            // The popup starts to the left of the window, at most one window width away, and has
            // slid to the origin within 0.35 seconds.
            EXPECT_LT(popup->getPositionX(), 0.0f);
            EXPECT_GE(popup->getPositionX(), -kWinWidth);
            seconds(0.35f);
            EXPECT_EQ(popup->getPosition(), eng::Vec2(0, 0));
        } else {
            EXPECT_EQ(loginPopup(), nullptr);
            EXPECT_EQ(requests, std::vector<std::string> { c.request });
            EXPECT_EQ(KRServerListener::getInstance()->getKRServerDelegate(), town());
        }

        // The street opens on its right half after a mine run, with the miner facing the way he came.
        BaseSprite* miner = town()->getPlayer();
        EXPECT_EQ(miner->isFlippedX(), c.fromMine);
        if (c.fromMine) {
            // The world layer is two windows wide, so a shift of one window width to the left
            // shows exactly its right half.
            EXPECT_FLOAT_EQ(town()->getWorldLayer()->getPositionX(), -kWinWidth);
            eng::Node* entrance = street(KRAuthenticationScene::kMineFrontName);
            // The offset is half of the picture's own, unscaled width. The test with the small
            // entrance art covers the case where this is too little.
            EXPECT_FLOAT_EQ(miner->getPositionX(), entrance->getPositionX() - entrance->getContentSize().width / 2);
        } else {
            EXPECT_FLOAT_EQ(town()->getWorldLayer()->getPositionX(), 0);
            EXPECT_FLOAT_EQ(miner->getPositionX(), 0.5f * kWinWidth);
        }
    }
}

TEST_F(KRAuthenticationSceneTest, BuildsItsLayersAndTheHudForTheTown)
{
    enter();
    ASSERT_NE(town(), nullptr);
    EXPECT_EQ(town()->getWorldLayer()->getLocalZOrder(), 0);
    EXPECT_EQ(town()->getWorldLayer()->getContentSize(), eng::Size(2 * kWinWidth, kWinHeight));
    EXPECT_EQ(town()->getWorldLayer()->getColor(), (eng::Color3B { 109, 176, 98 }));
    EXPECT_EQ(town()->getWorldLayer()->getOpacity(), 225);
    EXPECT_EQ(town()->getUiLayer()->getLocalZOrder(), 1000);
    EXPECT_EQ(town()->getUiLayer()->getContentSize(), eng::Size(kWinWidth, kWinHeight));
    KRHUDLayer* hud = town()->getUiLayer()->getChildByName<KRHUDLayer>(KRAuthenticationScene::kHudName);
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud, town()->getHudLayer());
    // The HUD shares the UI layer with the screens its buttons open. Those sit at 500, so at 100
    // it stays beneath them.
    EXPECT_EQ(hud->getLocalZOrder(), 100);
    EXPECT_EQ(hud->hudLayerDelegate, town());
    EXPECT_EQ(hud->getOpacityValue(), 255);
    EXPECT_EQ(audio->getMusicFile(), SoundManager::getMusicName(MUSIC_GAME_PLAY));
    EXPECT_TRUE(audio->isMusicLooping());
    EXPECT_TRUE(town()->isScheduled(KRAuthenticationScene::kTickKey));
}

TEST_F(KRAuthenticationSceneTest, SmallEntranceArtStillPutsTheMinerOutsideTheWayIn)
{
    // A narrow picture is scaled up: half of its own width is less than the entry's fifth of the drawn one.
    registerSizes({ { "Mine_Front.png", { 100, 90 } } });
    enter(kSignedIn, true);
    const eng::Rect entry = town()->mineEntryRect();
    // One unit left of the entry's edge is just outside. A miner placed inside the rectangle would
    // be standing in the way into the mine from the start.
    EXPECT_FLOAT_EQ(town()->getPlayer()->getPositionX(), entry.getMinX() - 1);
    // Gives the tick time to react to the miner's place. The same town still running and still
    // ticking shows that he was not sent back into the mine.
    seconds(0.5f);
    EXPECT_EQ(running()->getChildByName(KRAuthenticationScene::kLayerName), town());
    EXPECT_TRUE(town()->isScheduled(KRAuthenticationScene::kTickKey));
}

TEST_F(KRAuthenticationSceneTest, TheRatingPopupComesOnTheFirstReturnAndEveryFifth)
{
    struct Case {
        bool rated;
        int count;
        bool fromMine;
        bool shown;
        int countAfter;
    };
    // An unrated return shows the popup only at count 0 and leaves the count there. Other counts
    // go up by one without a popup: 1 becomes 2, 3 becomes 4, and 4 wraps to 0, so that the
    // following return shows it again. Once rated, or on a first entry, there is no popup and the
    // count stays as it was.
    const Case cases[] {
        { false, 0, true, true, 0 },  { false, 1, true, false, 2 }, { false, 3, true, false, 4 },
        { false, 4, true, false, 0 }, { true, 0, true, false, 0 },  { true, 3, true, false, 3 },
        { false, 0, false, false, 0 }, { false, 2, false, false, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rated " << c.rated << " count " << c.count << " mine " << c.fromMine);
        KRGameState::setRatingDone(c.rated);
        KRGameState::setRateReviewCount(c.count);
        enter(kSignedIn, c.fromMine);
        KRRateUS* rating = nullptr;
        // The rating popup is a direct child of the town and not of the UI layer, so it is looked
        // for here by its class.
        for (eng::Node* child : town()->getChildren())
            if (auto* popup = dynamic_cast<KRRateUS*>(child))
                rating = popup;
        EXPECT_EQ(rating != nullptr, c.shown);
        if (rating) {
            EXPECT_EQ(rating->getLocalZOrder(), 1000);
        }
        EXPECT_EQ(KRGameState::getRateReviewCount(), c.countAfter);
    }
}

TEST_F(KRAuthenticationSceneTest, AMineReturnStoresItsAdTypeAndTheExitClearsOnlyItsOwnDelegates)
{
    // The ad type is kept outside the scene, so it is zeroed first to show that a first entry
    // leaves it alone.
    KRGameState::setAdType(0);
    enter();
    EXPECT_EQ(KRGameState::getAdType(), 0);
    EXPECT_EQ(KRAds::getInstance()->getAdsDelegate(), nullptr);
    // Raised after the entry has already cleared it, so the false read after leave() can only come
    // from the exit.
    KRGameState::setMineExited(true);
    leave();
    EXPECT_FALSE(KRGameState::isMineExited());

    enter(kSignedIn, true);
    EXPECT_EQ(KRGameState::getAdType(), AD_MINE_RETURN);
    EXPECT_EQ(KRAds::getInstance()->getAdsDelegate(), town());
    EXPECT_EQ(KRServerListener::getInstance()->getKRServerDelegate(), town());
    leave();
    EXPECT_EQ(KRAds::getInstance()->getAdsDelegate(), nullptr);
    EXPECT_EQ(KRServerListener::getInstance()->getKRServerDelegate(), nullptr);

    // A newer screen took both over before the town left: they stay with it.
    DelegateStandIn newer;
    enter(kSignedIn, true);
    KRAds::getInstance()->setAdsDelegate(&newer);
    KRServerListener::getInstance()->setKRServerDelegate(&newer);
    leave();
    EXPECT_EQ(KRAds::getInstance()->getAdsDelegate(), &newer);
    EXPECT_EQ(KRServerListener::getInstance()->getKRServerDelegate(), &newer);
    // Both slots are emptied before newer goes out of scope; otherwise the singletons would keep a
    // pointer to a destroyed object.
    KRAds::getInstance()->clearAdsDelegate(&newer);
    KRServerListener::getInstance()->setKRServerDelegate(nullptr);
}

TEST_F(KRAuthenticationSceneTest, RepliesAndFailuresTakeTheBusyOverlayDown)
{
    enter();
    ASSERT_TRUE(isBusy(town()));
    answer(0, R"({"statusCode":200})");
    EXPECT_FALSE(isBusy(town()));

    enter();
    ASSERT_TRUE(isBusy(town()));
    // Requests add up over both entries, so the second town's own request has index 1.
    answer(1, R"({"statusCode":400,"msg":"Server is resting"})");
    EXPECT_FALSE(isBusy(town()));
    EXPECT_NE(town()->getUiLayer()->getChildByTag(POPUP_MESSAGE), nullptr);
    EXPECT_TRUE(showsText(town()->getUiLayer(), "Server is resting"));
}

} // namespace
