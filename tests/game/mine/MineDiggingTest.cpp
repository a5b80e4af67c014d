/*
 * Plays whole digs in a running mine scene and checks what they leave behind in the tiles, the
 * stored counts, the HUD and the banners. The usual path is to stand the miner beside a tile,
 * target it, press the hammer until the tile-mine request goes out, and answer that request by its
 * index in the recording HTTP client. Game time moves only when a test steps the engine, so
 * swings, banners and the background sync are checked at chosen moments. Game state is global, so
 * a test sets the counts it depends on before the reply that changes them.
 */
#include "MineFixture.h"

#include "game/hud/KRHUDLayer.h"

#include "game/core/KRGameState.h"
#include "game/core/KRPopUp.h"
#include "game/core/SoundManager.h"

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

#include <functional>

using namespace minetest;
using test::TilesReplyBuilder;

namespace {

// The miner on the tile of line 2, column 5, dirt on his right and gold below.
const std::vector<std::string> kDig {
    ".",
    "......",
    ".....H#",
    "#####G#",
};
// Indexes grow by one to the right and by 68 per row upwards, so the tile under the miner is 68
// lower although its line comes later in the map.
const int kHere = TilesReplyBuilder::indexAt(2, 5);
const int kGold = kHere - 68;
const int kDirt = kHere + 1;

class MineDiggingTest : public MineFixture {
protected:
    // Sixty hits are two full picks, far more than the six that one dig takes. They are set before
    // a mine exists, so its hammer badge counts down from them.
    MineDiggingTest() { KRGameState::setAxeCountInBag(60); }

    // Leaves the miner on kHere with the target chosen, which is where a dig starts. It returns
    // void because the ASSERT macros leave a function without a value.
    void standAndTarget(int target)
    {
        enterLoaded(TilesReplyBuilder(kDig));
        mine->getPlayer()->setPosition(tile(kHere)->getPosition());
        // Moving the node alone is not enough: the mine needs some frames to take the new position
        // over as its current tile, and the touch is judged from there.
        run(0.3f);
        ASSERT_EQ(mine->getCurrentTileIndex(), kHere);
        touchGrid(tile(target)->getPosition());
        ASSERT_EQ(mine->getDigTargetIndex(), target);
    }
    // Counts over the whole life of the current audio engine, so a test that repeats a dig must
    // swap the engine or compare with an earlier count.
    int plays(SOUNDENUM tag) const
    {
        int count = 0;
        for (const auto& effect : audio->playedEffects())
            count += effect.file == SoundManager::getSoundName(tag);
        return count;
    }
    std::string badge() const { return control("hammer")->getChildByName<eng::Label>("HitCount")->getString(); }
    std::size_t tileMines() const
    {
        std::size_t count = 0;
        // Each comparison adds 1 or 0. The count starts again only with http->clear().
        for (std::size_t i = 0; i < http->requests().size(); ++i)
            count += requestPath(i) == "/v1/tile-mine";
        return count;
    }
    // Needs at least one recorded request, because 0 - 1 wraps round to the largest size_t.
    // Entering the mine already makes one, the tiles request.
    std::size_t lastRequest() const { return http->requests().size() - 1; }
    // Digs the target out: six swings, then the server's reply.
    void digOut(int target, const std::string& extra = "")
    {
        press("hammer");
        // The sixth swing ends between 4.35 and 4.45 s, so 4.5 s is just past the moment the
        // request goes out.
        run(4.5f);
        ASSERT_EQ(tileMines(), 1u);
        // The extra text lands between the tile list and the closing brace, so it has to begin
        // with a comma, as in ,"isPopup":true.
        answer(lastRequest(), R"({"statusCode":200,"updatedTiles":[{"status":"mined","index":)" + std::to_string(target)
                   + "}]" + extra + "}");
    }
    void expectTheSignOutNoticeLeavesForTheTown();
    // The text must be a JSON object: the parse error is dropped here, and get would then fail on
    // the wrong type.
    static picojson::object parse(const std::string& json)
    {
        picojson::value value;
        picojson::parse(value, json);
        return value.get<picojson::object>();
    }
};

} // namespace

