/*
 * Drives the terms popup in a running scene with taps, canned HTTP replies and recording services,
 * then reads the result from the node tree. The fixture sets the links, the opener and the login
 * token before it creates the popup, and lets the entrance finish before a test taps. Confirm
 * leads to one request whose reply, together with the player's coins, decides whether the popup
 * closes, shows a message first or stays open. The popup is kept by a reference, so a test can
 * still ask for its parent after it has removed itself.
 */
#include "PopUpFixture.h"

#include "game/server/KRTAndC.h"

#include "game/core/KRAds.h"
#include "game/core/KRAdsDelegate.h"
#include "game/core/KRGameState.h"
#include "game/core/KRPlayerProfileData.h"
#include "game/core/KRPopUp.h"

#include "engine/scene/LayerColor.h"
#include "engine/services/RecordingAudioEngine.h"
#include "engine/services/RecordingUrlOpener.h"
#include "engine/ui/Sprite.h"

#include <cmath>

namespace {

using servertest::kWinHeight;
using servertest::kWinWidth;

// The two addresses differ, so a test can tell swapped links apart.
const char* const kTermsUrl = "https://terms.example/korvel";
const char* const kPrivacyUrl = "https://ads.example/privacy";

class KRTAndCTest : public servertest::PopUpFixture {
protected:
    // Member initialisers run before this body, so the opener exists when it is handed to the
    // services. settle() comes last because a tap aims at a widget's current centre, which is
    // still moving during the entrance.
    KRTAndCTest()
    {
        settings->setLink(KRTAndC::kTermsLink, kTermsUrl);
        settings->setLink(KRTAndC::kPrivacyLink, kPrivacyUrl);
        eng::Services::setUrlOpener(opener);
        KRPlayerProfileData::getInstance()->setPlayerAuthToken("signed-in-token-0001");
        popup = keep(KRTAndC::createScene());
        scene->addChild(popup, 500);
        settle();
    }

    // Clearing first makes the confirm's request number 0, whatever was sent before. A failed
    // ASSERT here leaves this helper but not the test that called it.
    void confirmAndAnswer(const std::string& reply)
    {
        http->clear();
        tap(popup, KRTAndC::TAG_CONFIRM);
        ASSERT_EQ(http->requests().size(), 1u);
        answer(0, reply);
    }
    // Looks the message up again at each call and gives null when there is no such child, so
    // callers check it before use.
    KRPopUp* message() const { return dynamic_cast<KRPopUp*>(popup->getChildByTag(POPUP_TERMS)); }

    std::shared_ptr<eng::RecordingUrlOpener> opener = std::make_shared<eng::RecordingUrlOpener>();
    KRTAndC* popup { nullptr };
};

TEST_F(KRTAndCTest, TheLayoutSitsOnAPanelOfMostOfTheWindowHeight)
{
    auto* panel = popup->getChildByTag<eng::Sprite>(KRTAndC::TAG_TERMS_PANEL);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getPosition(), eng::Vec2(0.5f * kWinWidth, 0.47f * kWinHeight));
    // Scale times art height is the height on screen: 0.85 of 640 is 544, whatever size the art is
    // registered with.
    EXPECT_FLOAT_EQ(panel->getScale() * panel->getContentSize().height, 0.85f * kWinHeight);
    // It came in with the popup entrance.
    const auto& played = dynamic_cast<eng::RecordingAudioEngine&>(eng::Services::audio()).playedEffects();
    ASSERT_FALSE(played.empty());
    EXPECT_EQ(played.back().file, "popupOpen.mp3");
    ASSERT_NE(popup->getChildByTag(TAG_BLOCKER), nullptr);
    // The blocker itself is transparent; the dark layer is a child of it, checked at the end of
    // this test.
    EXPECT_EQ(popup->getChildByTag(TAG_BLOCKER)->getOpacity(), 0);

    auto* privacy = find<eng::Button>(popup, KRTAndC::TAG_PRIVACY_LINK);
    auto* terms = find<eng::Button>(popup, KRTAndC::TAG_TERMS_LINK);
    ASSERT_NE(privacy, nullptr);
    ASSERT_NE(terms, nullptr);
    EXPECT_EQ(privacy->getTitleText(), "PRIVACY POLICY");
    EXPECT_EQ(terms->getTitleText(), "TERMS AND SERVICE");
    // Each link takes touches on its own title only.
    EXPECT_FALSE(privacy->getBoundingBox().intersectsRect(terms->getBoundingBox()));
    EXPECT_NE(find(panel, KRTAndC::TAG_CONFIRM), nullptr);

