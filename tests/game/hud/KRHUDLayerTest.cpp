/*
 * Checks what the HUD shows and stores, apart from its button presses: layout, counters, bars,
 * treasure map glow and tool slots. Most tests write values to KRGameState, build the HUD or call
 * one of its update methods, and then read the nodes back. Values travel both ways, since the bars
 * also write to the store, and one test swaps in a counting store to see how often. The expected
 * positions are fractions of a 1136 by 640 layout.
 */
#include "HudFixture.h"

#include "game/hud/HudNumbers.h"

#include "game/core/KRGameState.h"

#include "engine/ui/LoadingBar.h"
#include "engine/ui/Sprite.h"

#include <cmath>
#include <limits>
#include <map>
#include <optional>

namespace {

using hudtest::HudFixture;

class KRHUDLayerTest : public HudFixture {
protected:
    // Looks a slot up by name because its tag is the id of the tool in it and changes with the
    // tool. The result is null for a slot without a known tool, and slotCount must not be called
    // for such a slot.
    eng::Button* slot(const char* name) const
    {
        return hud->getChildByTag(KRHUDLayer::TAG_TOOLS_PANEL)->getChildByName<eng::Button>(name);
    }
    std::string slotCount(const char* name) const
    {
        return labelText(slot(name)->getChildByName(KRHUDLayer::kToolCountName));
    }
    // Both boxes keep their label under the same child tag, so one helper reads either counter.
    std::string counter(int box) const { return labelText(hud->getChildByTag(box)->getChildByTag(114)); }
    eng::Button* withdraw() const { return hud->getChildByTag<eng::Button>(HUD_WITHDRAW); }
};

TEST_F(KRHUDLayerTest, TheSceneCodeChoosesTheRowTheOpacityAndTheWithdrawButton)
{
    struct Case {
        int scene;
        bool townRow;
        int opacity;
        bool withdrawShown;
    };
    // The three scenes show that the settings are independent: the hospital has the withdraw
    // button like the town, but no town row, and an opacity of 0.
    for (const Case& c : { Case { SCENE_TOWN, true, 255, true }, Case { SCENE_MINE, false, 240, false },
                           Case { SCENE_HOSPITAL, false, 0, true } }) {
        SCOPED_TRACE(c.scene);
        makeHud(c.scene);
        for (int id : { HUD_INFO, HUD_INVITE, HUD_SOCIAL_PAGE, HUD_CHAT_INVITE })
            EXPECT_EQ(hud->getChildByTag(id) != nullptr, c.townRow) << id;
        EXPECT_EQ(hud->getOpacityValue(), c.opacity);
        for (int tag : std::initializer_list<int> { HUD_PAUSE, KRHUDLayer::TAG_TOOLS_PANEL, HUD_TOOL_BOX, HUD_MINED_ITEMS, HUD_TREASURE_MAP,
                         KRHUDLayer::TAG_COIN_BOX, KRHUDLayer::TAG_TOKEN_BOX, HUD_STREAK }) {
            eng::Node* node = hud->getChildByTag(tag);
            ASSERT_NE(node, nullptr) << tag;
            EXPECT_EQ(node->getOpacity(), c.opacity) << tag;
            // Opacity reaches a node's children only with cascading on; without it labels and
            // icons would stay solid on a faded box.
            EXPECT_TRUE(node->isCascadeOpacityEnabled()) << tag;
        }
        // The slot buttons fade with the panel.
        EXPECT_EQ(slot("FirstTool")->getDisplayedOpacity(), c.opacity);
        EXPECT_EQ(withdraw()->isVisible(), c.withdrawShown);
        // The withdraw button does not follow the HUD's opacity. It stays at 255 in each of the
        // three scenes and is switched by visibility instead.
        EXPECT_EQ(withdraw()->getOpacity(), 255);
        // Takes this round's HUD out of the scene before the next round builds another.
        hud->removeFromParent();
    }
}

TEST_F(KRHUDLayerTest, TheToolsRowRunsLeftToRightAtNineTenthsOfTheHeight)
{
    makeHud(SCENE_TOWN);
    const float y = 0.9f * 640;
    // Holds the right edge of the previous item. Each item must start strictly beyond it, so
    // neither an overlap nor a wrong order passes. The token box is left out because it hangs
    // below the coin box.
    float right = 0;
    for (int tag : std::initializer_list<int> { KRHUDLayer::TAG_TOOLS_PANEL, HUD_TOOL_BOX, HUD_MINED_ITEMS, HUD_TREASURE_MAP,
                     KRHUDLayer::TAG_COIN_BOX, HUD_STREAK }) {
        const eng::Rect box = hud->getChildByTag(tag)->getBoundingBox();
        EXPECT_GT(box.getMinX(), right) << tag;
        right = box.getMaxX();
    }
    const eng::Node* panel = hud->getChildByTag(KRHUDLayer::TAG_TOOLS_PANEL);
    // That is 136.32 + 17.04 = 153.36.
    EXPECT_FLOAT_EQ(panel->getBoundingBox().getMinX(), 0.12f * 1136 + 0.015f * 1136);
    for (int tag : { HUD_TOOL_BOX, HUD_MINED_ITEMS, HUD_TREASURE_MAP }) {
        const eng::Rect box = hud->getChildByTag(tag)->getBoundingBox();
        EXPECT_FLOAT_EQ(box.getMidY(), y) << tag;
        EXPECT_FLOAT_EQ(box.size.height, panel->getBoundingBox().size.height) << tag;
    }
    // The reported position is the centre of the button's box: its origin plus half its size.
    EXPECT_EQ(hud->getMinedItemsButtonPos(), hud->getChildByTag(HUD_MINED_ITEMS)->getBoundingBox().origin
                  + eng::Vec2(hud->getChildByTag(HUD_MINED_ITEMS)->getBoundingBox().size.width / 2,
                              hud->getChildByTag(HUD_MINED_ITEMS)->getBoundingBox().size.height / 2));

    // The coin box sits above the middle line, the token box hangs below it, and
    // the withdraw button under the token box.
    const eng::Rect coins = hud->getChildByTag(KRHUDLayer::TAG_COIN_BOX)->getBoundingBox();
    const eng::Rect tokens = hud->getChildByTag(KRHUDLayer::TAG_TOKEN_BOX)->getBoundingBox();
    // The middle line is at 576: the coin box has its bottom edge there and the token box its top
    // edge.
    EXPECT_FLOAT_EQ(coins.getMinY(), y);
    EXPECT_FLOAT_EQ(tokens.getMaxY(), y);
    EXPECT_FLOAT_EQ(tokens.getMaxX(), coins.getMaxX());
    const eng::Rect button = withdraw()->getBoundingBox();
    EXPECT_FLOAT_EQ(button.getMaxY(), tokens.getMinY());
    EXPECT_FLOAT_EQ(button.getMidX(), tokens.getMidX());
    EXPECT_NEAR(button.size.width, 0.3f * tokens.size.width, 1e-3);
    // Without the art it is still a button to read and press, not a sliver.
    EXPECT_GE(button.size.height, 0.5f * tokens.size.height);

    // Nothing of the row reaches under the bars.
    const eng::Rect streak = hud->getChildByTag(HUD_STREAK)->getBoundingBox();
    // The streak is the last item of the row, so its box shows how far the row reaches to the
    // right.
    for (const eng::LoadingBar* bar : { hud->getHealthBar(), hud->getWaterBar() })
        EXPECT_FALSE(bar->getParent()->getBoundingBox().intersectsRect(streak));
}

// The parameter pairs a screen size with whether the streak is expected at the right edge. The
// size goes to the fixture's constructor, so it is in place before the test body builds the HUD.
class StreakPlaceTest : public HudFixture, public testing::WithParamInterface<std::pair<eng::Size, bool>> {
protected:
    StreakPlaceTest() : HudFixture(GetParam().first) { }
};

TEST_P(StreakPlaceTest, OnlyScreensOfAboutFourByThreeMoveTheStreakToTheRightEdge)
{
    makeHud(SCENE_MINE);
    const eng::Node* streak = hud->getChildByTag(HUD_STREAK);
    // The edge place is (1124.64, 480) in layout units, which stay 1136 by 640 whatever the screen
    // size. Otherwise the streak keeps its place in the row, at height 576.
    const bool atEdge = streak->getPosition() == eng::Vec2(0.99f * 1136, 0.75f * 640);
    EXPECT_EQ(atEdge, GetParam().second);
    if (!atEdge) {
        EXPECT_FLOAT_EQ(streak->getPosition().y, 0.9f * 640);
    }
}

// The ratios are 1.25, 1.333, 1.4 and 1.775. The first and third lie close to 4:3 on either side
// and must not count as it, so a plain "narrower than" test would fail.
INSTANTIATE_TEST_SUITE_P(Ratios, StreakPlaceTest,
                         testing::Values(std::pair { eng::Size { 1250, 1000 }, false },
                                         std::pair { eng::Size { 1024, 768 }, true },
                                         std::pair { eng::Size { 1400, 1000 }, false },
                                         std::pair { eng::Size { 1136, 640 }, false }),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores here, so the
                             // sizes are cut to whole numbers, giving names such as 1024x768.
                             return std::to_string(static_cast<int>(info.param.first.width)) + "x"
                                 + std::to_string(static_cast<int>(info.param.first.height));
                         });