// Samples one dig between its events. The sound of a swing comes before its crack picture, and the
// request waits for the end of the sixth swing.
TEST_F(MineDiggingTest, SixSwingsOnTheEngineClockCrackThenDig)
{
    standAndTarget(kGold);
    press("hammer");
    EXPECT_TRUE(mine->isHammerHeld());
    EXPECT_FALSE(dynamic_cast<eng::Button*>(control("hammer"))->isEnabled());
    struct Moment {
        float at;
        int swings;
        const char* picture;
    };
    float now = 0;
    // Swing n shows picture n - 1, a little after its sound: at 0.85 s the second sound has played
    // over picture 0, and picture 1 is there by 1.25 s. The samples fit hits at 0.4 s and every
    // 0.8 s after it, which puts the sixth at 0.4 + 5 x 0.8 = 4.4 s.
    for (const Moment& m : { Moment { 0.35f, 1, "Gold_tile1.png" }, Moment { 0.45f, 1, "Gold_tile0.png" },
                             Moment { 0.85f, 2, "Gold_tile0.png" }, Moment { 1.25f, 2, "Gold_tile1.png" },
                             Moment { 2.05f, 3, "Gold_tile2.png" }, Moment { 3.65f, 5, "Gold_tile4.png" } }) {
        // The moments are counted from the press, so only the difference to the previous one is
        // run.
        run(m.at - now);
        now = m.at;
        EXPECT_EQ(plays(SOUND_BREAK_TILE), m.swings) << m.at;
        EXPECT_EQ(tile(kGold)->getFileName(), m.picture) << m.at;
    }
    run(4.35f - now);
    EXPECT_EQ(tileMines(), 0u);
    // The badge shows the hits left on the current pick of 30: five swings leave 60 - 5 = 55,
    // shown as 55 - 30 = 25.
    EXPECT_EQ(badge(), "25");
    run(0.1f);
    ASSERT_EQ(tileMines(), 1u);
    // The body is compared as text, so key order counts, and the numbers and the flag travel as
    // quoted strings.
    EXPECT_EQ(http->requests()[lastRequest()].getBody(),
              R"({"index":")" + std::to_string(kGold) + R"(","userPosition":")" + std::to_string(kHere)
                  + R"(","withDynamite":"false"})");
    // Sending the request ends the cycle by itself: the hammer is let go and enabled again and the
    // tile's hit count is cleared, while the overlay stays up for the reply.
    EXPECT_TRUE(isBusy());
    EXPECT_FALSE(mine->isHammerHeld());
    EXPECT_TRUE(dynamic_cast<eng::Button*>(control("hammer"))->isEnabled());
    EXPECT_EQ(tile(kGold)->getHitCount(), 0);
    EXPECT_EQ(badge(), "24");
}

TEST_F(MineDiggingTest, DirtCracksWithTheLandPictures)
{
    standAndTarget(kDirt);
    press("hammer");
    run(0.45f);
    EXPECT_EQ(tile(kDirt)->getFileName(), "Land_hit0.png");
    // The placeholder pictures are 128 wide, so the tile must still be scaled by 0.75 to 96 after
    // its picture has changed.
    EXPECT_FLOAT_EQ(tile(kDirt)->getBoundingBox().size.width, kEdge);
}