    const std::vector<std::string> texts = {
        "Hello!",
        "To play korvel miner, Please Cofirm:",
        "I Acknowledge that korvel miner may store and process my data in accordance with the",
        "PRIVACY POLICY",
        "I have read and agree to the",
        "TERMS AND SERVICE",
    };
    // Compared exactly and in depth-first order, so a change of wording or of the order in which
    // the labels are added must be repeated here.
    EXPECT_EQ(shownTexts(popup), texts);

    // The screen behind is dimmed across the whole window and beyond.
    eng::LayerColor* dimming = nullptr;
    for (eng::Node* child : popup->getChildByTag(TAG_BLOCKER)->getChildren())
        if (auto* layer = dynamic_cast<eng::LayerColor*>(child))
            dimming = layer;
    ASSERT_NE(dimming, nullptr);
    EXPECT_EQ(dimming->getLocalZOrder(), -1);
    EXPECT_EQ(dimming->getOpacity(), 170);
    EXPECT_EQ(dimming->getColor(), eng::Color3B::BLACK);
    EXPECT_FLOAT_EQ(dimming->getScale(), 3.0f);
}

// Following a link is no acceptance: nothing is sent and the popup stays in the scene.
TEST_F(KRTAndCTest, TheLinksOpenTheConfiguredAddresses)
{
    tap(popup, KRTAndC::TAG_PRIVACY_LINK);
    tap(popup, KRTAndC::TAG_TERMS_LINK);
    EXPECT_EQ(opener->openedUrls(), (std::vector<std::string> { kPrivacyUrl, kTermsUrl }));
    EXPECT_TRUE(http->requests().empty());
    EXPECT_NE(popup->getParent(), nullptr);
}