TEST_F(KRHUDLayerTest, CountersShowTruncatedCoinsAndTwoDecimalTokens)
{
    makeHud(SCENE_TOWN);
    struct Case {
        float coins;
        const char* coinText;
        float tokens;
        const char* tokenText;
        bool withdrawEnabled;
    };
    // Coins are cut toward zero, so -3.7 shows -3 and not -4, and 3e9 is held to the largest int.
    // Tokens are rounded to two decimals: 1234.567 gives 1234.57. The withdraw button stays
    // enabled at exactly 0 and is disabled from -0.01 down.
    for (const Case& c : { Case { 12.9f, "12", 0.0f, "0.00", true }, Case { -3.7f, "-3", 7.5f, "7.50", true },
                           Case { 0.4f, "0", -0.01f, "-0.01", false },
                           Case { 3e9f, "2147483647", 1234.567f, "1234.57", true } }) {
        SCOPED_TRACE(c.coinText);
        KRGameState::setCoins(c.coins);
        KRGameState::setGlinter(c.tokens);
        // This one call refreshes the token counter and the withdraw button as well as the coins.
        hud->coinsCountChanged();
        EXPECT_EQ(counter(KRHUDLayer::TAG_COIN_BOX), c.coinText);
        EXPECT_EQ(counter(KRHUDLayer::TAG_TOKEN_BOX), c.tokenText);
        EXPECT_EQ(withdraw()->isEnabled(), c.withdrawEnabled);
        EXPECT_EQ(withdraw()->getNormalTexture()->getFileName(),
                  c.withdrawEnabled ? "Withdraw_enable.png" : "Withdraw_disable.png");
    }
}