TEST_F(MineDiggingTest, WithoutATargetTheCycleRunsSilentlyAndWithoutPicksItSaysSo)
{
    enterLoaded(TilesReplyBuilder(kDig));
    run(0.3f);
    press("hammer");
    // Two seconds would hold at least two audible swings if there were a target.
    run(2);
    EXPECT_EQ(plays(SOUND_BREAK_TILE), 0);
    EXPECT_TRUE(mine->isHammerHeld());
    EXPECT_FALSE(dynamic_cast<eng::Button*>(control("hammer"))->isEnabled());
    EXPECT_GT(mine->getPlayer()->getNumberOfRunningActions(), 0u);
    // An arrow breaks the cycle off: it lets the hammer go and stops the miner's running actions.
    press("right");
    release("right");
    EXPECT_FALSE(mine->isHammerHeld());
    EXPECT_EQ(mine->getPlayer()->getNumberOfRunningActions(), 0u);

    // The count is read at the press, so emptying the bag in a mine that is already open is enough
    // to get the notice.
    KRGameState::setAxeCountInBag(0);
    press("hammer");
    auto* notice = mine->getUiLayer()->getChildByTag<KRPopUp>(POPUP_MESSAGE);
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(showsText(notice, "No more Iron Picks! Visit the store to purchase more."));
}

TEST_F(MineDiggingTest, TheReplyDigsTheTargetOutAndSkipsTheStartTile)
{
    standAndTarget(kGold);
    press("hammer");
    run(4.5f);
    // Each field tests one rule: a fractional streak day is cut to 4, the glinters are ignored
    // because isPopup is false, and tile 1564 keeps its mined type although the reply calls it
    // gold.
    answer(lastRequest(), R"({"statusCode":200,"updatedTiles":[{"status":"mined","index":1564,"itemId":"tile-Gold"},
        {"status":"mined","index":)" + std::to_string(kGold) + R"(,"itemId":"tile-Gold"}],
        "streakDay":4.7,"totalMinedTilesCount":12,"totalDirtMinedCount":9,"totalRockMinedCount":3,
        "isPopup":false,"glinters":9.5})");
    EXPECT_FALSE(isBusy());
    EXPECT_EQ(tile(kGold)->getTileStatus(), STATUS_MINED);
    EXPECT_EQ(tile(kGold)->getTileType(), TILE_GOLD);
    EXPECT_EQ(tile(kGold)->getFileName(), GroundTile::kDugOutImage);
    EXPECT_EQ(tile(1564)->getTileType(), TILE_MINED);
    // With -1 there is no target, so the next swing or touch cannot reach the tile that was just
    // dug out.
    EXPECT_EQ(mine->getDigTargetIndex(), -1);
    EXPECT_EQ(KRGameState::getStreakDay(), 4);
    EXPECT_EQ(KRGameState::getMinedTilesCount(), 12);
    EXPECT_EQ(KRGameState::getMinedRockCount(), 3);
    EXPECT_FLOAT_EQ(KRGameState::getGlinter(), 0);
    // Without "bagPackItems" the badge keeps its counted-down hits.
    EXPECT_EQ(badge(), "24");

    // Then an arrow and a grid touch: nothing left points at the freed tile.
    press("left");
    release("left");
    touchGrid(tile(kGold)->getPosition());
}

TEST_F(MineDiggingTest, ATokenRewardOnlyWithThePopupAndAPickBreakOnlyWhenAPickIsUsedUp)
{
    // The bag count of a pick is in hits, not picks. Going from 31 to 30 uses up a pick of 30,
    // while going from 30 to 29 only starts on the next one.
    struct Case {
        int hitsBefore;
        int hitsAfter;
        bool breaks;
    };
    for (const Case& c : { Case { 31, 30, true }, Case { 30, 29, false } }) {
        // Both logs start empty in each round: entering the mine expects exactly one request, and
        // a pick-break sound from the first round would be counted in the second.
        http->clear();
        audio = std::make_shared<eng::RecordingAudioEngine>();
        eng::Services::setAudio(audio);
        KRGameState::setAxeCountInBag(c.hitsBefore);
        KRGameState::setGlinter(1);
        standAndTarget(kGold);
        digOut(kGold, R"(,"isPopup":true,"glinters":2.5,"bagPackItems":[{"propId":"prop-Iron_Pick_1","count":)"
                          + std::to_string(c.hitsAfter) + "}]");
        EXPECT_FLOAT_EQ(KRGameState::getGlinter(), 2.5f);
        EXPECT_EQ(KRGameState::getAxeCountInBag(), c.hitsAfter);
        EXPECT_EQ(badge(), KRGamePlay::hitsLeftText(c.hitsAfter));
        EXPECT_EQ(plays(SOUND_PICK_BREAK) > 0, c.breaks) << c.hitsBefore;
        EXPECT_EQ(mine->getUiLayer()->getChildByTag(KRGamePlay::kBrokenPickTag) != nullptr, c.breaks) << c.hitsBefore;
    }
}

