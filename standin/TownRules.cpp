/*
 * Applies town, shop and hire board requests to a PlayerGame that the caller passes in, and builds
 * the JSON reply. Nothing here loads or stores the game, so a change lives only in the caller's
 * object. The changing methods share one order: read the fields, answer badRequest for malformed
 * input, answer refused when the game's state forbids the action, and only then change coins,
 * counts or hires. Replies are built after the change, so they carry the new balances. Prices and
 * item kinds come from Catalogue, while the miners for hire are a table here.
 */
#include "standin/TownRules.h"

#include "standin/Catalogue.h"
#include "standin/GameLists.h"

#include <algorithm>

namespace standin {

namespace {

using Kind = Catalogue::Kind;

// These two are also the bounds of the accepted operationType in shop(), where whatever is not
// kBuy is handled as a sale. A third operation needs both the range and that branch changed.
constexpr int kBuy = 1;
constexpr int kSell = 2;
constexpr long long kMostInOneTrade = 999;
// Values of the "type" field in updateUserStats(), unrelated to the operation numbers above.
constexpr int kHospitalRestore = 1;
constexpr int kAdReward = 2;

// hours serves twice: it sets how long a hire lasts and how many blocks it is paid for.
struct Miner {
    const char* id;
    const char* name;
    double price;
    int hours;
    double blocksPerHour;
};

constexpr Miner kMiners[] {
    { "miner-brann", "BRANN", 300, 2, 12 },
    { "miner-tilda", "TILDA", 800, 4, 15.5 },
    { "miner-osk", "OSK", 2000, 8, 20 },
};

// Returns a pointer into the constant table, or null for an unknown id, which both callers test
// for.
const Miner* minerById(const std::string& id)
{
    for (const Miner& miner : kMiners)
        if (id == miner.id)
            return &miner;
    return nullptr;
}

// Coins a hire brings: a coin for every block dug.
double hireEarnings(const Miner& miner)
{
    // BRANN brings 12 * 2 = 24 coins, TILDA 15.5 * 4 = 62.
    return miner.blocksPerHour * miner.hours;
}

picojson::object coinsAndGlinters(const PlayerGame& game)
{
    picojson::object body;
    body["coins"] = GameLists::number(game.coins);
    body["glinters"] = GameLists::number(game.glinters);
    return body;
}

Reply statsReply(const PlayerGame& game)
{
    picojson::object stats = coinsAndGlinters(game);
    stats["progressBar"] = GameLists::bars(game);
    picojson::object body;
    body["stats"] = picojson::value(stats);
    return Reply::ok(std::move(body));
}

// The count a trade changes, by where the item is kept: props in the backpack
// (picks in hits), finds among the finds, everything else at home.
int& heldCount(PlayerGame& game, const Catalogue::Item& item)
{
    // The result is a reference into the game, so callers change the count in place. Glinters have
    // no count here and would land in storage, which is why shop() branches on that kind before
    // calling.
    switch (item.kind) {
    case Kind::Prop: return game.backpack[item.name];
    case Kind::Find: return game.finds[item.name];
    default: return game.storage[item.name];
    }
}

// Picks are priced by the piece but held in hits, so one pick traded moves kHitsPerPick in the
// count.
int unitsPerTrade(const Catalogue::Item& item)
{
    return std::string(item.name) == "Iron_Pick_1" ? Catalogue::kHitsPerPick : 1;
}

} // namespace

Reply TownRules::gameData(const PlayerGame& game)
{
    picojson::object data;
    data["allItems"] = picojson::value(Catalogue::allItems());
    data["props"] = picojson::value(Catalogue::props());
    data["tileItems"] = picojson::value(Catalogue::tiles());
    data["isTermsAccepted"] = picojson::value(game.termsAccepted);
    data["timeZone"] = picojson::value(game.timeZone);
    data["streakDay"] = GameLists::number(game.streakDay);
    // With no wallet set the key is left out, not sent as an empty text.
    if (!game.walletAddress.empty())
        data["walletAddress"] = picojson::value(game.walletAddress);
    picojson::object body;
    body["data"] = picojson::value(data);
    return Reply::ok(std::move(body));
}

Reply TownRules::userStats(const PlayerGame& game, const std::string& referralCode)
{
    picojson::object body;
    body["stats"] = picojson::value(GameLists::stats(game, referralCode));
    return Reply::ok(std::move(body));
}

Reply TownRules::updateUserStats(PlayerGame& game, const RequestBody& body)
{
    // The fields are tried in a fixed order (backpack, bars, ad reward, coins) and the first one
    // present decides the answer, so a request makes one kind of change. An empty type equals
    // neither constant below.
    const std::optional<long long> type = body.whole("type", 0, 9);
    if (const std::optional<std::string> bagId = body.text("bagPackId")) {
        const Catalogue::Item* bag = Catalogue::itemById(*bagId);
        if (!bag || bag->kind != Kind::Backpack)
            return Reply::badRequest("That is not a backpack.");
        if (game.count(game.storage, bag->name) < 1)
            return Reply::refused("You do not own that backpack.");
        game.backpackInUse = bag->name;
        return statsReply(game);
    }
    if (const picojson::value* bars = body.member("progressBar")) {
        // The nested object is turned back into text and parsed again so that its values go
        // through the same RequestBody readers as the outer fields.
        const std::optional<RequestBody> values = RequestBody::parse(bars->serialize());
        const std::optional<double> health = values ? values->number("health") : std::nullopt;
        const std::optional<double> water = values ? values->number("water") : std::nullopt;
        if (!health && !water)
            return Reply::badRequest("The bars need a health or a water value.");
        // The values sent are ignored here, though one must be present to get this far. A player
        // with 30 coins pays 30 and is left with 0; one with 80 pays 50 and keeps 30.
        if (type == kHospitalRestore) {
            // The hospital puts the miner back on his feet for a fee, whatever he can pay of it.
            game.coins -= std::min(game.coins, kHospitalCoins);
            game.health = 100;
            game.water = 100;
        } else {
            // A bar that was not sent keeps its value, and one that was is held to 0..100.
            if (health)
                game.health = std::clamp(*health, 0.0, 100.0);
            if (water)
                game.water = std::clamp(*water, 0.0, 100.0);
        }
        return statsReply(game);
    }
    // Tested before the coins field, so a request with this type gets the fixed reward whatever
    // balance it also sends.
    if (type == kAdReward) {
        game.coins += kAdRewardCoins;
        return statsReply(game);
    }
    if (const std::optional<double> coins = body.number("coins")) {
        // The pause screen asks for its balance after a rewarded video: never more than the reward.
        game.coins += std::clamp(*coins - game.coins, 0.0, kAdRewardCoins);
        return statsReply(game);
    }
    return Reply::badRequest("Nothing to update.");
}

Reply TownRules::shop(PlayerGame& game, const RequestBody& body)
{
    const std::optional<std::string> itemId = body.text("itemId");
    const std::optional<long long> quantity = body.whole("quantity", 1, kMostInOneTrade);
    const std::optional<long long> operation = body.whole("operationType", kBuy, kSell);
    const Catalogue::Item* item = itemId ? Catalogue::itemById(*itemId) : nullptr;
    if (!item || !quantity || !operation)
        return Reply::badRequest("A trade needs an item, a quantity and whether it is bought or sold.");
    const double units = static_cast<double>(*quantity);
    // Both branches finish their checks before touching a balance, so a refused trade costs
    // nothing.
    if (*operation == kBuy) {
        if (item->storePrice <= 0)
            return Reply::refused("That is not for sale.");
        const double cost = item->storePrice * units;
        if (game.coins < cost)
            return Reply::refused("Not enough coins.");
        // Only props take up room in the backpack. The quantity is added in pieces, not in hits.
        if (item->kind == Kind::Prop && game.carried() + *quantity > game.capacity())
            return Reply::refused("Your backpack is full.");
        game.coins -= cost;
        // Glinters are sold in packs: a pack of 10 bought 3 times adds 30.
        if (item->kind == Kind::Glinters)
            game.glinters += item->quantity * units;
        else
            heldCount(game, *item) += static_cast<int>(*quantity) * unitsPerTrade(*item);
    } else {
        if (item->sellingPrice <= 0)
            return Reply::refused("The shop does not buy that.");
        if (item->kind == Kind::Glinters) {
            if (game.glinters < item->quantity * units)
                return Reply::refused("Not enough glinters.");
            game.glinters -= item->quantity * units;
        } else {
            int& held = heldCount(game, *item);
            const int sold = static_cast<int>(*quantity) * unitsPerTrade(*item);
            // The backpack in use is not for sale while it is the only one.
            const int keep = item->name == game.backpackInUse ? 1 : 0;
            // With two of the backpack in use, selling one passes (2 - 1 is not below 1) and
            // selling two is refused (1 is below 2).
            if (held - keep < sold)
                return Reply::refused("You do not have that many.");
            held -= sold;
        }
        game.coins += item->sellingPrice * units;
    }
    picojson::object traded;
    traded["itemId"] = picojson::value(item->id);
    // For picks this count is in hits, as it is held, not in the pieces traded.
    traded["count"] = GameLists::number(item->kind == Kind::Glinters ? game.glinters : heldCount(game, *item));
    picojson::object reply = coinsAndGlinters(game);
    reply["item"] = picojson::value(traded);
    return Reply::ok(std::move(reply));
}

Reply TownRules::backpack(PlayerGame& game, const RequestBody& body)
{
    const picojson::value* list = body.member("bagPackItems");
    if (!list || !list->is<picojson::array>())
        return Reply::badRequest("The backpack's contents are a list.");
    // The entries are applied to a copy, so a bad entry late in the list leaves the real game as
    // it was.
    PlayerGame changed = game;
    for (const picojson::value& entry : list->get<picojson::array>()) {
        const std::optional<RequestBody> fields
            = entry.is<picojson::object>() ? RequestBody::parse(entry.serialize()) : std::nullopt;
        const Catalogue::Item* item = fields ? Catalogue::itemById(fields->text("propId").value_or("")) : nullptr;
        // A missing or unusable count becomes -1, which the test below rejects together with
        // unknown items.
        const long long count = fields ? fields->whole("count", 0, 1000000).value_or(-1) : -1;
        if (!item || item->kind != Kind::Prop || count < 0)
            return Reply::badRequest("Each entry is a prop and its count.");
        // Packing only moves props between backpack and home, so the sum stays the same. With 3
        // packed and 4 at home, a count of 5 leaves 2 at home. Props not listed stay where they
        // are.
        const int total = changed.count(changed.backpack, item->name) + changed.count(changed.storage, item->name);
        if (count > total)
            return Reply::refused("There are not that many in the caravan.");
        changed.backpack[item->name] = static_cast<int>(count);
        changed.storage[item->name] = total - static_cast<int>(count);
    }
    // Room is checked once, after all entries, so the order of a swap does not matter: a list may
    // pack one prop before it takes another out.
    if (changed.carried() > changed.capacity())
        return Reply::refused("The backpack cannot hold that much.");
    game = changed;
    picojson::object reply;
    reply["bagPackItems"] = GameLists::backpack(game);
    return Reply::ok("The backpack is packed.", std::move(reply));
}

Reply TownRules::miners(const PlayerGame& game)
{
    picojson::array list;
    for (const Miner& miner : kMiners) {
        picojson::object object;
        object["_id"] = picojson::value(miner.id);
        object["name"] = picojson::value(miner.name);
        object["price"] = GameLists::number(miner.price);
        object["hoursToUse"] = GameLists::number(miner.hours);
        object["blocksPerHour"] = GameLists::number(miner.blocksPerHour);
        list.emplace_back(object);
    }
    picojson::array hired;
    for (const PlayerGame::Hire& hire : game.hires) {
        picojson::object object;
        object["minerId"] = picojson::value(hire.minerId);
        hired.emplace_back(object);
    }
    picojson::object body;
    body["miners"] = picojson::value(list);
    body["hiredMiners"] = picojson::value(hired);
    return Reply::ok(std::move(body));
}

Reply TownRules::hiredMiners(const PlayerGame& game, std::int64_t nowMs)
{
    // The two times differ in unit: endTime is in seconds, serverTime in milliseconds.
    picojson::array hired;
    for (const PlayerGame::Hire& hire : game.hires) {
        picojson::object object;
        object["_id"] = picojson::value(hire.id);
        object["minerId"] = picojson::value(hire.minerId);
        object["endTime"] = GameLists::number(static_cast<double>(hire.endSeconds));
        hired.emplace_back(object);
    }
    picojson::object body;
    body["serverTime"] = GameLists::number(static_cast<double>(nowMs));
    body["hiredMiners"] = picojson::value(hired);
    return Reply::ok(std::move(body));
}

Reply TownRules::hire(PlayerGame& game, const RequestBody& body, std::int64_t nowMs)
{
    const std::optional<std::string> minerId = body.text("minerId");
    const Miner* miner = minerId ? minerById(*minerId) : nullptr;
    if (!miner)
        return Reply::badRequest("No such miner.");
    // One hire per miner at a time; the miner is free again once completeHire() has removed the
    // entry.
    if (std::any_of(game.hires.begin(), game.hires.end(),
                    [&](const PlayerGame::Hire& hire) { return hire.minerId == miner->id; }))
        return Reply::refused("That miner is working for you already.");
    if (game.coins < miner->price)
        return Reply::refused("Not enough coins.");
    game.coins -= miner->price;
    // The id comes from a running counter and not from the list's size, so ids are not reused
    // after a hire is removed. TILDA hired at 1000000 ms ends at 1000 + 4 * 60 = second 1240.
    game.hires.push_back({ "hire-" + std::to_string(++game.hiresMade), miner->id,
                           nowMs / 1000 + miner->hours * kSecondsPerHireHour });
    return Reply::ok(coinsAndGlinters(game));
}

Reply TownRules::completeHire(PlayerGame& game, const RequestBody& body, std::int64_t nowMs)
{
    const std::optional<std::string> hireId = body.text("hiredMinerId");
    if (!hireId)
        return Reply::badRequest("Which hire has ended?");
    const auto hire = std::find_if(game.hires.begin(), game.hires.end(),
                                   [&](const PlayerGame::Hire& each) { return each.id == *hireId; });
    if (hire == game.hires.end())
        return Reply::refused("No such hire.");
    // Compared in whole seconds: a hire ending at second 1240 is refused at 1239999 ms and
    // accepted from 1240000 ms.
    if (hire->endSeconds > nowMs / 1000)
        return Reply::refused("That miner is still at work.");
    // The pay must be worked out before the erase, which invalidates the iterator. A hire whose
    // miner is no longer in the table pays nothing but is still removed.
    if (const Miner* miner = minerById(hire->minerId))
        game.coins += hireEarnings(*miner);
    game.hires.erase(hire);
    return Reply::ok(coinsAndGlinters(game));
}

Reply TownRules::treasureMap(PlayerGame& game)
{
    // All pieces are checked before any is taken, so a missing one does not cost the player the
    // others.
    for (const std::string& piece : Catalogue::mapPieces())
        if (game.count(game.finds, piece) < 1)
            return Reply::refused("The treasure map needs all five of its pieces.");
    for (const std::string& piece : Catalogue::mapPieces())
        --game.finds[piece];
    game.glinters += kTreasureGlinters;
    picojson::object body = coinsAndGlinters(game);
    // The amount in this text is written out and has to follow kTreasureGlinters.
    return Reply::ok("The treasure was found: 50 glinters.", std::move(body));
}

Reply TownRules::newGame(PlayerGame& game, std::uint32_t newSeed)
{
    // Only the three fields copied below survive; coins, items and hires are those of
    // PlayerGame::start().
    PlayerGame fresh = PlayerGame::start(newSeed);
    fresh.termsAccepted = game.termsAccepted;
    fresh.timeZone = game.timeZone;
    fresh.walletAddress = game.walletAddress;
    game = fresh;
    return Reply::ok("A new game.");
}

} // namespace standin
