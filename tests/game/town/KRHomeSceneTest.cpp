/*
 * Checks the home screen: where its buttons stand, when Continue may be used, and what New Game,
 * the links and a pending session reset do. Each test stores a token and a reset flag, starts the
 * screen, and follows the taps to recorded requests, opened addresses or a change of scene. The
 * token is judged in two ways: any text enables Continue and makes New Game ask first, while a
 * request also needs a long enough token. The stored game, the server listener and the scene
 * factories are shared state outside the screen, so tests set or clear what they depend on.
 */
#include "TownFixture.h"

#include "game/town/KRHomeScene.h"
#include "game/town/KRIntro.h"

#include "game/core/KRGameState.h"
#include "game/core/KRPlayerProfileData.h"
#include "game/core/KRPopUp.h"

#include "engine/ui/Button.h"

#include <cmath>

namespace {

using towntest::kWinHeight;
using towntest::kWinWidth;

class KRHomeSceneTest : public towntest::TownFixture {
protected:
    KRHomeSceneTest()
    {
        registerSizes({ { "New_Game.png", { 360, 110 } }, { "Old_Game.png", { 360, 110 } },
                        { "Twitter_Button.png", { 100, 100 } }, { "discord_Button.png", { 100, 80 } },
                        { "WebLink.png", { 100, 100 } }, { "Privacy_Policy.png", { 120, 100 } },
                        { "TnC.png", { 100, 100 } }, { "Rewardbutton.png", { 200, 100 } },
                        { "Transparent_layer.png", { 568, 40 } }, { "CharacterPointing.png", { 300, 450 } },
                        { "SpeechBubblePointer.png", { 160, 200 } } });
        // The links are stored before any screen starts, and the link test reads its expected
        // addresses back from the same settings.
        for (const auto& [name, url] : kLinks)
            settings->setLink(name, url);
    }

    // Starts the home screen with the stored token and reset flag.
    KRHomeScene* start(const std::string& token, bool resetPending = false)
    {
        // Token and flag have to be stored before the scene is created, because the screen acts on
        // them as it starts. A call while another home screen runs replaces that one.
        KRPlayerProfileData::getInstance()->setPlayerAuthToken(token);
        KRGameState::setResetSessionStatus(resetPending);
        run(KRHomeScene::createScene());
        return home();
    }
    // Null as soon as another scene runs, so tests also use it to check that the home screen is
    // still there.
    static KRHomeScene* home()
    {
        eng::Scene* scene = running();
        return scene ? scene->getChildByName<KRHomeScene>(KRHomeScene::kLayerName) : nullptr;
    }
    // Needs the home screen to be running, since the result of home() is used unchecked.
    static eng::Button* button(int tag) { return home()->getChildByTag<eng::Button>(tag); }
    static bool introRuns() { return running() && running()->getChildByName(KRIntro::kLayerName); }