TEST_F(MineDiggingTest, ALadderOnAnUpdatedTileBreaksAndADugOutTileStaysDugOut)
{
    enterLoaded(TilesReplyBuilder(kDig));
    ASSERT_NE(tile(kHere)->getChildByTag(KRGamePlay::kLadderTag), nullptr);
    picojson::value reply;
    // The reply calls an already dug tile unmined, and the tile must not turn solid again. It is
    // handed straight to the mine, so no request or overlay is involved.
    picojson::parse(reply, R"({"updatedTiles":[{"status":"unmined","index":)" + std::to_string(kHere) + "}]}");
    mine->serverResponseCompletedWithData(REQ_TILE_MINE, reply.get<picojson::object>());
    EXPECT_EQ(tile(kHere)->getTileStatus(), STATUS_MINED);
    EXPECT_EQ(tile(kHere)->getFileName(), GroundTile::kDugOutImage);
    EXPECT_TRUE(mine->hasMinerMoved());
    // 17 x 0.15 = 2.55 s, and 0.1 s to spare: by then the broken ladder has been taken off the
    // tile.
    run(17 * 0.15f + 0.1f);
    EXPECT_EQ(tile(kHere)->getChildByTag(KRGamePlay::kLadderTag), nullptr);
}

TEST_F(MineDiggingTest, AFailingBackgroundSyncShowsNothingAndHoldsNothing)
{
    enterLoaded(TilesReplyBuilder(kDig));
    for (int round = 0; round < 10; ++round) {
        // The water drops by one each round, from 50 to 41, and 5.05 s is just over one sync
        // interval, so ten syncs fail in a row.
        mine->getHudLayer()->setWaterPercentage(50 - static_cast<float>(round));
        run(5.05f);
        answer(lastRequest(), R"({"statusCode":500,"msg":"Down"})");
        EXPECT_EQ(requestPath(lastRequest()), "/v1/user-stats") << round;
    }
    EXPECT_EQ(mine->getUiLayer()->getChildByTag(POPUP_MESSAGE), nullptr);
    EXPECT_FALSE(isBusy());
}

TEST_F(MineDiggingTest, EightRaisedTotalsShowEightBannersTheMapsFirst)
{
    standAndTarget(kGold);
    std::string rewards;
    for (const char* kind : { "Gold", "Silver", "Coal", "TL_Map", "BL_Map", "M_Map", "TR_Map", "BR_Map" })
        rewards += std::string(rewards.empty() ? "" : ",") + R"({"rewardId":"tile-)" + kind + R"(","count":2})";
    digOut(kGold, R"(,"rewards":[)" + rewards + "]");
    // Searches from the back because banners overlap: one stays for 2.4 s and the next starts
    // after 2 s, so two can be children at once. An empty string means none is up.
    const auto newest = [&]() -> std::string {
        const auto& children = mine->getChildren();
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            if ((*child)->getName() == "Animation")
                return dynamic_cast<eng::Sprite*>(*child)->getFileName();
        return "";
    };
    // Eight banners, one every 2 s, the last queued first: gold comes 14 s after the BR piece.
    const char* const order[] { "BR.png", "TR.png", "M.png", "BL.png", "TL.png", "Coal.png", "SilverOreLarge.png",
                                "GoldenOre.png" };
    for (const char* picture : order) {
        EXPECT_EQ(newest(), picture);
        run(2);
    }
    // The eighth banner starts at 14 s and leaves at 16.4 s. The loop ends at 16 s, so half a
    // second more clears the screen.
    run(0.5f);
    EXPECT_EQ(newest(), "");
}

