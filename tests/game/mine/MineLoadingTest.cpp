/*
 * Feeds the mine its first server reply, whole, damaged or refused, and checks what the player
 * ends up with. A test enters the mine, answers request 0 with a body from the map builder, often
 * with parts swapped, and reads the tiles, stored counts and popups. A usable reply fills the
 * grid, starts the sync and hands over control; an unusable one shows a notice whose Ok leads to
 * the town. The tests also fix the border between the two, where small damage costs single tiles
 * and larger damage the whole download.
 */
#include "MineFixture.h"

#include "game/mine/ResourceBag.h"

#include "game/hud/KRHUDLayer.h"

#include "game/core/KRGameState.h"
#include "game/core/KRPopUp.h"

#include "engine/scene/LayerColor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

using namespace minetest;
using test::TilesReplyBuilder;

namespace {

class MineLoadingTest : public MineFixture {
protected:
    // Works on its own copy of the reply, so one good reply can serve as the base for several
    // broken ones.
    static std::string withKey(picojson::object reply, const std::string& key, picojson::value value)
    {
        reply[key] = std::move(value);
        return picojson::value(reply).serialize();
    }
    // A slip in a test's own JSON is reported here with its text, before it can pass for a fault
    // of the mine.
    static picojson::value parse(const std::string& text)
    {
        picojson::value value;
        const std::string error = picojson::parse(value, text);
        EXPECT_EQ(error, "") << text;
        return value;
    }

    // Null when no notice is up, which some tests rely on as the sign of success.
    KRPopUp* message() const { return mine->getUiLayer()->getChildByTag<KRPopUp>(POPUP_MESSAGE); }

    // "Ok" on the failure notice.
    void pressOk()
    {
        ASSERT_NE(message(), nullptr);
        // Calls the popup's delegate directly in place of a tap; the frames after it let the
        // change of scene happen.
        mine->okButtonAction(POPUP_MESSAGE);
        frames(2);
    }

    // Both signs are needed: the town was made exactly once, and the exit was recorded in the game
    // state.
    bool leftForTown() const { return townsMade == 1 && KRGameState::isMineExited(); }
};

// The first line begins at the entrance 1632 and the second at 1564. A dot is dug out, # is dirt,
// H a ladder, L a lantern and B a bag; R, W, G, S and C are rock, water, gold, silver and coal, X
// is a collapse and M a map tile.
const std::vector<std::string> kFullMap {
    ".HRWG#S",
    ".L.B.C#",
    "H..#XM#",
    "..L....",
};

} // namespace

TEST_F(MineLoadingTest, AFullMapShowsEveryContentPropAndBag)
{
    enterLoaded(TilesReplyBuilder(kFullMap));
    ASSERT_TRUE(mine->isTilesLoaded());
    auto at = [&](int line, int column) { return tile(TilesReplyBuilder::indexAt(line, column)); };
    struct Expected {
        int line, column;
        Tile_Type type;
        Tile_Status status;
        const char* image;
    };
    const Expected expected[] {
        { 0, 2, TILE_ROCK, STATUS_UNMINED, "Rock.png" },         { 0, 3, TILE_WATER, STATUS_UNMINED, "Water_tile.png" },
        { 0, 4, TILE_GOLD, STATUS_UNMINED, "Gold_tile1.png" },   { 0, 6, TILE_SILVER, STATUS_UNMINED, "Silver_tile1.png" },
        { 1, 5, TILE_COAL, STATUS_UNMINED, "Coal_tile1.png" },   { 2, 4, TILE_COLLAPSE, STATUS_UNMINED, "Ground_tile.png" },
        { 2, 5, TILE_TL_MAP, STATUS_UNMINED, "Ground_tile.png" }, { 0, 5, TILE_DIRT, STATUS_UNMINED, "Ground_tile.png" },
        { 1, 2, TILE_MINED, STATUS_MINED, "Underground_tile.png" }, { 20, 20, TILE_DIRT, STATUS_UNMINED, "Ground_tile.png" },
    };
    for (const Expected& e : expected) {
        GroundTile* t = at(e.line, e.column);
        EXPECT_EQ(t->getTileType(), e.type) << e.line << "," << e.column;
        EXPECT_EQ(t->getTileStatus(), e.status) << e.line << "," << e.column;
        EXPECT_EQ(t->getFileName(), e.image) << e.line << "," << e.column;
    }
    EXPECT_NE(at(0, 1)->getChildByTag(KRGamePlay::kLadderTag), nullptr);
    EXPECT_NE(at(2, 0)->getChildByTag(KRGamePlay::kLadderTag), nullptr);
    // The lantern carries its tile's name, which ties it to its tile.
    EXPECT_EQ(at(1, 1)->getChildByTag(KRGamePlay::kLanternTag)->getName(), at(1, 1)->getName());
    EXPECT_EQ(mine->getLanternCount(), 2);
    auto* bag = at(1, 3)->getChildByName<ResourceBag>("ResourceBag");
    ASSERT_NE(bag, nullptr);
    EXPECT_EQ(bag->getResourceGold(), 2);
    EXPECT_EQ(bag->getResourceSilver(), 1);
    EXPECT_EQ(bag->getResourceCoal(), 3);
    // Measured against the tile's content size, since the bag is the tile's child and shares its
    // scale.
    EXPECT_FLOAT_EQ(bag->getBoundingBox().size.width, 0.8f * at(1, 3)->getContentSize().width);

    // The entrance is dug out with its ladder and the miner stands below it (he may
    // already be on his way down the shaft).
    EXPECT_TRUE(tile(1564)->getBoundingBox().containsPoint(mine->getPlayer()->getPosition()));
    EXPECT_TRUE(mine->isControlActive());
    EXPECT_EQ(mine->getTileCatalogue().size(), 11u);
    EXPECT_EQ(mine->getPropCatalogue().size(), 6u);
    EXPECT_EQ(mine->getTileDataList().size(), 1700u);
    EXPECT_FALSE(isBusy());
}

