/*
 * Checks the rating question by its lasting effects: the address opened, the rating flag and the
 * counter that decides whether to ask again. The fixture sets the review link, then creates the
 * pop-up and adds it to a bare scene. Submitting counts as rated only if the page really opens;
 * otherwise it ends like a cancel.
 */
#include "ScreensFixture.h"

#include "game/screens/KRRateUS.h"

#include "game/core/KRGameState.h"

namespace {

const char* const kReviewUrl = "https://store.example/korvel/review";

// The town adds the popup to its own layer; any scene serves.
class KRRateUSTest : public screenstest::ScreensFixture {
protected:
    KRRateUSTest()
    {
        settings->setLink(KRRateUS::kReviewLink, kReviewUrl);
        popup = keep(KRRateUS::createScreen());
        scene->addChild(popup, 1000);
        settle();
    }

    KRRateUS* popup { nullptr };
};

TEST_F(KRRateUSTest, SubmitOpensTheReviewPageOnceAndRemembersTheRating)
{
    EXPECT_TRUE(showsText(popup, "Enjoying Korvel Miner ?"));
    EXPECT_TRUE(showsText(popup, "Rate us on App Store"));
    tap(popup, KRRateUS::TAG_SUBMIT);
    EXPECT_EQ(opener->openedUrls(), std::vector<std::string> { kReviewUrl });
    EXPECT_TRUE(KRGameState::isRatingDone());
    // The counter stays at zero here, unlike after a cancel, which sets it to one.
    EXPECT_EQ(KRGameState::getRateReviewCount(), 0);
    EXPECT_FALSE(isOpen(popup));
}

TEST_F(KRRateUSTest, CancelOrASubmitThatOpensNothingSetsTheCounterThatBringsTheQuestionBack)
{
    struct Case {
        const char* what;
        int button;
        std::string link;
    };
    const Case cases[] {
        { "cancel", KRRateUS::TAG_CANCEL, kReviewUrl },
        { "submit without a review link", KRRateUS::TAG_SUBMIT, "" },
        { "submit with a link the opener refuses", KRRateUS::TAG_SUBMIT, "market://korvel" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reset on each pass, or the 1 left by the previous case would satisfy the check below.
        KRGameState::setRateReviewCount(0);
        settings->setLink(KRRateUS::kReviewLink, c.link);
        // A tap closes the pop-up, so each case needs a fresh one, created after its link is set.
        KRRateUS* shown = keep(KRRateUS::createScreen());
        scene->addChild(shown, 1000);
        settle();
        tap(shown, c.button);
        EXPECT_EQ(opener->openedUrls().size(), 0u);
        EXPECT_FALSE(KRGameState::isRatingDone());
        EXPECT_EQ(KRGameState::getRateReviewCount(), 1);
        EXPECT_FALSE(isOpen(shown));
    }
}

TEST_F(KRRateUSTest, ATouchOutsideThePanelDoesNothing)
{
    // Raised so that the last check can tell an untouched flag from a cleared one.
    MineDataManager::getInstance()->isPopUpOpen = true;
    // Opposite corners of the window: a blocker anywhere but over the whole window misses one.
    const eng::Vec2 corners[] = { { 10, 10 }, { servertest::kWinWidth - 10, servertest::kWinHeight - 10 } };
    int pressedBelow = 0;
    for (const eng::Vec2 at : corners)
        BaseLayer::createButton("PlainBg.jpg", 1, at, scene,
                                [&](eng::Ref*, eng::Widget::TouchEventType) { ++pressedBelow; }, 0.05f)
            ->setLocalZOrder(-1);
    for (const eng::Vec2 at : corners) {
        // Down and up are sent separately with a frame after each, as a real tap would arrive.
        director().getTouchDispatcher().touchBegan(1, at);
        frames(1);
        director().getTouchDispatcher().touchEnded(1, at);
        frames(1);
    }
    EXPECT_EQ(pressedBelow, 0);
    EXPECT_TRUE(isOpen(popup));
    EXPECT_TRUE(opener->openedUrls().empty());
    EXPECT_EQ(KRGameState::getRateReviewCount(), 0);
    // The blocker is no button of the popup's own: the flag stays as the town set it.
    EXPECT_TRUE(MineDataManager::getInstance()->isPopUpOpen);
}

} // namespace