TEST_F(MineDiggingTest, ADigReplysBagShowsInTheHudsToolCounts)
{
    KRGameState::setLadderCountInBag(4);
    standAndTarget(kGold);
    digOut(kGold, R"(,"bagPackItems":[{"propId":"prop-Ladder_1","count":1},{"propId":"prop-Iron_Pick_1","count":50}])");
    // The reply's counts replace the stored ones: 50 hits show as 50 - 30 = 20, and the four
    // ladders become one.
    EXPECT_EQ(badge(), "20");
    eng::Node* ladders = mine->getHudLayer()->getChildByTag(KRHUDLayer::TAG_TOOLS_PANEL)->getChildByName("ThirdTool");
    EXPECT_EQ(ladders->getChildByName<eng::Label>(KRHUDLayer::kToolCountName)->getString(), "1");
}

TEST_F(MineDiggingTest, ADigReplysCountsBelowZeroAreStoredAsZero)
{
    // Starting above zero tells a count stored as zero from one that was never written. The lowest
    // 32-bit value is included because its negation does not fit an int.
    KRGameState::setStreakDay(3);
    KRGameState::setDynamiteCountInBag(5);
    standAndTarget(kGold);
    digOut(kGold, R"(,"streakDay":-2,"totalMinedTilesCount":-2147483648,"totalDirtMinedCount":-4,)"
                  R"("totalRockMinedCount":-1,"rewards":[{"rewardId":"tile-Gold","count":-7}],)"
                  R"("bagPackItems":[{"propId":"prop-Dynamite","count":-2147483648},)"
                  R"({"propId":"prop-Iron_Pick_1","count":-30}]})");
    const std::pair<const char*, int (*)()> counts[] = {
        { "streak day", &KRGameState::getStreakDay },
        { "mined tiles", &KRGameState::getMinedTilesCount },
        { "mined dirt", &KRGameState::getMinedDirtCount },
        { "mined rock", &KRGameState::getMinedRockCount },
        { "gold", &KRGameState::getGoldCount },
        { "dynamite in the bag", &KRGameState::getDynamiteCountInBag },
        { "pick hits", &KRGameState::getAxeCountInBag },
    };
    for (const auto& [name, count] : counts)
        EXPECT_EQ(count(), 0) << name;
    EXPECT_EQ(badge(), "0");
}

// A 401 has emptied the token and the stored game: the server's notice shows, even for
// the background sync, the HUD shows what is left, and its Ok leaves for the town.
void MineDiggingTest::expectTheSignOutNoticeLeavesForTheTown()
{
    // Expects an unanswered last request and 40 coins set before the mine was entered, as the
    // vanished "40" proves nothing unless the HUD showed it.
    answer(lastRequest(), R"({"statusCode":401,"msg":"Session expired"})");
    EXPECT_FALSE(KRPlayerProfileData::getInstance()->isPlayerLoggedIn());
    EXPECT_TRUE(showsText(mine->getUiLayer(), "Session expired"));
    EXPECT_FALSE(isBusy());
    EXPECT_FALSE(showsText(mine->getHudLayer(), "40"));
    run(1);
    // The town waits for the Ok, however long the notice stays open.
    EXPECT_EQ(townsMade, 0);
    mine->okButtonAction(POPUP_MESSAGE);
    run(0.4f);
    EXPECT_EQ(townsMade, 1);
    EXPECT_EQ(director().getRunningScene()->getName(), "town");
    EXPECT_FALSE(KRGameState::isMineExited());
}