    // Every link has an address of its own, so a button wired to the wrong link is noticed.
    static constexpr std::pair<const char*, const char*> kLinks[] {
        { KRHomeScene::kSocialLink, "https://social.example/korvel" },
        { KRHomeScene::kTermsLink, "https://korvel.example/terms" },
        { KRHomeScene::kAdPrivacyLink, "https://ads.example/privacy" },
        { KRHomeScene::kChatLink, "https://chat.example/invite" },
        { KRHomeScene::kWebLink, "https://korvel.example/" },
    };
};

TEST_F(KRHomeSceneTest, LaysOutItsButtonsByShareOfTheWindow)
{
    start(towntest::kSignedIn);
    struct Row {
        int tag;
        eng::Vec2 at;
        float height;
    };
    const float y102 = 0.08f * kWinHeight;
    // The privacy picture of 120 x 100 is shown 48 high and so 57.6 wide. The terms button is
    // placed relative to it, at 56.8 + 1.25 * 57.6 = 128.8.
    const float privacyWidth = 120 * (0.075f * kWinHeight / 100);
    const Row rows[] {
        { KRHomeScene::TAG_NEW_GAME, { 0.5f * kWinWidth, 0.3f * kWinHeight }, 0.13f },
        { KRHomeScene::TAG_CONTINUE, { 0.5f * kWinWidth, 0.15f * kWinHeight }, 0.13f },
        { KRHomeScene::TAG_SOCIAL_LINK, { 0.95f * kWinWidth, y102 }, 0.1f },
        { KRHomeScene::TAG_CHAT_LINK, { 0.95f * kWinWidth, 0.19f * kWinHeight }, 0.1f },
        { KRHomeScene::TAG_WEB_LINK, { 0.95f * kWinWidth, 0.30f * kWinHeight }, 0.1f },
        { KRHomeScene::TAG_AD_PRIVACY_LINK, { 0.05f * kWinWidth, y102 }, 0.075f },
        { KRHomeScene::TAG_TERMS_LINK, { 0.05f * kWinWidth + 1.25f * privacyWidth, y102 }, 0.075f },
        { KRHomeScene::TAG_REWARD_INFO, { 0.975f * kWinWidth, 0.95f * kWinHeight }, 0.1f },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tag);
        eng::Button* widget = button(row.tag);
        ASSERT_NE(widget, nullptr);
        // The expected values are products of float factors, so a small tolerance takes up the
        // rounding.
        EXPECT_NEAR(widget->getPositionX(), row.at.x, 1e-3);
        EXPECT_NEAR(widget->getPositionY(), row.at.y, 1e-3);
        EXPECT_NEAR(widget->getBoundingBox().size.height, row.height * kWinHeight, 1e-3);
    }
    // The anchor is the top right corner, so the position in the table is that corner and not the
    // button's middle.
    EXPECT_EQ(button(KRHomeScene::TAG_REWARD_INFO)->getAnchorPoint(), eng::Vec2(1, 1));
    EXPECT_EQ(home()->getChildByTag(KRHomeScene::TAG_LOGO)->getPosition(),
              eng::Vec2(0.5f * kWinWidth, 0.65f * kWinHeight));
    // The shade lies along the bottom edge across the whole width, over the two title buttons.
    eng::Node* shade = nullptr;
    // The shade carries no tag of its own, so it is recognised by the size of its picture, 568 x
    // 40. Another untagged child of that size would confuse this search.
    for (eng::Node* child : home()->getChildren())
        if (child->getTag() == eng::Node::INVALID_TAG || child->getTag() == 0)
            if (child->getContentSize() == eng::Size(568, 40))
                shade = child;
    ASSERT_NE(shade, nullptr);
    EXPECT_EQ(shade->getBoundingBox().origin, eng::Vec2(0, 0));
    EXPECT_FLOAT_EQ(shade->getBoundingBox().size.width, kWinWidth);
    // Among siblings of equal z-order the later arrival is drawn on top, so the shade has to be
    // added after the buttons it covers.
    EXPECT_GT(shade->getOrderOfArrival(), button(KRHomeScene::TAG_CONTINUE)->getOrderOfArrival());
    EXPECT_TRUE(KRGameState::getAdRunningStatus() == false);
}

TEST_F(KRHomeSceneTest, ContinueIsDisabledOnlyWithoutAStoredToken)
{
    // Any stored text will do for Continue, even one too short for the server to be asked with it.
    for (const std::string token : { "", "short", "signed-in-token-0001" }) {
        SCOPED_TRACE(token);
        start(token);
        eng::Button* continueButton = button(KRHomeScene::TAG_CONTINUE);
        EXPECT_EQ(continueButton->isEnabled(), !token.empty());
        EXPECT_EQ(continueButton->getOpacity(), token.empty() ? 100 : 255);
    }
}

TEST_F(KRHomeSceneTest, SendsTheResetSessionOnlyWhenPendingAndSignedIn)
{
    struct Case {
        std::string token;
        bool pending;
        bool sent;
    };
    // Sending needs both the flag and a long enough token: 20 characters pass, 5 do not. The cases
    // do not fix where between the two the limit lies.
    const Case cases[] {
        { "", true, false },   { "", false, false },  { "12345", true, false },
        { "12345", false, false }, { std::string(20, 't'), true, true }, { std::string(20, 't'), false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token + (c.pending ? " pending" : ""));
        http->clear();
        start(c.token, c.pending);
        if (!c.sent) {
            EXPECT_TRUE(http->requests().empty());
            EXPECT_FALSE(isBusy(home()));
            // A reset that could not be sent stays pending, so it can still go out on a later
            // start with a usable token.
            EXPECT_EQ(KRGameState::getResetSessionStatus(), c.pending);
            continue;
        }
        ASSERT_EQ(sent(), std::vector<std::string> { "POST /v1/reset-session" });
        EXPECT_EQ(http->requests()[0].getBody(), "");
        EXPECT_TRUE(isBusy(home()));
        EXPECT_EQ(KRServerListener::getInstance()->getKRServerDelegate(), home());
    }
}