TEST_F(KRHUDLayerTest, ANewHudReadsItsCountersAndBarsFromTheStore)
{
    // The store is filled before the HUD exists and no update method is called, so the values must
    // be read while the HUD is built. That includes disabling the withdraw button for -2 tokens.
    KRGameState::setCoins(250.75f);
    KRGameState::setGlinter(-2);
    KRGameState::setHealthPercentage(40);
    KRGameState::setWaterPercentage(65);
    makeHud(SCENE_TOWN);
    EXPECT_EQ(counter(KRHUDLayer::TAG_COIN_BOX), "250");
    EXPECT_EQ(counter(KRHUDLayer::TAG_TOKEN_BOX), "-2.00");
    EXPECT_FALSE(withdraw()->isEnabled());
    EXPECT_FLOAT_EQ(hud->getHealthPercentage(), 40);
    EXPECT_FLOAT_EQ(hud->getWaterPercentage(), 65);
}

TEST_F(KRHUDLayerTest, BarsKeepTheFractionAndStoreTheTruncatedClampedValue)
{
    makeHud(SCENE_MINE);
    struct Case {
        float set;
        float shown;
        int stored;
    };
    // The bar shows the value held to 0 to 100 with its fraction, while the store gets the whole
    // part: 99.99 is stored as 99, not rounded to 100. NaN would slip through simple range
    // comparisons, so it has its own case and counts as 0.
    for (const Case& c : { Case { 57.8f, 57.8f, 57 }, Case { -1, 0, 0 }, Case { 150, 100, 100 },
                           Case { 99.99f, 99.99f, 99 }, Case { std::numeric_limits<float>::quiet_NaN(), 0, 0 } }) {
        SCOPED_TRACE(c.set);
        hud->setHealthPercentage(c.set);
        hud->setWaterPercentage(c.set);
        EXPECT_FLOAT_EQ(hud->getHealthPercentage(), c.shown);
        EXPECT_FLOAT_EQ(hud->getWaterPercentage(), c.shown);
        EXPECT_EQ(KRGameState::getHealthPercentage(), c.stored);
        EXPECT_EQ(KRGameState::getWaterPercentage(), c.stored);
    }
    // Each bar sits in a parent node that is a direct child of the HUD; the layout tests rely on
    // this when they measure bar->getParent().
    EXPECT_EQ(hud->getWaterBar()->getParent()->getParent(), hud);
}