TEST_F(MineDiggingTest, A401OnTheBackgroundSyncShowsTheNoticeAndItsOkLeavesForTheTown)
{
    KRGameState::setCoins(40);
    enterLoaded(TilesReplyBuilder(kDig));
    // Checked first, so that its absence after the 401 means the HUD was refreshed.
    ASSERT_TRUE(showsText(mine->getHudLayer(), "40"));
    mine->getHudLayer()->setWaterPercentage(50);
    run(5.05f);
    ASSERT_EQ(requestPath(lastRequest()), "/v1/user-stats");
    expectTheSignOutNoticeLeavesForTheTown();
}

TEST_F(MineDiggingTest, A401OnADigShowsTheNoticeAndItsOkLeavesForTheTown)
{
    KRGameState::setCoins(40);
    standAndTarget(kGold);
    press("hammer");
    // Here the dig's overlay is up when the 401 arrives, so the notice must also take that down.
    run(4.5f);
    ASSERT_EQ(requestPath(lastRequest()), "/v1/tile-mine");
    expectTheSignOutNoticeLeavesForTheTown();
}

// The watch-ad reward and the background sync share a tag: each reply ends the request
// it answers, so neither the sync's reply nor its failure touches the reward's overlay.
TEST_F(MineDiggingTest, TheRewardsOverlayWaitsForTheRewardsOwnReply)
{
    for (const char* syncReply : { R"({"statusCode":200,"stats":{}})", R"({"statusCode":500,"msg":"Down"})" }) {
        SCOPED_TRACE(syncReply);
        http->clear();
        enterLoaded(TilesReplyBuilder(kDig));
        mine->getHudLayer()->setWaterPercentage(50);
        run(5.05f);
        // The indexes are kept because two requests are open at once, and the older one is
        // answered first.
        const std::size_t sync = lastRequest();
        ASSERT_EQ(requestPath(sync), "/v1/user-stats");
        mine->adsDidFinish(5);
        const std::size_t reward = lastRequest();
        ASSERT_EQ(http->requests().at(reward).getBody(), R"({"type":2})");
        ASSERT_TRUE(isBusy());
        answer(sync, syncReply);
        EXPECT_TRUE(isBusy());
        EXPECT_EQ(mine->getUiLayer()->getChildByTag(POPUP_MESSAGE), nullptr);
        // No sync goes out beside the waiting reward.
        mine->getHudLayer()->setWaterPercentage(40);
        run(5.05f);
        // The newest request is still the reward, so a whole sync interval has passed without a
        // send.
        EXPECT_EQ(lastRequest(), reward);
        answer(reward, R"({"statusCode":200,"stats":{"coins":12}})");
        EXPECT_FALSE(isBusy());
        run(5.05f);
        EXPECT_EQ(requestPath(lastRequest()), "/v1/user-stats");
        EXPECT_GT(lastRequest(), reward);
    }
}

// A bag collected while a dig's banner is still up: both banners read, side by side,
// and each flies off in its turn.
TEST_F(MineDiggingTest, ABannerThatStartsWhileAnotherIsShownIsDrawnBesideIt)
{
    // From zero, the bag's silver total of 1 is a rise, which is what brings up a banner.
    KRGameState::setSilverCount(0);
    standAndTarget(kGold);
    digOut(kGold, R"(,"rewards":[{"rewardId":"tile-Gold","count":2}])");
    ASSERT_NE(mine->getChildByName("Animation"), nullptr);
    run(0.5f);
    ASSERT_NE(mine->getChildByName("Animation"), nullptr);
    mine->serverResponseCompletedWithData(
        REQ_COLLECT_BAG, parse(R"({"statusCode":200,"rewards":[{"rewardId":"tile-Silver","count":1}]})"));
    frames(1);
    std::vector<const eng::Node*> banners;
    for (const eng::Node* child : mine->getChildren())
        if (child->getName() == "Animation")
            banners.push_back(child);
    ASSERT_EQ(banners.size(), 2u);
    // The boxes are copied while both banners are up, since the first may be freed once it has
    // flown off.
    const eng::Rect first = banners[0]->getBoundingBox();
    const eng::Rect second = banners[1]->getBoundingBox();
    EXPECT_FALSE(first.intersectsRect(second));
    for (const eng::Rect& box : { first, second }) {
        EXPECT_GE(box.getMinX(), 0);
        EXPECT_LE(box.getMaxX(), kWinWidth);
    }
    // The first leaves at 2.4 s, the second 0.5 s later; a third find takes the middle again.
    run(2.0f);
    EXPECT_EQ(mine->getChildByName("Animation"), banners[1]);
    run(0.5f);
    EXPECT_EQ(mine->getChildByName("Animation"), nullptr);
}