TEST_F(KRHomeSceneTest, AnsweredResetClearsTheFlagAndAFailedOneLeavesOnlyNewGame)
{
    start(towntest::kSignedIn, true);
    answer(0, R"({"statusCode":200,"msg":"ok"})");
    EXPECT_FALSE(KRGameState::getResetSessionStatus());
    EXPECT_FALSE(isBusy(home()));
    EXPECT_TRUE(button(KRHomeScene::TAG_CONTINUE)->isEnabled());

    // Clears the first request so that the second start's reset is again request 0.
    http->clear();
    start(towntest::kSignedIn, true);
    answer(0, R"({"statusCode":400,"msg":"Session expired"})");
    // After a refusal the flag stays set, so the next start tries again. Until then Continue is
    // switched off although a token is stored, and a new game is the way on.
    EXPECT_TRUE(KRGameState::getResetSessionStatus());
    EXPECT_FALSE(isBusy(home()));
    auto* message = home()->getChildByTag<KRPopUp>(POPUP_MESSAGE);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->getLocalZOrder(), Z_POPUP);
    EXPECT_TRUE(showsText(message, "Session expired"));
    EXPECT_FALSE(button(KRHomeScene::TAG_CONTINUE)->isEnabled());
    EXPECT_EQ(button(KRHomeScene::TAG_CONTINUE)->getOpacity(), 100);
    EXPECT_TRUE(button(KRHomeScene::TAG_NEW_GAME)->isEnabled());
    tap(find(message, TAG_POPUP_OK));
    EXPECT_EQ(home()->getChildByTag(POPUP_MESSAGE), nullptr);
}

TEST_F(KRHomeSceneTest, NewGameWithoutATokenGoesStraightToTheIntro)
{
    start("");
    tap(button(KRHomeScene::TAG_NEW_GAME));
    // The tap requests the change of scene; one frame lets the director carry it out.
    frames(1);
    EXPECT_TRUE(introRuns());
    EXPECT_TRUE(http->requests().empty());
}

TEST_F(KRHomeSceneTest, NewGameWithATokenAsksThenRedistributesAndResets)
{
    start(towntest::kSignedIn);
    // Both values are set to something a reset must alter, so the checks at the end cannot pass by
    // chance.
    KRGameState::setCoins(1234);
    MineDataManager::getInstance()->setShowTutorial(false);

    tap(button(KRHomeScene::TAG_NEW_GAME));
    auto* question = home()->getChildByTag<KRPopUp>(POPUP_CONFIRM);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->getLocalZOrder(), Z_POPUP);
    EXPECT_TRUE(showsText(question, KRHomeScene::kNewGameQuestion));
    EXPECT_TRUE(showsText(question, "Yes"));
    EXPECT_TRUE(showsText(question, "No"));

    // No only closes the question.
    tap(find(question, TAG_POPUP_CANCEL));
    EXPECT_EQ(home()->getChildByTag(POPUP_CONFIRM), nullptr);
    EXPECT_TRUE(http->requests().empty());

    tap(button(KRHomeScene::TAG_NEW_GAME));
    tap(find(home()->getChildByTag(POPUP_CONFIRM), TAG_POPUP_OK));
    EXPECT_EQ(home()->getChildByTag(POPUP_CONFIRM), nullptr);
    ASSERT_EQ(sent(), std::vector<std::string> { "POST /v2/tile-redistribution" });
    EXPECT_EQ(http->requests()[0].getBody(), "");
    EXPECT_TRUE(isBusy(home()));
    // Nothing is wiped when the request is sent. The game is reset once the server has agreed, so
    // a failure in between costs the player nothing.
    EXPECT_FLOAT_EQ(KRGameState::getCoins(), 1234);

    answer(0, R"({"statusCode":200})");
    frames(1);
    // The stored game was reset: the coins are gone and the tutorial is due again.
    EXPECT_NE(KRGameState::getCoins(), 1234);
    EXPECT_TRUE(MineDataManager::getInstance()->getShowTutorial());
    EXPECT_TRUE(introRuns());
}