TEST_F(KRTAndCTest, ConfirmSendsTheAcceptanceAndTheCoinsDecideWhatFollows)
{
    // The cases lie on both sides of zero. Above it the message names the coins plus 50 without
    // the fraction: 50 gives 100, and 12.7 gives 62, where rounding 62.7 would give 63.
    struct Case {
        float coins;
        const char* message; // null: the popup closes at once
    };
    const Case cases[] = {
        { 0.0f, nullptr },
        { -50.0f, nullptr },
        { 50.0f, "\u201c" "Congrats you earned 100 coins for your referral!" },
        { 12.7f, "\u201c" "Congrats you earned 62 coins for your referral!" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        // The case before has closed its popup, so a fresh one is needed. The first case uses the
        // fixture's own.
        if (!popup->getParent()) {
            popup = keep(KRTAndC::createScene());
            scene->addChild(popup, 500);
            settle();
        }
        KRGameState::setCoins(c.coins);
        http->clear();
        tap(popup, KRTAndC::TAG_CONFIRM);
        ASSERT_EQ(http->requests().size(), 1u);
        const eng::HttpRequest& sent = http->requests()[0];
        EXPECT_EQ(sent.getMethod(), eng::HttpMethod::Put);
        EXPECT_EQ(sent.getUrl(), servertest::kServerUrl + "/v1/user");
        EXPECT_EQ(sent.getBody(), "{\"isTermsAccepted\":true}");
        EXPECT_TRUE(isBusy(popup));

        answer(0, R"({"statusCode":200,"user":{"isTermsAccepted":true}})");
        EXPECT_FALSE(isBusy(popup));
        if (!c.message) {
            EXPECT_EQ(popup->getParent(), nullptr);
            continue;
        }
        // The panel is gone but the popup is still there, since the message is its child and needs
        // it as parent.
        EXPECT_EQ(popup->getChildByTag(KRTAndC::TAG_TERMS_PANEL), nullptr);
        ASSERT_NE(message(), nullptr);
        EXPECT_TRUE(showsText(message(), c.message));
        EXPECT_TRUE(showsText(message(), "Message"));
        // Its "Ok" closes the message and the terms popup with it.
        tap(message(), TAG_POPUP_OK);
        EXPECT_EQ(popup->getParent(), nullptr);
    }
}

// Three failures in turn: a success code without a user, a refusal by the server, and a transfer
// with no reply. After each one the busy indicator must be gone, or the player could not try
// again.
TEST_F(KRTAndCTest, ARefusalOrAReplyWithoutUserLeavesThePopupOpen)
{
    confirmAndAnswer(R"({"statusCode":200,"msg":"no user here"})");
    EXPECT_FALSE(isBusy(popup));
    EXPECT_NE(popup->getParent(), nullptr);
    EXPECT_NE(popup->getChildByTag(KRTAndC::TAG_TERMS_PANEL), nullptr);

    confirmAndAnswer(R"({"statusCode":400,"msg":"Try later"})");
    auto* refusal = dynamic_cast<KRPopUp*>(popup->getChildByTag(POPUP_MESSAGE));
    ASSERT_NE(refusal, nullptr);
    // Closing the refusal takes away just the message, unlike the message after an acceptance,
    // which takes the terms popup with it.
    tap(refusal, TAG_POPUP_OK);
    EXPECT_EQ(popup->getChildByTag(POPUP_MESSAGE), nullptr);
    EXPECT_NE(popup->getParent(), nullptr);

    // A transfer that never reached the server ends the same way.
    tap(popup, KRTAndC::TAG_CONFIRM);
    eng::HttpResponse refused;
    refused.errorText = "refused";
    // This tap was made without clearing the earlier requests, so the newest is addressed by the
    // last index. respond() is called directly here, and the frame after it lets the outcome reach
    // the popup.
    ASSERT_TRUE(http->respond(http->requests().size() - 1, refused));
    frames(1);
    EXPECT_FALSE(isBusy(popup));
    EXPECT_NE(popup->getChildByTag(POPUP_MESSAGE), nullptr);
}

TEST_F(KRTAndCTest, AnyTouchOfItsButtonsClearsThePopUpFlag)
{
    // A new recorder leaves out the entrance sound, so the count below covers this press alone.
    auto audio = std::make_shared<eng::RecordingAudioEngine>();
    eng::Services::setAudio(audio);
    MineDataManager::getInstance()->isPopUpOpen = true;
    eng::Node* link = find(popup, KRTAndC::TAG_PRIVACY_LINK);
    const eng::Vec2 at = centreOf(link);
    director().getTouchDispatcher().touchBegan(1, at);
    frames(1);
    // Checked while the finger is still down: the press clears the flag, not the release.
    EXPECT_FALSE(MineDataManager::getInstance()->isPopUpOpen);
    ASSERT_EQ(audio->playedEffects().size(), 1u);
    EXPECT_EQ(audio->playedEffects()[0].file, "buttonClick.mp3");
    // Dragged away and let go: nothing opens.
    director().getTouchDispatcher().touchEnded(1, eng::Vec2(1, 1));
    frames(1);
    EXPECT_TRUE(opener->openedUrls().empty());
}

TEST_F(KRTAndCTest, LeavingTheSceneLetsGoOfTheAdsAndOfTheServerIfItStillHoldsIt)
{
    struct Ads : KRAdsDelegate {
        void adsDidFinish(int) override { }
    } ads;
    // A delegate other than the popup, standing for a screen that has taken over the server in the
    // meantime.
    servertest::RecordingDelegate other;
    for (bool holdsServer : { true, false }) {
        SCOPED_TRACE(holdsServer);
        if (!popup->getParent())
            scene->addChild(popup, 500);
        KRAds::getInstance()->setAdsDelegate(&ads);
        // The cast gives both branches one pointer type, as the popup and the recorder are
        // unrelated classes.
        listener->setKRServerDelegate(holdsServer ? static_cast<KRServerDelegate*>(popup) : &other);
        popup->removeFromParent();
        EXPECT_EQ(KRAds::getInstance()->getAdsDelegate(), nullptr);
        // The popup clears the server's delegate when it is still the one registered. Clearing it
        // regardless would cut off the screen that took over.
        EXPECT_EQ(listener->getKRServerDelegate(), holdsServer ? nullptr : &other);
    }
}

} // namespace