TEST_F(MineLoadingTest, CountsAreReplacedTruncatedAndFlooredAtZero)
{
    // Nonzero values come first, so that a later 0 can only have come from the reply and not from
    // a count that was never written.
    KRGameState::setLadderCountInBag(40);
    KRGameState::setGoldCount(40);
    KRGameState::setLanternCount(40);
    KRGameState::setLanternCountInBag(40);
    KRGameState::setAxeCountInBag(40);
    KRGameState::setCoalCount(40);
    KRGameState::setTL_MapCount(40);
    picojson::object reply = TilesReplyBuilder().object();
    // 2.9 is cut to 2. An entry without a count, a bare 7 and a negative count must not upset the
    // rest; even the lowest 32-bit integer ends at 0.
    reply["bagPackItems"] = parse(R"([{"propId":"prop-Ladder_1","count":2.9},{"propId":"prop-Lantern"},7,)"
                                  R"({"propId":"prop-Lantern","count":-3},)"
                                  R"({"propId":"prop-Iron_Pick_1","count":-2147483648}])");
    // The silver count "5" is a string and is not read as a number, so silver stays at 0.
    reply["rewards"] = parse(R"([{"rewardId":"tile-Gold","count":3},{"rewardId":"tile-Silver","count":"5"},)"
                             R"({"rewardId":"tile-Coal","count":-7},{"rewardId":"tile-TL_Map","count":-1}])");
    reply["totalItems"] = parse(R"([{"itemId":"prop-Lantern","count":-1.5}])");
    enterMine();
    answer(0, picojson::value(reply).serialize());
    EXPECT_EQ(KRGameState::getLadderCountInBag(), 2);
    EXPECT_EQ(KRGameState::getGoldCount(), 3);
    EXPECT_EQ(KRGameState::getSilverCount(), 0);
    EXPECT_EQ(KRGameState::getLanternCount(), 0);
    EXPECT_EQ(KRGameState::getLanternCountInBag(), 0);
    EXPECT_EQ(KRGameState::getAxeCountInBag(), 0);
    EXPECT_EQ(KRGameState::getCoalCount(), 0);
    EXPECT_EQ(KRGameState::getTL_MapCount(), 0);
}

TEST_F(MineLoadingTest, BagsKeepTheLastCountOfAnOreAndOnlyLieOnTiles)
{
    picojson::object reply = TilesReplyBuilder().object();
    // Gold appears twice, and the later 6 replaces the 1 instead of adding up to 7. Rock is not
    // something a bag holds, and coal without a count gives 0. The other bags name a tile off the
    // grid, a number no int can hold, no items, or no index.
    reply["bags"] = parse(R"([
        {"index":1564,"items":[{"rewardId":"tile-Gold","count":1},{"rewardId":"tile-Gold","count":6},
                               {"rewardId":"tile-Rock","count":9},{"rewardId":"tile-Coal"}]},
        {"index":1700,"items":[{"rewardId":"tile-Gold","count":1}]},
        {"index":-1,"items":[{"rewardId":"tile-Gold","count":1}]},
        {"index":1e300,"items":[]},
        {"index":5},
        {"items":[]}])");
    enterMine();
    answer(0, picojson::value(reply).serialize());
    auto* bag = tile(1564)->getChildByName<ResourceBag>("ResourceBag");
    ASSERT_NE(bag, nullptr);
    EXPECT_EQ(bag->getResourceGold(), 6);
    EXPECT_EQ(bag->getResourceCoal(), 0);
    EXPECT_EQ(tile(5)->getChildByName("ResourceBag"), nullptr);
    // A bag with a missing or unusable index must be dropped and not fall back to tile 0.
    EXPECT_EQ(tile(0)->getChildByName("ResourceBag"), nullptr);
}