TEST_F(KRHomeSceneTest, AFailedRedistributionKeepsTheGameAndContinue)
{
    start(towntest::kSignedIn);
    KRGameState::setCoins(50);
    tap(button(KRHomeScene::TAG_NEW_GAME));
    tap(find(home()->getChildByTag(POPUP_CONFIRM), TAG_POPUP_OK));
    answer(0, R"({"statusCode":500,"msg":"Try later"})");
    EXPECT_FLOAT_EQ(KRGameState::getCoins(), 50);
    // Unlike a refused session reset, a failed redistribution leaves Continue usable, because the
    // stored game is still intact.
    EXPECT_TRUE(button(KRHomeScene::TAG_CONTINUE)->isEnabled());
    EXPECT_NE(home()->getChildByTag(POPUP_MESSAGE), nullptr);
    EXPECT_FALSE(introRuns());
}

TEST_F(KRHomeSceneTest, YesWithATokenTooShortForTheServerOnlyCloses)
{
    // Five characters are enough for New Game to ask its question, but not enough to send a
    // request. Yes must then close the question without leaving the busy overlay up, as no reply
    // would come to remove it.
    start("12345");
    tap(button(KRHomeScene::TAG_NEW_GAME));
    tap(find(home()->getChildByTag(POPUP_CONFIRM), TAG_POPUP_OK));
    EXPECT_EQ(home()->getChildByTag(POPUP_CONFIRM), nullptr);
    EXPECT_TRUE(http->requests().empty());
    EXPECT_FALSE(isBusy(home()));
}

TEST_F(KRHomeSceneTest, EachLinkOpensItsOwnAddressOnce)
{
    start("");
    const std::pair<int, const char*> buttons[] {
        { KRHomeScene::TAG_SOCIAL_LINK, KRHomeScene::kSocialLink },
        { KRHomeScene::TAG_TERMS_LINK, KRHomeScene::kTermsLink },
        { KRHomeScene::TAG_AD_PRIVACY_LINK, KRHomeScene::kAdPrivacyLink },
        { KRHomeScene::TAG_CHAT_LINK, KRHomeScene::kChatLink },
        { KRHomeScene::TAG_WEB_LINK, KRHomeScene::kWebLink },
    };
    for (const auto& [tag, link] : buttons) {
        SCOPED_TRACE(tag);
        // Emptied on every pass, so the comparison below shows that this press opened one address
        // and no other. The click sounds keep adding up, so they are compared with the count from
        // before the tap.
        opener->clear();
        const int clicks = plays(SOUND_BUTTON_CLICK);
        tap(button(tag));
        EXPECT_EQ(opener->openedUrls(), std::vector<std::string> { settings->getLink(link) });
        EXPECT_EQ(plays(SOUND_BUTTON_CLICK), clicks + 1);
    }
}

TEST_F(KRHomeSceneTest, TheRewardButtonAddsTheRewardPageEachTimeItIsPressed)
{
    start("");
    // A press does not look for a page that is already open: the first press leaves one page, the
    // second leaves two.
    for (int press = 1; press <= 2; ++press) {
        tap(button(KRHomeScene::TAG_REWARD_INFO));
        int pages = 0;
        for (eng::Node* child : home()->getChildren())
            if (child->getName() == KRHomeScene::kRewardInfoName) {
                ++pages;
                EXPECT_EQ(child->getLocalZOrder(), Z_POPUP);
            }
        EXPECT_EQ(pages, press);
    }
}

TEST_F(KRHomeSceneTest, ContinueGoesToTheTownThroughTheFactoryTableAndStaysWithoutOne)
{
    start(towntest::kSignedIn);
    // No town factory is registered yet, so Continue finds nothing to build and the home screen
    // must keep running.
    tap(button(KRHomeScene::TAG_CONTINUE));
    frames(1);
    ASSERT_NE(home(), nullptr);

    int made = 0;
    ScreenFactories::setSceneFactory(ScreenFactories::SceneId::TOWN, [&made] { return towntest::townStandIn(&made); });
    tap(button(KRHomeScene::TAG_CONTINUE));
    frames(1);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(running()->getName(), "townStandIn");
}