// The mine drains the water bar every frame; the store sees only the changes of
// its whole percentage, and is not even read while that stays.
TEST_F(KRHUDLayerTest, ABarIsWrittenToTheStoreOnlyWhenItsWholePercentageChanges)
{
    // Counts reads and writes per key and passes them on to the memory store, so the HUD still
    // finds the values it has written.
    class CountingStore : public eng::MemoryKeyValueStore {
    public:
        std::map<std::string, int> writes;
        std::map<std::string, int> reads;

    protected:
        void writeText(const std::string& key, const std::string& text) override
        {
            ++writes[key];
            MemoryKeyValueStore::writeText(key, text);
        }
        std::optional<std::string> readText(const std::string& key) override
        {
            ++reads[key];
            return MemoryKeyValueStore::readText(key);
        }
    };
    auto counting = std::make_shared<CountingStore>();
    // The counting store must be in place before the HUD is built, so that the HUD works on it
    // from its first read.
    eng::Services::setStore(counting);
    makeHud(SCENE_MINE);
    // Brings both bars to a known whole value of 80; the counts of the set-up are then thrown
    // away.
    hud->setWaterPercentage(80);
    hud->setHealthPercentage(80);
    counting->writes.clear();
    counting->reads.clear();
    for (int frame = 0; frame < 100; ++frame) {
        // Runs from 79.99 down to about 78.02. The whole part changes twice: at frame 0 from 80 to
        // 79, and at frame 50, where 79.99 - 0.995 = 78.995, to 78.
        hud->setWaterPercentage(79.99f - 0.0199f * static_cast<float>(frame));
        // The whole part of 80.5 is the 80 already stored, so a hundred calls cause no write.
        hud->setHealthPercentage(80.5f);
    }
    EXPECT_EQ(counting->writes["WaterPercentage"], 2); // 79, then 78
    EXPECT_EQ(counting->writes["HealthPercentage"], 0);
    // The two reads go with the two changes; the other 98 frames do without the store.
    EXPECT_EQ(counting->reads["WaterPercentage"], 2);
    EXPECT_EQ(counting->reads["HealthPercentage"], 0);
    EXPECT_EQ(KRGameState::getWaterPercentage(), 78);
    // The bar itself has followed each small step, although the store stands at the whole 78.
    EXPECT_FLOAT_EQ(hud->getWaterPercentage(), 79.99f - 0.0199f * 99);
}

TEST_F(KRHUDLayerTest, TheMapGlowsExactlyWhileAllFivePiecesAreHeld)
{
    void (*setters[])(int) { &KRGameState::setTL_MapCount, &KRGameState::setBL_MapCount, &KRGameState::setM_MapCount,
                             &KRGameState::setTR_MapCount, &KRGameState::setBR_MapCount };
    for (auto* set : setters)
        set(1);
    makeHud(SCENE_TOWN);
    eng::Node* map = hud->getChildByTag(HUD_TREASURE_MAP);
    // The glow is the map button's single child, which lets front() pick it without a tag.
    ASSERT_EQ(map->getChildrenCount(), 1u);
    eng::Node* glow = map->getChildren().front();
    EXPECT_TRUE(glow->isVisible());
    // Takes away one piece at a time and gives it back before the next, so each of the five is
    // shown to be enough to end the glow. Giving back 2 shows that duplicates count as held.
    for (auto* set : setters) {
        set(0);
        hud->updateTresureNotification();
        EXPECT_FALSE(glow->isVisible());
        set(2);
        hud->updateTresureNotification();
        EXPECT_TRUE(glow->isVisible());
    }
}