// A dug water tile sends a drop from the tile to the water bar once its fade is over;
// a reply that has already cleared the dig target shows none.
TEST_F(MineDiggingTest, ADugWaterTileSendsADropToTheWaterBar)
{
    // Only direct children of the mine are counted, as the drop flies above both the grid and the
    // HUD.
    const auto drops = [&] {
        int count = 0;
        for (const eng::Node* child : mine->getChildren())
            if (auto* sprite = dynamic_cast<const eng::Sprite*>(child); sprite && sprite->getFileName() == "waterdrop.png")
                ++count;
        return count;
    };
    for (const bool answeredAtOnce : { false, true }) {
        SCOPED_TRACE(answeredAtOnce);
        http->clear();
        enterLoaded(TilesReplyBuilder({ ".", "......", ".....H#", "#####W#" }));
        mine->getPlayer()->setPosition(tile(kHere)->getPosition());
        run(0.3f);
        touchGrid(tile(kGold)->getPosition());
        ASSERT_EQ(tile(kGold)->getTileType(), TILE_WATER);
        const int collections = plays(SOUND_ITEM_COLLECTION);
        press("hammer");
        // Stops just after the request goes out, so that in the second round the reply can clear
        // the target before the fade ends.
        run(4.45f);
        ASSERT_EQ(tileMines(), 1u);
        if (answeredAtOnce)
            answer(lastRequest(), R"({"statusCode":200,"updatedTiles":[{"status":"mined","index":)"
                                      + std::to_string(kGold) + "}]}");
        run(0.35f);
        EXPECT_EQ(drops(), answeredAtOnce ? 0 : 1);
        // Both rounds share one audio engine, so the sound is counted from before the press.
        EXPECT_EQ(plays(SOUND_ITEM_COLLECTION) - collections, answeredAtOnce ? 0 : 1);
        run(1.6f);
        EXPECT_EQ(drops(), 0);
    }
}

// The map piece's banner lights the HUD's all-pieces highlight when the last piece comes.
TEST_F(MineDiggingTest, AMapPieceBannerRefreshesTheTreasureMapHighlight)
{
    // Four of the five pieces are owned from the start, so the reply's BR piece is the one that
    // completes the map.
    for (auto* set : { &KRGameState::setTL_MapCount, &KRGameState::setBL_MapCount, &KRGameState::setM_MapCount,
                       &KRGameState::setTR_MapCount })
        set(1);
    KRGameState::setBR_MapCount(0);
    standAndTarget(kGold);
    const auto highlight = [&] {
        const eng::Node* found = nullptr;
        // The lambda calls itself, which needs a named std::function captured by reference. It
        // walks the whole HUD tree.
        const std::function<void(const eng::Node*)> walk = [&](const eng::Node* node) {
            if (auto* sprite = dynamic_cast<const eng::Sprite*>(node);
                sprite && sprite->getFileName() == "highlight_when_allmapPecesfound.png")
                found = node;
            for (const eng::Node* child : node->getChildren())
                walk(child);
        };
        walk(mine->getHudLayer());
        return found;
    };
    ASSERT_NE(highlight(), nullptr);
    EXPECT_FALSE(highlight()->isVisible());
    digOut(kGold, R"(,"rewards":[{"rewardId":"tile-BR_Map","count":1}])");
    EXPECT_TRUE(showsText(mine, "BR Map Piece Found"));
    EXPECT_TRUE(highlight()->isVisible());
}