TEST_F(MineLoadingTest, AMalformedReplyIsAFailedDownload)
{
    const picojson::object good = TilesReplyBuilder().object();
    picojson::object noTiles = good;
    noTiles.erase("tiles");
    // Items the mine cannot be played from: their entries spoilt from the first on.
    const auto spoilt = [&](std::size_t count, const char* entry) {
        // Copies the good reply on each call, so the damage of one case does not leak into the
        // next.
        picojson::object reply = good;
        picojson::array& items = reply["items"].get<picojson::array>();
        for (std::size_t at = 0; at < count; ++at)
            items[at] = parse(entry);
        return picojson::value(reply).serialize();
    };
    // Damages a single entry, for the tiles that the mine cannot do without.
    const auto spoiltAt = [&](int index) {
        picojson::object reply = good;
        reply["items"].get<picojson::array>()[static_cast<std::size_t>(index)] = parse(R"({"status":"mined","index":"x"})");
        return picojson::value(reply).serialize();
    };
    // The first three bodies have the wrong shape at the top level. Then come unusable indices:
    // 9223372036854775808 is one more than a signed 64-bit integer holds, and "12" is a string.
    // 851 bad entries are one more than half of 1700, and for the start tile 1564 or the entrance
    // 1632 a single bad entry is enough.
    for (const std::string& body :
         { withKey(good, "items", picojson::value("all of them")), picojson::value(noTiles).serialize(),
           withKey(good, "props", picojson::value(3.0)), spoilt(1700, R"({"status":"mined","index":9223372036854775808})"),
           spoilt(1700, R"({"status":"mined","index":"12"})"), spoilt(851, R"("tile")"), spoiltAt(1564), spoiltAt(1632) }) {
        // The town count and the exit flag outlive a round of the loop, so both are reset before
        // the next body.
        townsMade = 0;
        KRGameState::setMineExited(false);
        enterMine();
        answer(0, body);
        EXPECT_FALSE(mine->isTilesLoaded());
        EXPECT_FALSE(isBusy());
        ASSERT_NE(message(), nullptr);
        EXPECT_TRUE(showsText(message(), KRServerListener::kUnexpectedReplyText));
        // A rejected reply must not be applied in part: even the entrance is still undug.
        EXPECT_EQ(tile(1632)->getTileStatus(), STATUS_UNMINED);
        pressOk();
        EXPECT_TRUE(leftForTown());
        // Empties the log so that index 0 is again the first request of the next mine.
        http->clear();
    }
}

TEST_F(MineLoadingTest, HalfTheItemsMalformedStillMakeAMine)
{
    picojson::object reply = TilesReplyBuilder().object();
    picojson::array& items = reply["items"].get<picojson::array>();
    // 850 of 1700 is exactly half and still accepted. Entries 0 to 849 lie far from 1564 and 1632,
    // so the start stays intact.
    for (std::size_t at = 0; at < 850; ++at)
        items[at] = parse(R"("tile")");
    enterMine();
    answer(0, picojson::value(reply).serialize());
    EXPECT_TRUE(mine->isTilesLoaded());
    EXPECT_EQ(message(), nullptr);
}

TEST_F(MineLoadingTest, AMalformedItemLeavesOnlyItsOwnTile)
{
    picojson::object reply = TilesReplyBuilder({ ".", ".", "GGGG" }).object();
    picojson::array& items = reply["items"].get<picojson::array>();
    const int first = TilesReplyBuilder::indexAt(2, 0);
    // Three kinds of damage side by side: an index out of range, a missing status, and an entry
    // that is no object. Each keeps its place in the list, so the gold after them still lands on
    // its own tile.
    items[static_cast<std::size_t>(first)] = parse(R"({"status":"unmined","index":1e300,"itemId":"tile-Gold"})");
    items[static_cast<std::size_t>(first + 1)] = parse(R"({"index":5,"itemId":"tile-Gold"})");
    items[static_cast<std::size_t>(first + 2)] = parse(R"("gold")");
    enterMine();
    answer(0, picojson::value(reply).serialize());
    ASSERT_TRUE(mine->isTilesLoaded());
    for (int offset = 0; offset < 3; ++offset) {
        EXPECT_EQ(tile(first + offset)->getTileType(), TILE_DIRT) << offset;
        // A skipped entry leaves no record at all on its tile, which differs from a record that
        // says plain dirt.
        EXPECT_EQ(tile(first + offset)->getTileData(), nullptr) << offset;
    }
    EXPECT_EQ(tile(first + 3)->getTileType(), TILE_GOLD);
    EXPECT_EQ(tile(1564)->getTileStatus(), STATUS_MINED);
}