TEST_F(KRHUDLayerTest, SlotsShowTheStoredToolsWithTheirCounts)
{
    KRGameState::setLanternCountInBag(3);
    KRGameState::setDynamiteCountInBag(0);
    KRGameState::setLadderCountInBag(12);
    makeHud(SCENE_MINE);
    EXPECT_EQ(slot("FirstTool")->getTag(), TOOL_LANTERN);
    EXPECT_EQ(slot("SecondTool")->getTag(), TOOL_DYNAMITE);
    EXPECT_EQ(slot("ThirdTool")->getTag(), TOOL_LADDER);
    EXPECT_EQ(slot("FirstTool")->getNormalTexture()->getFileName(), "Lantern2.png");
    const eng::Node* panel = hud->getChildByTag(KRHUDLayer::TAG_TOOLS_PANEL);
    EXPECT_FLOAT_EQ(slot("SecondTool")->getPosition().x, 0.5f * panel->getContentSize().width);
    EXPECT_FLOAT_EQ(slot("SecondTool")->getBoundingBox().size.height, 0.67f * panel->getContentSize().height);
    EXPECT_EQ(slotCount("FirstTool"), "3");
    // A tool with a count of 0 keeps its button and shows the 0.
    EXPECT_EQ(slotCount("SecondTool"), "0");
    EXPECT_EQ(slotCount("ThirdTool"), "12");

    // Picks are stored as hits and shown rounded up to whole picks.
    KRGameState::setFirstToolBoxItem(TOOL_PICK_AXE);
    KRGameState::setAxeCountInBag(31);
    // The slot changes its tag, picture and count together, so its button now sends the id of the
    // new tool.
    hud->updateToolBox();
    EXPECT_EQ(slot("FirstTool")->getTag(), TOOL_PICK_AXE);
    EXPECT_EQ(slot("FirstTool")->getNormalTexture()->getFileName(), "pickaxe2.png");
    EXPECT_EQ(slotCount("FirstTool"), "2");
    KRGameState::setLadderCountInBag(11);
    // updateCoins refreshes the tool counts too, not just the coins.
    hud->updateCoins();
    EXPECT_EQ(slotCount("ThirdTool"), "11");
}

TEST_F(KRHUDLayerTest, ASlotOfNoKnownToolHasNoButtonAndNothingBreaks)
{
    KRGameState::setSecondToolBoxItem(999);
    makeHud(SCENE_MINE);
    EXPECT_EQ(slot("SecondTool"), nullptr);
    // Both refreshes go over the slots and have to pass the missing one without touching a null
    // button or label.
    hud->coinsCountChanged();
    hud->updateToolBox();
    EXPECT_EQ(slot("SecondTool"), nullptr);
    EXPECT_NE(slot("FirstTool"), nullptr);
}

TEST(HudNumbersTest, LeadingIntegersAreReadAsAtoiReadsThemAndHeldToTheIntRange)
{
    // Reading skips leading white space, takes one sign and stops at the first character that is
    // no digit. In "- 3" the space after the sign ends it at once, giving 0, and "007" is read as
    // decimal 7. Values beyond the range of int stop at its ends. The smallest int is written as
    // -2147483647 - 1 because 2147483648 does not fit an int.
    const std::pair<const char*, int> cases[] { { "12abc", 12 }, { "", 0 }, { "-5", -5 }, { "  +42 7", 42 },
        { "abc", 0 }, { "2147483648", 2147483647 }, { "-99999999999999999999", -2147483647 - 1 }, { "- 3", 0 },
        { "\t\n8", 8 }, { "007", 7 } };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(HudNumbers::leadingInteger(text), value) << text;
}

} // namespace
