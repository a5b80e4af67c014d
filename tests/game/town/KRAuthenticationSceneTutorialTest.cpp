/*
 * Plays through the shopkeeper's tutorial: the welcome bubble, the question, the ten pages, the
 * reward speech and the last words. The Skip button's tag holds the current step, and a tap on
 * Skip moves it on. The popup flag stays up from the welcome to the last tap, while the stored
 * tutorial flag goes down as soon as the welcome is spoken. Tests enter with enterWithTutorial,
 * place the miner with standBefore, and then press or tap, since nothing is spoken until he is in
 * range.
 */
#include "TownSceneFixture.h"

#include "game/hud/KRHUDLayer.h"

#include "tests/game/core/RecordingStore.h"
#include "tests/support/AllocationCount.h"

#include "game/core/GameUtils.h"
#include "game/core/KRGameState.h"
#include "game/core/MineDataManager.h"

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

#include <strings.h>

namespace {

using Town = KRAuthenticationScene;

// The shopkeeper's words as he speaks them.
const std::string kWelcome = "WELCOME TO THE AREA! I'M GLAD YOU WERE CLOSE WHEN YOUR TRUCK BROKE DOWN. I TOWED YOUR "
    "TRUCK AND CAMPER NEXT TO MY SHOP. IT'S BEEN QUIET FOR AWHILE SO IT'S NICE TO HAVE A NEW NEIGHBOR. I'M TOO OLD TO "
    "MINE ANYMORE SO I SET UP THIS SHOP FOR MINERS LIKE YOURSELF.";
const std::string kReward = "WE TYPICALLY USE GOLD COINS NOW BUT TELL YA WHAT - IF YOU'RE ONE OF THE TOP 10 MINERS IN "
    "THE AREA I'LL PAY YOU SOME BITCOIN FOR YOUR HARD WORK AT THE END OF EACH MONTH! I'LL ALSO PAY YOU GLINTER TOKENS "
    "FOR THE BLOCKS YOU MINE. CHECK OUT THE INFO TAB FOR BITCOIN RESOURCES AND GET A WALLET TO WITHDRAW YOUR GLINTERS.";
const std::string kClosing
    = "OH ALMOST FORGOT! DON'T FORGET TO PAY ME BACK WHEN YOU CAN FOR TOWING YOU HERE. SEE YA AROUND!";
const std::string kQuestion = "Do you want to play the tutorial?";
// The pages' titles as the popup shows them.
const char* const kPageTitles[] { "NAVIGATION", "ITEM STORAGE", "TOOLS", "DYNAMITE", "HEALTH", "ROCKS", "WATER",
                                  "EMERGENCY EXIT", "INFO", "ALERT" };

// The page's text in capitals: the same letters, none of them small.
::testing::AssertionResult isInCapitals(const std::string& shown, const std::string& written)
{
    // The sizes are compared first because strncasecmp looks at no more than written.size()
    // characters and would accept a longer text with the same beginning.
    if (shown.size() != written.size() || strncasecmp(shown.c_str(), written.c_str(), written.size()) != 0)
        return ::testing::AssertionFailure() << '"' << shown << "\" is not \"" << written << '"';
    // The cast is needed because std::islower is undefined for negative values, which bytes above
    // 127 become where char is signed.
    for (char c : shown)
        if (std::islower(static_cast<unsigned char>(c)))
            return ::testing::AssertionFailure() << '"' << shown << "\" has small letters";
    return ::testing::AssertionSuccess();
}

class KRAuthenticationSceneTutorialTest : public towntest::TownSceneFixture {
protected:
    // A signed-in town whose first reply has come, with the stored tutorial flag as given.
    void enterWithTutorial(bool show)
    {
        // Both flags sit in a singleton and would carry over from the case before, so they are set
        // before the town is built.
        MineDataManager::getInstance()->setShowTutorial(show);
        MineDataManager::getInstance()->isPopUpOpen = false;
        enter();
        // Requests add up over several entries, so the newest one is answered. The entry must have
        // sent one, since size() is unsigned and 0 - 1 would wrap around.
        answer(http->requests().size() - 1, R"({"statusCode":200})");
    }
    // Where the shopkeeper stands on the screen while the street is not scrolled.
    static float keeperX()
    {
        eng::Sprite* keeper = town()->getShopKeeper();
        // His position is relative to his parent, so it is converted to world space before the
        // miner's x is worked out from it.
        return keeper->getParent()->convertToWorldSpace(keeper->getPosition()).x;
    }
    static float minerWidth() { return town()->getPlayer()->getContentSize().width; }
    // The miner at a distance from the shopkeeper, the street unscrolled, and a tick.
    static void standBefore(float distance)
    {
        town()->getPlayer()->setPositionX(keeperX() - distance);
        frames(2);
    }
    static eng::Button* skip() { return town()->getTutorialSkipButton(); }
    static eng::Node* popup() { return town()->getChildByTag(Town::TAG_TUTORIAL_POPUP); }
    static std::string bubbleText()
    {
        // A missing label gives an empty string, so a test fails on the text comparison and does
        // not crash on a null pointer.
        auto* label = town()->getSpeechBubble()->getChildByTag<eng::Label>(Town::TAG_BUBBLE_TEXT);
        return label ? label->getString() : "";
    }
    static std::string popupText(int tag)
    {
        auto* label = popup() ? popup()->getChildByTag<eng::Label>(tag) : nullptr;
        return label ? label->getString() : "";
    }
    // The node's box in window coordinates.
    static eng::Rect onScreen(const eng::Node* node)
    {
        // Converting two opposite corners takes the scale of the node and its parents into
        // account: a node 100 wide drawn at half scale gives a box 50 wide. This holds for nodes
        // that are not rotated.
        const eng::Vec2 low = node->convertToWorldSpace({ 0, 0 });
        const eng::Vec2 high = node->convertToWorldSpace({ node->getContentSize().width, node->getContentSize().height });
        return { low.x, low.y, high.x - low.x, high.y - low.y };
    }
    // Every shown widget under root.
    static void widgetsUnder(eng::Node* root, std::vector<eng::Widget*>& out)
    {
        for (eng::Node* child : root->getChildren()) {
            // A hidden node ends its whole branch, because its children are not drawn either, even
            // if their own visible flag is set.
            if (!child->isVisible())
                continue;
            if (auto* widget = dynamic_cast<eng::Widget*>(child))
                out.push_back(widget);
            widgetsUnder(child, out);
        }
    }
    void welcome()
    {
        enterWithTutorial(true);
        standBefore(minerWidth());
        // A failed ASSERT leaves only this helper; the calling test goes on after it.
        ASSERT_TRUE(town()->getSpeechBubble()->isVisible());
    }
};

TEST_F(KRAuthenticationSceneTutorialTest, TheShopkeeperSpeaksOnceWhenTheMinerStandsBeforeHim)
{
    struct Case {
        float widths;
        bool speaks;
    };
    // Distances are in miner widths to the left of the shopkeeper. He speaks between about half a
    // width and one and a half: for a miner 100 wide, 52 and 148 bring the welcome, while 50 and
    // 150 do not. The -1 puts the miner on the far side of the shopkeeper, where he stays silent.
    const Case cases[] { { 0.5f, false }, { 0.52f, true }, { 1.0f, true }, { 1.48f, true }, { 1.5f, false },
                         { -1.0f, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.widths);
        enterWithTutorial(true);
        // The words are in the bubble from the entry on; only its visibility changes when the
        // miner comes near.
        EXPECT_EQ(bubbleText(), kWelcome);
        EXPECT_FALSE(town()->getSpeechBubble()->isVisible());
        EXPECT_FALSE(skip()->isVisible());
        EXPECT_EQ(skip()->getTag(), Town::TUTORIAL_FIRST_VISIT);
        standBefore(c.widths * minerWidth());
        EXPECT_EQ(town()->getSpeechBubble()->isVisible(), c.speaks);
        EXPECT_EQ(skip()->isVisible(), c.speaks);
        EXPECT_EQ(MineDataManager::getInstance()->isPopUpOpen, c.speaks);
        // The stored flag drops when the welcome appears and not when the tutorial is finished, so
        // leaving halfway does not bring the welcome back.
        EXPECT_EQ(MineDataManager::getInstance()->getShowTutorial(), !c.speaks);
    }
    // Once the welcome was given, a later town stays silent.
    enterWithTutorial(false);
    standBefore(minerWidth());
    EXPECT_FALSE(town()->getSpeechBubble()->isVisible());
    EXPECT_FALSE(MineDataManager::getInstance()->isPopUpOpen);
}

TEST_F(KRAuthenticationSceneTutorialTest, TheWelcomeStopsAWalkAndTheReleaseLeavesTheMinerIdle)
{
    enterWithTutorial(true);
    // Two widths away is outside the speaking range, so the welcome can only come from the walk
    // itself.
    town()->getPlayer()->setPositionX(keeperX() - 2 * minerWidth());
    eng::Node* right = arrow(Town::kRightArrowName);
    // The arrow stays held until after the welcome, so the steps and their sound have to be
    // stopped by the welcome and not by a release.
    press(right);
    // The street stays put while the miner is in the first half window; walk until he is before the shopkeeper.
    for (int i = 0; i < 120 && !town()->getSpeechBubble()->isVisible(); ++i)
        frames(1);
    // The loop gives up after 120 frames, so a walk that never reaches the shopkeeper fails here
    // and does not hang.
    ASSERT_TRUE(town()->getSpeechBubble()->isVisible());
    EXPECT_FALSE(town()->isWalkStepScheduled());
    EXPECT_EQ(looping(SOUND_FOOTSTEP_GRASS), 0);
    // The release arrives when the walk is already over, and it must still leave the direction
    // idle.
    release(right);
    EXPECT_EQ(town()->getWalkDirection(), DIRECTION_IDLE);
}

TEST_F(KRAuthenticationSceneTutorialTest, SkipAnswersAPressWhereTheHudsBottomRowLiesOverIt)
{
    welcome();
    const eng::Rect skipBox = onScreen(skip());
    std::vector<eng::Widget*> hudWidgets;
    widgetsUnder(town()->getHudLayer(), hudWidgets);
    std::optional<eng::Vec2> covered;
    for (eng::Widget* widget : hudWidgets) {
        const eng::Rect box = onScreen(widget);
        if (!box.intersectsRect(skipBox))
            continue;
        const float left = std::max(box.getMinX(), skipBox.getMinX());
        const float right = std::min(box.getMaxX(), skipBox.getMaxX());
        const float bottom = std::max(box.getMinY(), skipBox.getMinY());
        const float top = std::min(box.getMaxY(), skipBox.getMaxY());
        // Takes the middle of the overlap: if a HUD button spans x 0 to 100 and Skip spans 80 to
        // 200, the shared part is 80 to 100 and the press lands at 90. With several overlapping
        // widgets the last one found is used.
        covered = eng::Vec2 { (left + right) / 2, (bottom + top) / 2 };
    }
    // On this window a HUD button does cover part of Skip.
    ASSERT_TRUE(covered.has_value());
    // The touch is sent to a point and not to a node, so the touch handling itself decides which
    // of the overlapping widgets gets it.
    touches().touchBegan(1, *covered);
    frames(1);
    touches().touchEnded(1, *covered);
    frames(1);
    EXPECT_EQ(skip()->getTag(), Town::TUTORIAL_ASKING);
    ASSERT_NE(popup(), nullptr);
}

TEST_F(KRAuthenticationSceneTutorialTest, AResetWhileTheTownIsShownBringsTheWelcomeAtTheNextTick)
{
    enterWithTutorial(false);
    standBefore(minerWidth());
    EXPECT_FALSE(town()->getSpeechBubble()->isVisible());
    // What a 401 does to the stored game while the town is up.
    KRGameState::resetAllGameData();
    // The miner has been in range all along, so only the flag brought back by the reset can make
    // the shopkeeper speak.
    frames(2);
    EXPECT_TRUE(town()->getSpeechBubble()->isVisible());
    EXPECT_FALSE(MineDataManager::getInstance()->getShowTutorial());
    // The fallback is true, so reading false proves that the key was really written to the store.
    EXPECT_FALSE(store->getBool("BOOL_SHOW_TUTORIAL", true));
}

TEST_F(KRAuthenticationSceneTutorialTest, ASteadyTownFrameReadsNoStoreAndAllocatesNothing)
{
    for (const bool tutorial : { true, false }) {
        SCOPED_TRACE(tutorial);
        auto recording = std::make_shared<RecordingStore>();
        // Installed before the entry, so that the town built next works with the recording store.
        eng::Services::setStore(recording);
        enterWithTutorial(tutorial);
        // Away from the shopkeeper and every building, the street still.
        town()->getPlayer()->setPositionX(0.5f * kTile);
        // A few frames pass first, so that work left over from the entry and the move is not taken
        // for steady running.
        frames(3);
        recording->ops.clear();
        frames(30);
        EXPECT_EQ(recording->ops, std::vector<std::string> {});
        // Where allocations cannot be counted, the store check above is all that this case covers.
        if (!test::AllocationCount::available())
            continue;
        // Looked up before the counting starts, so that the search for the scene is not part of
        // the measured update.
        KRAuthenticationScene* shown = town();
        test::AllocationCount::reset();
        test::AllocationCount::start();
        // The update is measured alone and then again within a whole frame, so a failure tells
        // whether the scene's tick or the rest of the frame allocates.
        shown->update(towntest::kFrame);
        EXPECT_EQ(test::AllocationCount::stop(), 0u);
        test::AllocationCount::reset();
        test::AllocationCount::start();
        frames(1);
        EXPECT_EQ(test::AllocationCount::stop(), 0u) << "a whole frame";
    }
}

TEST_F(KRAuthenticationSceneTutorialTest, YesLeadsThroughTheTenPagesToTheRewardAndTheLastWords)
{
    welcome();
    tap(skip());
    EXPECT_EQ(skip()->getTag(), Town::TUTORIAL_ASKING);
    EXPECT_FALSE(skip()->isVisible());
    EXPECT_FALSE(town()->getSpeechBubble()->isVisible());
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(popup()->getLocalZOrder(), 100);
    EXPECT_EQ(popupText(Town::TAG_TUTORIAL_TEXT), kQuestion);
    EXPECT_NEAR(popup()->getBoundingBox().size.height, 0.5f * towntest::kWinHeight, 1e-2);

    // Yes answers at once, with two clicks.
    const int clicks = plays(SOUND_BUTTON_CLICK);
    // Yes acts on the press itself, unlike No, which waits for the touch to end.
    press(popup()->getChildByName(Town::kTutorialYesName));
    EXPECT_EQ(plays(SOUND_BUTTON_CLICK), clicks + 2);
    EXPECT_EQ(popup()->getChildByName(Town::kTutorialYesName), nullptr);
    EXPECT_EQ(popup()->getChildByName(Town::kTutorialNoName), nullptr);
    // The Yes button has already been removed, so the touch is ended on the popup, which is still
    // there.
    release(popup());
    for (int page = 0; page < 10; ++page) {
        SCOPED_TRACE(page);
        const TutorialData data = GameUtils::getTutorialDataForIndex(page);
        // During the pages the tag is the page index plus one: page 0 shows with tag 1 and page 9
        // with tag 10. The tap at tag 10 closes the popup and starts the reward speech.
        EXPECT_EQ(skip()->getTag(), page + 1);
        EXPECT_EQ(popupText(Town::TAG_TUTORIAL_TITLE), kPageTitles[page]);
        EXPECT_TRUE(isInCapitals(popupText(Town::TAG_TUTORIAL_TEXT), data.message));
        auto* picture = dynamic_cast<BaseSprite*>(popup()->getChildByTag(Town::TAG_TUTORIAL_PICTURE));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->getFileName(), data.image);
        EXPECT_TRUE(MineDataManager::getInstance()->isPopUpOpen);
        tap(skip());
    }
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(skip()->getTag(), Town::TUTORIAL_REWARD_MESSAGE);
    EXPECT_EQ(bubbleText(), kReward);
    EXPECT_TRUE(town()->getSpeechBubble()->isVisible());
    tap(skip());
    EXPECT_EQ(skip()->getTag(), Town::TUTORIAL_LAST_MESSAGE);
    EXPECT_EQ(bubbleText(), kClosing);
    tap(skip());
    EXPECT_FALSE(skip()->isVisible());
    EXPECT_FALSE(town()->getSpeechBubble()->isVisible());
    // The flag comes down only with the last tap; until then it keeps the HUD buttons from opening
    // their screens.
    EXPECT_FALSE(MineDataManager::getInstance()->isPopUpOpen);
}