TEST_F(KRHomeSceneTest, ThePointingCharacterIsSizedByTheFrameRatio)
{
    // A ratio near 1.33 gives 0.185, and 1.5 or 1.6 gives 0.175. Everything else falls back to
    // 0.125, even values in between such as 1.4 and 1.45, so these are separate matches and not a
    // sliding scale.
    const std::pair<float, float> ratios[] {
        { 1.33f, 0.185f }, { 1.5f, 0.175f }, { 1.6f, 0.175f }, { 1.25f, 0.125f },
        { 1.45f, 0.125f }, { 2.16f, 0.125f }, { 1.4f, 0.125f }, { 1.8f, 0.125f },
    };
    for (const auto& [ratio, factor] : ratios) {
        SCOPED_TRACE(ratio);
        EXPECT_FLOAT_EQ(KRHomeScene::pointerWidthFactor(ratio), factor);
    }

    // 1024 / 770 is 1.3299, not exactly 1.33, so the match has to allow a little difference. The
    // frame is set before the start because the character is sized while the screen is built.
    useFrame({ 1024, 770 });
    start("");
    eng::Node* pointer = home()->getChildByTag(KRHomeScene::TAG_POINTER);
    ASSERT_NE(pointer, nullptr);
    const eng::Rect box = pointer->getBoundingBox();
    EXPECT_NEAR(box.size.width, 0.185f * kWinWidth, 1e-3);
    EXPECT_FLOAT_EQ(pointer->getPositionX(), 0.82f * kWinWidth);
    // The width of 210.16 makes the 300 x 450 picture 315.24 high. It starts at minus that height
    // and rises to 0.
    EXPECT_FLOAT_EQ(pointer->getPositionY(), -box.size.height);
    // The bubble has the same tag as the character it belongs to, so it must be searched for among
    // the character's children and not on the screen itself.
    eng::Node* bubble = pointer->getChildByTag(KRHomeScene::TAG_POINTER);
    ASSERT_NE(bubble, nullptr);
    EXPECT_FLOAT_EQ(bubble->getScale(), 0);

    // It rises in 0.25 s, then the bubble grows in another 0.25 s.
    director().advance(0.6f, towntest::kFrame);
    EXPECT_NEAR(pointer->getPositionY(), 0, 1e-3);
    // The bubble's picture is 200 high, so its final scale is 315.24 / 200, about 1.576. The 0.6 s
    // above cover both movements of 0.25 s, which run one after the other.
    EXPECT_NEAR(bubble->getScale(), box.size.height / 200, 1e-5);
}

TEST_F(KRHomeSceneTest, LeavingClearsTheServerDelegateOnlyWhileItIsTheHome)
{
    start(towntest::kSignedIn, true);
    // The pending reset makes the home screen the listener's delegate, which gives it something to
    // clear when it leaves.
    ASSERT_EQ(KRServerListener::getInstance()->getKRServerDelegate(), home());
    run(eng::Scene::create());
    frames(1);
    EXPECT_EQ(KRServerListener::getInstance()->getKRServerDelegate(), nullptr);

    start(towntest::kSignedIn, true);
    // Does nothing with the replies; the test needs just its address, to tell it apart from the
    // home screen.
    struct Other : KRServerDelegate {
        void serverResponseComplete(int) override { }
        void serverListenerResponseFaliure(int, std::string) override { }
        void serverResponseCompletedWithData(int, picojson::object) override { }
    } other;
    // Another delegate takes over while the home screen still runs. On leaving, the screen must
    // compare before it clears, or it would cut off the new owner's replies.
    KRServerListener::getInstance()->setKRServerDelegate(&other);
    run(eng::Scene::create());
    frames(1);
    EXPECT_EQ(KRServerListener::getInstance()->getKRServerDelegate(), &other);
    // The listener outlives this test while other is a local object, so the pointer has to be
    // taken back before it dangles.
    KRServerListener::getInstance()->setKRServerDelegate(nullptr);
}

} // namespace
