/*
 * Applies mine requests to a player's game and builds the JSON answers. Methods that read a
 * RequestBody check its fields first and answer a bad request, then test the game's rules where
 * there are some and answer a refusal, and only then change the PlayerGame, so a request that is
 * turned down costs the player nothing. Replies are filled through GameLists from the game as it
 * stands after the change. Nothing is saved here, and the clock and the seeds come in as
 * arguments.
 */
#include "standin/MineRules.h"

#include "standin/Catalogue.h"
#include "standin/GameLists.h"

#include <algorithm>

namespace standin {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
constexpr int kPropAdd = 1;
constexpr int kPropRemove = 3;
constexpr int kEvacuate = 1;
constexpr int kHospital = 2;
constexpr int kReturnProps = 1;
constexpr int kLeaveProps = 2;
// Points that one food adds to health, or one drinking water to the water bar. tileProps caps the
// bar at 100, so 85 becomes 100 and not 115.
constexpr double kRefill = 30;

// Anything but the ladder comes out as the lantern, so callers must pass kLadder or kLantern, not
// kNoProp.
const char* propName(char prop)
{
    return prop == Mine::kLadder ? "Ladder_1" : "Lantern";
}

// Counts UTC days in a row with at least one dig. With lastDigDay 19999 and a streak of 3, a dig
// on day 20000 makes it 4, a second dig that day changes nothing, and the next one on day 20002
// starts again at 1.
void updateStreak(PlayerGame& game, std::int64_t nowSeconds)
{
    const std::int64_t today = nowSeconds / kSecondsPerDay;
    if (game.lastDigDay == today)
        return;
    // This compares with the day of the previous dig, so lastDigDay may only be overwritten
    // afterwards.
    game.streakDay = game.lastDigDay == today - 1 ? game.streakDay + 1 : 1;
    game.lastDigDay = today;
}

// What a dug tile brings: a find or a map piece is owned, water fills the
// bar, dirt and rock are counted.
void takeWhatWasDug(PlayerGame& game, char content)
{
    // Water and collapse tiles count too. dig awards glinters from this total, so it has to rise
    // before that check.
    ++game.minedTiles;
    // Dirt has no catalogue entry, so a null result is the dirt case.
    const Catalogue::TileContent* tile = Catalogue::tileBySymbol(content);
    if (!tile) {
        ++game.minedDirt;
        return;
    }
    const std::string name = tile->name;
    // Rock and collapses give nothing to own. Other names, map pieces included, go into finds,
    // where operator[] starts a new name at 0.
    if (name == "Rock")
        ++game.minedRock;
    else if (name == "Water")
        game.water = 100;
    else if (name != "Collapse")
        ++game.finds[name];
}

} // namespace

Reply MineRules::tiles(const PlayerGame& game)
{
    picojson::object body;
    body["items"] = picojson::value(game.mine.itemsJson());
    body["tiles"] = picojson::value(Catalogue::tiles());
    body["props"] = picojson::value(Catalogue::props());
    body["bags"] = picojson::value(game.mine.bagsJson());
    body["progressBar"] = GameLists::bars(game);
    body["bagPackItems"] = GameLists::backpack(game);
    body["rewards"] = GameLists::finds(game);
    body["totalItems"] = GameLists::storage(game);
    return Reply::ok(std::move(body));
}