TEST_F(KRAuthenticationSceneTutorialTest, NoEvenBySlidingOffGoesStraightToTheReward)
{
    welcome();
    tap(skip());
    eng::Node* no = popup()->getChildByName(Town::kTutorialNoName);
    ASSERT_NE(no, nullptr);
    press(no);
    // Pressing alone must not answer. The popup goes when the touch ends, even though it ends off
    // the button.
    EXPECT_NE(popup(), nullptr);
    slideOff(no);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(skip()->getTag(), Town::TUTORIAL_REWARD_MESSAGE);
    EXPECT_TRUE(skip()->isVisible());
    EXPECT_EQ(bubbleText(), kReward);
}

TEST_F(KRAuthenticationSceneTutorialTest, PagesAreUpperCasedByteByByte)
{
    welcome();
    tap(skip());
    // The second literal is split because a hex escape takes in every hex digit that follows, so
    // the c of "cks" would become part of it.
    town()->updateTutorialMessage("caf\xc3\xa9 ladder_1 x", "Rock.png", "r\xc3\xb6" "cks");
    // Only the letters a to z change. The two UTF-8 bytes of é pass through as they are, so the
    // word is shown as CAFé, with the digit and underscore untouched.
    EXPECT_EQ(popupText(Town::TAG_TUTORIAL_TEXT), "CAF\xc3\xa9 LADDER_1 X");
    EXPECT_EQ(popupText(Town::TAG_TUTORIAL_TITLE), "R\xc3\xb6" "CKS");
    eng::Node* picture = popup()->getChildByTag(Town::TAG_TUTORIAL_PICTURE);
    eng::Node* title = popup()->getChildByTag(Town::TAG_TUTORIAL_TITLE);
    // The bounding box gives the picture's drawn width, scale included. A picture at x 30 drawn
    // 100 wide puts the title at 150.
    EXPECT_NEAR(title->getPositionX(), picture->getPositionX() + picture->getBoundingBox().size.width + 20, 1e-3);
}

} // namespace