TEST_F(MineLoadingTest, AnEmptyCatalogueLeavesPlainGroundButStillStarts)
{
    picojson::object reply = TilesReplyBuilder({ "..", "GG" }).object();
    // An empty array is still a valid catalogue, unlike the missing key that fails the download.
    reply["tiles"] = picojson::value(picojson::array {});
    enterMine();
    answer(0, picojson::value(reply).serialize());
    EXPECT_TRUE(mine->getTileDataList().empty());
    EXPECT_EQ(tile(1565)->getTileStatus(), STATUS_UNMINED);
    EXPECT_EQ(tile(1564)->getTileType(), TILE_DIRT);
    // The records dug nothing, as 1564 below is still dirt; the entrance is opened by the placing
    // of the miner.
    EXPECT_EQ(tile(1632)->getTileStatus(), STATUS_MINED);
    EXPECT_TRUE(tile(1564)->getBoundingBox().containsPoint(mine->getPlayer()->getPosition()));
    EXPECT_TRUE(mine->isControlActive());
}

TEST_F(MineLoadingTest, AServerFailureShowsItsTextAndOkGoesToTheTown)
{
    enterMine();
    answer(0, R"({"statusCode":400,"msg":"No mine for you"})");
    EXPECT_FALSE(isBusy());
    ASSERT_NE(message(), nullptr);
    EXPECT_TRUE(showsText(message(), "No mine for you"));
    // The notice alone must not leave the mine; the town comes after Ok.
    EXPECT_EQ(townsMade, 0);
    pressOk();
    EXPECT_TRUE(leftForTown());
}

TEST_F(MineLoadingTest, TheSyncStartsOnlyOnceTheTilesAreIn)
{
    enterMine();
    EXPECT_TRUE(isBusy());
    EXPECT_EQ(requestPath(0), "/v1/tiles");
    EXPECT_EQ(http->requests()[0].getMethod(), eng::HttpMethod::Get);
    // Until the tiles are in, the bars do not stand for a real dive, so no sync may be scheduled
    // yet.
    EXPECT_FALSE(mine->isScheduled(KRGamePlay::kSyncKey));
    answer(0, TilesReplyBuilder().json());
    EXPECT_TRUE(mine->isScheduled(KRGamePlay::kSyncKey));
}

// The HUD and the badge are made before the tiles reply: what the reply stores in the
// bag shows at once, not at the first dig.
TEST_F(MineLoadingTest, TheBadgeAndTheHudsToolCountsShowWhatTheTilesReplyStores)
{
    // All four counts start at zero, so the figures expected below can only come from the reply.
    for (auto* set : { &KRGameState::setAxeCountInBag, &KRGameState::setLadderCountInBag,
                       &KRGameState::setLanternCountInBag, &KRGameState::setDynamiteCountInBag })
        set(0);
    enterMine();
    const std::string bag = R"([{"propId":"prop-Iron_Pick_1","count":60},{"propId":"prop-Ladder_1","count":5},)"
                            R"({"propId":"prop-Lantern","count":2},{"propId":"prop-Dynamite","count":3}])";
    answer(0, withKey(TilesReplyBuilder().object(), "bagPackItems", parse(bag)));
    // The badge counts hits, not picks' stored units: 60 in the bag show as 30.
    EXPECT_EQ(control("hammer")->getChildByName<eng::Label>("HitCount")->getString(), "30");
    eng::Node* panel = mine->getHudLayer()->getChildByTag(KRHUDLayer::TAG_TOOLS_PANEL);
    ASSERT_NE(panel, nullptr);
    // The slots hold the lantern, the dynamite and the ladder.
    const char* const counts[] { "2", "3", "5" };
    for (std::size_t slot = 0; slot < std::size(counts); ++slot) {
        auto* button = panel->getChildByName(KRHUDLayer::kSlotNames[slot]);
        ASSERT_NE(button, nullptr) << slot;
        EXPECT_EQ(button->getChildByName<eng::Label>(KRHUDLayer::kToolCountName)->getString(), counts[slot]) << slot;
    }
}