// Opens one tile. The tool is paid for in the last check, and the tile, counters, streak and bars
// change after it. A dig spends either one dynamite or pick hits, not both, and dynamite opens
// other tiles as well as rock.
Reply MineRules::dig(PlayerGame& game, const RequestBody& body, std::int64_t nowSeconds)
{
    const std::optional<long long> index = body.whole("index", 0, Mine::kTileCount - 1);
    const std::optional<long long> position = body.whole("userPosition", 0, Mine::kTileCount - 1);
    const std::optional<bool> withDynamite = body.flag("withDynamite");
    if (!index || !position || !withDynamite)
        return Reply::badRequest("A dig needs the tile, the miner's tile and whether dynamite is used.");
    const int at = static_cast<int>(*index);
    if (!Mine::areNeighbours(at, static_cast<int>(*position)))
        return Reply::refused("That tile is out of reach.");
    // Row 0 is at the bottom, so the top row is 68 * 24 = 1632 to 1699 and one comparison covers
    // it.
    if (at >= Mine::kEntranceIndex)
        return Reply::refused("The ground above the mine cannot be dug.");
    if (game.mine.isDug(at))
        return Reply::refused("That tile is dug out already.");
    const Catalogue::TileContent* content = Catalogue::tileBySymbol(game.mine.content(at));
    const bool rock = content && std::string(content->name) == "Rock";
    if (*withDynamite) {
        if (game.count(game.backpack, "Dynamite") < 1)
            return Reply::refused("No dynamite left in the backpack.");
        --game.backpack["Dynamite"];
    } else if (rock) {
        return Reply::refused("Rock can only be blown up with dynamite.");
    } else {
        const int hits = game.count(game.backpack, "Iron_Pick_1");
        if (hits < 1)
            return Reply::refused("No more Iron Picks! Visit the store to purchase more.");
        // A nearly worn pick still opens the tile: 20 hits become 14, but 4 become 0 and not -2.
        game.backpack["Iron_Pick_1"] = hits - std::min(hits, kHitsPerDig);
    }

    game.mine.dig(at);
    // Digging only sets the dug mark, so the content can still be read afterwards.
    takeWhatWasDug(game, game.mine.content(at));
    updateStreak(game, nowSeconds);
    // The cost comes after the find, so digging a water tile leaves the bar at 99. Health pays
    // only if the bar is empty at this point; the dig that uses up the last water costs no health.
    if (game.water > 0)
        game.water = std::max(0.0, game.water - kWaterPerDig);
    else
        game.health = std::max(0.0, game.health - kHealthPerDryDig);

    picojson::object reply;
    reply["updatedTiles"] = picojson::value(picojson::array { game.mine.tileJson(at) });
    reply["totalMinedTilesCount"] = GameLists::number(game.minedTiles);
    reply["totalDirtMinedCount"] = GameLists::number(game.minedDirt);
    reply["totalRockMinedCount"] = GameLists::number(game.minedRock);
    reply["rewards"] = GameLists::finds(game);
    reply["bagPackItems"] = GameLists::backpack(game);
    reply["progressBar"] = GameLists::bars(game);
    reply["streakDay"] = GameLists::number(game.streakDay);
    // newMine leaves minedTiles alone, so tiles 20, 40 and 60 pay out even when they lie in
    // different mines.
    if (game.minedTiles % kTilesPerGlinter == 0) {
        game.glinters += 1;
        reply["isPopup"] = picojson::value(true);
        reply["glinters"] = GameLists::number(game.glinters);
    }
    if (game.health <= 0)
        reply["isDead"] = picojson::value(true);
    if (game.mine.isAllDug())
        reply["isLastTile"] = picojson::value(true);
    return Reply::ok(std::move(reply));
}

// Food and drinking water are used up from the backpack, while ladders and lanterns move between
// the backpack and a tile. The index is required for food and water too, though it is only echoed
// for them.
Reply MineRules::tileProps(PlayerGame& game, const RequestBody& body)
{
    const std::optional<long long> index = body.whole("index", 0, Mine::kTileCount - 1);
    const std::optional<std::string> propId = body.text("propId");
    const std::optional<long long> operation = body.whole("operationType", 0, 9);
    const Catalogue::Item* item = propId ? Catalogue::itemById(*propId) : nullptr;
    if (!index || !item || item->kind != Catalogue::Kind::Prop || !operation)
        return Reply::badRequest("A prop change needs the tile, a prop and the operation.");
    const std::string name = item->name;
    const int at = static_cast<int>(*index);
    if (name == "Food" || name == "Drinking_Water") {
        if (*operation != kPropAdd)
            return Reply::refused("Food and water can only be taken.");
        if (game.count(game.backpack, name) < 1)
            return Reply::refused(name == "Food" ? "No food left in the backpack." : "No water left in the backpack.");
        --game.backpack[name];
        // This must be a reference, so that the capped sum lands in the player's own bar.
        double& bar = name == "Food" ? game.health : game.water;
        bar = std::min(100.0, bar + kRefill);
    } else if (name == "Ladder_1" || name == "Lantern") {
        const char prop = name == "Ladder_1" ? Mine::kLadder : Mine::kLantern;
        if (*operation == kPropAdd) {
            // A tile carries one prop at most, so a ladder cannot replace a lantern. The backpack
            // is tested next, which keeps its count from going below zero.
            if (!game.mine.isDug(at) || game.mine.prop(at) != Mine::kNoProp)
                return Reply::refused("That tile has no room for it.");
            if (game.count(game.backpack, name) < 1)
                return Reply::refused(std::string("No ") + (prop == Mine::kLadder ? "ladder" : "lantern") + " left in the backpack.");
            --game.backpack[name];
            game.mine.setProp(at, prop);
        } else if (*operation == kPropRemove) {
            // The prop asked for must be the one on the tile, or a lantern could be taken back as
            // a ladder.
            if (game.mine.prop(at) != prop)
                return Reply::refused("There is nothing to take from that tile.");
            ++game.backpack[propName(prop)];
            game.mine.setProp(at, Mine::kNoProp);
        } else {
            return Reply::badRequest("Unknown operation.");
        }
    } else {
        return Reply::refused("That cannot be used here.");
    }
    picojson::object stats;
    stats["progressBar"] = GameLists::bars(game);
    picojson::object reply;
    reply["index"] = GameLists::number(at);
    reply["propId"] = picojson::value(item->id);
    reply["operationType"] = GameLists::number(static_cast<double>(*operation));
    reply["stats"] = picojson::value(stats);
    reply["bagPackItems"] = GameLists::backpack(game);
    return Reply::ok(std::move(reply));
}

Reply MineRules::collectBag(PlayerGame& game, const RequestBody& body)
{
    const std::optional<long long> index = body.whole("index", 0, Mine::kTileCount - 1);
    if (!index)
        return Reply::badRequest("A bag is picked up by its tile.");
    const std::optional<Mine::Bag> bag = game.mine.takeBag(static_cast<int>(*index));
    if (!bag)
        return Reply::refused("There is no bag on that tile.");
    // The bag adds to what is owned: 2 coal at hand and 3 in the bag make 5.
    for (const auto& [name, count] : *bag)
        game.finds[name] += count;
    picojson::object stats;
    stats["coins"] = GameLists::number(game.coins);
    picojson::object reply;
    reply["rewards"] = GameLists::finds(game);
    reply["stats"] = picojson::value(stats);
    return Reply::ok(std::move(reply));
}

Reply MineRules::die(PlayerGame& game, const RequestBody& body)
{
    const std::optional<long long> index = body.whole("index", 0, Mine::kTileCount - 1);
    if (!index)
        return Reply::badRequest("A death is told with the tile it happened on.");
    // Half of every find he owned stays in the mine, in a bag where he fell.
    Mine::Bag lost;
    // Integer division rounds the loss down: of 5 gold, 2 are dropped and 3 kept, and a single
    // piece is kept. Map pieces are not listed here, so the player keeps them.
    for (const std::string name : { "Gold", "Silver", "Coal" }) {
        const int half = game.count(game.finds, name) / 2;
        if (half > 0) {
            lost[name] = half;
            game.finds[name] -= half;
        }
    }
    if (!lost.empty())
        game.mine.dropBag(static_cast<int>(*index), lost);
    game.health = 0;
    return Reply::ok();
}

Reply MineRules::sos(PlayerGame& game, const RequestBody& body)
{
    const std::optional<long long> operation = body.whole("operationType", kEvacuate, kHospital);
    if (!operation)
        return Reply::badRequest("The SOS needs an evacuation (1) or the hospital (2).");
    // Only the evacuation is charged. Exactly 100 coins are enough and leave 0.
    if (*operation == kEvacuate) {
        if (game.coins < kEvacuationCoins)
            return Reply::refused("Not enough coins for an evacuation.");
        game.coins -= kEvacuationCoins;
    }
    picojson::object stats;
    stats["coins"] = GameLists::number(game.coins);
    picojson::object reply;
    reply["operationType"] = GameLists::number(static_cast<double>(*operation));
    reply["stats"] = picojson::value(stats);
    reply["rewards"] = GameLists::finds(game);
    return Reply::ok(std::move(reply));
}

Reply MineRules::lastTileRecovery(PlayerGame& game, const RequestBody& body, std::uint32_t newSeed)
{
    const std::optional<long long> action = body.whole("action", kReturnProps, kLeaveProps);
    if (!action)
        return Reply::badRequest("The last tile's answer is 1 (bring the ladders and lanterns back) or 2.");
    // The props have to be counted before newMine replaces the mine they stand in. Three ladders
    // and two lanterns add 3 and 2 to the backpack; with answer 2 they go with the old mine.
    if (*action == kReturnProps)
        for (const char prop : { Mine::kLadder, Mine::kLantern })
            game.backpack[propName(prop)] += game.mine.countProps(prop);
    return newMine(game, newSeed);
}

// Seed and mine change together, so mineSeed keeps naming the seed the mine grew from. Backpack,
// finds, bars and counters carry over, while props and bags left in the old mine are gone.
Reply MineRules::newMine(PlayerGame& game, std::uint32_t newSeed)
{
    game.mineSeed = newSeed;
    game.mine = Mine::generate(newSeed);
    return Reply::ok("A new mine is ready.");
}

} // namespace standin
