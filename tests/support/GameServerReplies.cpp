/*
 * Builds JSON bodies from small string helpers and hands them to a ScriptedServer, either as fixed
 * replies or through responders that work out an answer for each request. Most routes get a fixed
 * body from one table. The mine's tiles, a dig and the SOS need responders, because their answers
 * depend on a running counter or on the request's body. Item ids come from TilesReplyBuilder in
 * every reply, so an id in the bag, the stats or a dig matches the one in the game data. Names,
 * ids and the token are pasted in without escaping, so they must hold no quote or backslash.
 */
#include "tests/support/GameServerReplies.h"

#include "tests/support/ScriptedServer.h"
#include "tests/support/TilesReplyBuilder.h"

#include <picojson.h>

#include <array>
#include <atomic>
#include <charconv>
#include <memory>
#include <optional>

namespace test {

namespace {

// A hire that ends this long after each hired-miners reply, so the town's countdown completes it.
constexpr const char* kServerTimeMs = "1700000000000";
// In seconds, while the server time above is in milliseconds: 1700000000000 ms is 1700000000 s,
// which leaves the hire 20 seconds.
constexpr const char* kHireEndSeconds = "1700000020";
// The bag's pick hits: ten picks of thirty, some fifty tiles.
constexpr int kPickHits = 300;

// One fixed reply. The method is part of the key, since a target such as /v1/user-stats answers
// GET and PUT differently. The body is an owned string because many are put together at run time.
struct Route {
    const char* method;
    const char* target;
    std::string body;
};

// One shop entry. `extra` lands just before the closing brace, so it must bring its own leading
// comma, as in ,"capacity":20 for the small backpack.
std::string item(const std::string& name, int buy, int sell, const char* extra = "")
{
    return R"({"name":")" + name + R"(","_id":")" + TilesReplyBuilder::propId(name) + R"(","store_price":)"
        + std::to_string(buy) + R"(,"selling_price":)" + std::to_string(sell) + extra + "}";
}

std::string catalogueEntry(const std::string& id, const std::string& name)
{
    return R"({"_id":")" + id + R"(","name":")" + name + R"("})";
}

// An id with an amount. The caller names the id's member, since the bag uses propId, the finds
// rewardId and the owned items itemId: count("propId", id, 4) gives {"propId":"<id>","count":4}.
std::string count(const char* key, const std::string& id, int value)
{
    return std::string(R"({")") + key + R"(":")" + id + R"(","count":)" + std::to_string(value) + "}";
}

// The game data: the shop's catalogue (prices, bags with their capacities, the
// glinter rate), the props and the tiles, terms accepted.
std::string gameData()
{
    std::string all = "[" + item("Food", 8, 1) + "," + item("Lantern", 20, 10) + "," + item("Iron_Pick_1", 20, 5)
        + "," + item("Ladder_1", 15, 5) + "," + item("Dynamite", 200, 100) + "," + item("Drinking_Water", 8, 6)
        + "," + item("Coal", 0, 10) + "," + item("Gold", 0, 50) + "," + item("Silver", 0, 30)
        + "," + item("Small_Backpack", 100, 50, R"(,"capacity":20)")
        + "," + item("Medium_Backpack", 150, 75, R"(,"capacity":40)")
        + "," + item("Glinters", 25, 20, R"(,"quantity":10)") + "," + item("Random NFT", 100, 0) + "]";
    // The text starts as "[", so a size above 1 means an entry is already there and a comma is
    // due. The closing bracket is added in the final return. The names repeat ones from the shop
    // list, and propId gives both entries the same id.
    std::string props = "[";
    for (const char* name : { "Food", "Lantern", "Iron_Pick_1", "Ladder_1", "Dynamite", "Drinking_Water" })
        props += (props.size() > 1 ? "," : "") + catalogueEntry(TilesReplyBuilder::propId(name), name);
    // The same seven names as in itemIdOf(): a find added there needs an entry here too, or a dig
    // would return an id the game data lacks.
    std::string tiles = "[";
    for (const char* name : { "Gold", "Silver", "Coal", "Water", "Rock", "Collapse", "TL_Map" })
        tiles += (tiles.size() > 1 ? "," : "") + catalogueEntry(TilesReplyBuilder::tileId(name), name);
    return R"({"statusCode":200,"data":{"allItems":)" + all + R"(,"props":)" + props + R"(],"tileItems":)" + tiles
        + R"(],"isTermsAccepted":true,"timeZone":"UTC","streakDay":2}})";
}

// The bag the player carries down: enough picks, ladders and light for a dive.
std::string bagPackItems(bool withLadders = true)
{
    // A prop that has run out stays in the list with a count of 0 instead of being left out, so
    // both versions of the bag have the same five entries.
    return "[" + count("propId", TilesReplyBuilder::propId("Iron_Pick_1"), kPickHits) + ","
        + count("propId", TilesReplyBuilder::propId("Ladder_1"), withLadders ? 4 : 0) + ","
        + count("propId", TilesReplyBuilder::propId("Dynamite"), 0) + ","
        + count("propId", TilesReplyBuilder::propId("Lantern"), 2) + ","
        + count("propId", TilesReplyBuilder::propId("Food"), 3) + "]";
}

// The player's stats: money to spend, the job board open, full bars, the bag above.
std::string userStats()
{
    // The 2500 mined tiles are also where tileMine() starts counting, so the first dig carries on
    // from this figure with 2501. The bag in use, the small backpack, is among the owned items and
    // has its capacity in the game data.
    return R"({"statusCode":200,"stats":{"coins":5000,"glinters":40,"totalMinedTilesCount":2500,)"
           R"("totalDirtMinedCount":2000,"totalRockMinedCount":100,"progressBar":{"health":100,"water":100},)"
           R"("bagPackItems":)" + bagPackItems() + R"(,"rewards":[)"
        + count("rewardId", TilesReplyBuilder::tileId("Gold"), 2) + "," + count("rewardId", TilesReplyBuilder::tileId("Coal"), 5)
        + R"(],"totalItems":[)" + count("itemId", TilesReplyBuilder::propId("Small_Backpack"), 1) + ","
        + count("itemId", TilesReplyBuilder::propId("Medium_Backpack"), 1) + ","
        + count("itemId", TilesReplyBuilder::propId("Food"), 6) + R"(],"referralCode":"DIG-42",)"
           R"("bagPackId":")" + TilesReplyBuilder::propId("Small_Backpack") + R"("}})";
}

// Miner g-1 is marked as hired here and is also the one hiredMiners() reports, so the two replies
// agree. Prices and rates include fractions as well as whole numbers.
std::string miners()
{
    return R"({"statusCode":200,"miners":[)"
           R"({"name":"GORVIN","_id":"g-1","price":1999.9,"hoursToUse":12,"blocksPerHour":20.5},)"
           R"({"name":"pellam","_id":"p-1","price":3000,"hoursToUse":8,"blocksPerHour":17.5}],)"
           R"("hiredMiners":[{"minerId":"g-1"}]})";
}

// Both times are constants, so each reply leaves the same 20 seconds, whatever the machine's clock
// says.
std::string hiredMiners()
{
    return std::string(R"({"statusCode":200,"serverTime":)") + kServerTimeMs
        + R"(,"hiredMiners":[{"_id":"h-1","minerId":"g-1","endTime":)" + kHireEndSeconds + "}]}";
}

// The mine with the bag the player carries down and his bars.
std::string tiles(const std::vector<std::string>& map, bool withLadders)
{
    picojson::object reply = TilesReplyBuilder(map).object();
    // Parsed into a value first, because the builder's reply is a picojson object: put in as a
    // string, the bag would be serialised as quoted text and not as an array.
    picojson::value bag;
    picojson::parse(bag, bagPackItems(withLadders));
    reply["bagPackItems"] = bag;
    picojson::value bars;
    picojson::parse(bars, R"({"health":100,"water":100})");
    reply["progressBar"] = bars;
    return picojson::value(reply).serialize();
}

// A bare member without outer braces or commas, to be placed inside an object the caller writes:
// progress(100, 90) gives "progressBar":{"health":100,"water":90}.
std::string progress(int health, int water)
{
    return R"("progressBar":{"health":)" + std::to_string(health) + R"(,"water":)" + std::to_string(water) + "}";
}

// The token appears in the login and register replies only. Bodies are built when this is called
// and stay the same afterwards, so a purchase or a hire changes no later stats reply.
std::vector<Route> routes(const std::string& token)
{
    const std::string coins = R"({"statusCode":200,"coins":4800,"glinters":38})";
    const std::string done = R"({"statusCode":200,"msg":"Done"})";
    return {
        { "POST", "/v1/user/login",
          R"({"statusCode":200,"msg":"Logged in successfully.","user":{"token":")" + token
              + R"(","userName":"digger","referralCode":"DIG-42"}})" },
        { "POST", "/v1/user/register",
          R"({"statusCode":200,"msg":"Registered.","user":{"token":")" + token + R"(","userName":"digger"}})" },
        { "POST", "/v1/user/forgot-password", R"({"statusCode":200,"msg":"A code is on its way."})" },
        { "POST", "/v1/user/reset-password", R"({"statusCode":200,"msg":"Password changed."})" },
        { "GET", "/v1/game-data", gameData() },
        { "GET", "/v1/user-stats", userStats() },
        { "PUT", "/v1/user-stats", R"({"statusCode":200,"stats":{"coins":4800,)" + progress(100, 100) + "}}" },
        { "PUT", "/v1/tile-props",
          R"({"statusCode":200,"stats":{)" + progress(100, 90) + R"(},"bagPackItems":)" + bagPackItems() + "}" },
        { "GET", "/v1/miners", miners() },
        { "GET", "/v2/hiredMiners", hiredMiners() },
        { "POST", "/v1/hire-miner", coins },
        { "POST", "/v1/user/completehiredMinor", R"({"statusCode":200,"coins":5200,"glinters":41})" },
        { "POST", "/v1/proper-exit", R"({"statusCode":200})" },
        { "POST", "/v1/die-user", R"({"statusCode":200})" },
        { "POST", "/v1/collect-bag",
          R"({"statusCode":200,"rewards":[)" + count("rewardId", TilesReplyBuilder::tileId("Gold"), 4)
              + R"(],"stats":{"coins":4800}})" },
        { "POST", "/v1/last-tile-prop-recovery", done },
        { "POST", "/v2/new_mine", done },
        { "POST", "/v1/shop",
          R"({"statusCode":200,"item":{"itemId":")" + TilesReplyBuilder::propId("Lantern")
              + R"(","count":3},"coins":4980,"glinters":40})" },
        { "PUT", "/v1/bagpack-item", done },
        { "GET", "/v1/leaderboard",
          R"({"statusCode":200,"currentUserRankData":{"rank":3,"name":"digger","email":"digger@mine.example"},)"
          R"("rankingLst":[{"name":"Ada","email":"ada@mine.example","rank":1},)"
          R"({"name":"Bo","email":"bo@mine.example","rank":2}]})" },
        { "POST", "/v1/customer-support", R"({"statusCode":200,"msg":"Thank you, we will write back."})" },
        { "PUT", "/v1/user", R"({"statusCode":200,"user":{"userName":"digger","timeZone":"UTC"}})" },
        { "POST", "/v1/withdraw-request", R"({"statusCode":200,"msg":"Withdrawal requested.","glinters":30})" },
        { "POST", "/v1/map-withdraw-request", done },
        { "POST", "/v1/reset-session", done },
        { "POST", "/v2/tile-redistribution", done },
    };
}

// A member of the request's JSON body; null when there is none.
picojson::value member(const std::string& body, const char* key)
{
    picojson::value value;
    // parse() returns its error text, empty on success. The object check must come before get(),
    // which requires an object; a key that is missing then yields null as well.
    if (!picojson::parse(value, body).empty() || !value.is<picojson::object>())
        return {};
    return value.get(key);
}

// The "index" of a tile-mine request (sent as a string), when it is a tile of the grid.
std::optional<int> requestedIndex(const std::string& body)
{
    const picojson::value index = member(body, "index");
    // Also catches a missing member or an unreadable body, since member() returns null for those.
    if (!index.is<std::string>())
        return std::nullopt;
    const std::string& text = index.get<std::string>();
    int parsed = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // from_chars stops at the first character that is no digit, so the end must be checked too:
    // "17a" parses as 17 but stops before the "a" and is refused. Empty text gives an error, and
    // "-1" parses but fails the range check.
    if (error != std::errc() || end != text.data() + text.size() || parsed < 0 || parsed >= TilesReplyBuilder::kTileCount)
        return std::nullopt;
    return parsed;
}

// What the map holds at a grid index ('#' beyond it).
char mapAt(const std::vector<std::string>& map, int index)
{
    // Searches by asking the builder for each character's index, so the grid's numbering is
    // defined in one place. Lines may differ in length, as each is walked to its own end.
    for (int line = 0; line < static_cast<int>(map.size()); ++line)
        for (int column = 0; column < static_cast<int>(map[line].size()); ++column)
            if (TilesReplyBuilder::indexAt(line, column) == index)
                return map[line][column];
    // itemIdOf() has no item for '#', so a tile outside the map digs as plain dirt.
    return '#';
}

// The item id the server keeps for a map character ("" for plain dirt).
std::string itemIdOf(char tile)
{
    static constexpr std::pair<char, const char*> kItems[] {
        { 'G', "Gold" }, { 'S', "Silver" }, { 'C', "Coal" }, { 'W', "Water" },
        { 'R', "Rock" }, { 'X', "Collapse" }, { 'M', "TL_Map" },
    };
    // Characters outside the table, such as 'H', 'B' and '.', fall through to the empty id, which
    // makes tileMine() leave out the find.
    for (const auto& [character, name] : kItems)
        if (character == tile)
            return TilesReplyBuilder::tileId(name);
    return "";
}

// The dug tile comes back dug, with its find and the player's growing count.
ScriptedServer::Responder tileMine(const std::vector<std::string>& map)
{
    // An atomic cannot be copied, so it sits behind a shared pointer: the lambda stays copyable
    // and its copies raise one total. The map is captured by value, so it outlives the caller's
    // argument.
    auto mined = std::make_shared<std::atomic<int>>(2500);
    return [mined, map](const RecordedRequest& request) {
        const std::optional<int> index = requestedIndex(request.body);
        // Refused before the counter is touched, so a bad index does not raise the mined total.
        if (!index)
            return ScriptedReply::json(R"({"statusCode":601,"msg":"No such tile."})");
        const std::string itemId = itemIdOf(mapAt(map, *index));
        // The object is left open for the optional itemId and closed when the reply is put
        // together.
        std::string tile = R"({"status":"mined","index":)" + std::to_string(*index);
        if (!itemId.empty())
            tile += R"(,"itemId":")" + itemId + "\"";
        // Incremented before it is written. Dug tiles are not remembered, so digging the same
        // index again counts again and returns the same find.
        std::string reply = R"({"statusCode":200,"updatedTiles":[)" + tile + R"(}],"totalMinedTilesCount":)"
            + std::to_string(++*mined) + "," + progress(95, 90);
        // The same test as for the tile's itemId, so plain dirt has neither an id nor rewards.
        if (!itemId.empty())
            reply += R"(,"rewards":[)" + count("rewardId", itemId, 3) + "]";
        return ScriptedReply::json(reply + "}");
    };
}

// Every other dive goes down without ladders or dynamite, so the SOS is offered.
ScriptedServer::Responder tilesReply(const std::vector<std::string>& map)
{
    // Counts the tiles requests answered here, starting afresh with each install.
    auto dives = std::make_shared<std::atomic<int>>(0);
    // Both bodies are built once, up front, and are only read afterwards.
    const auto replies
        = std::make_shared<const std::array<std::string, 2>>(std::array { tiles(map, true), tiles(map, false) });
    return [dives, replies](const RecordedRequest&) {
        // fetch_add returns the value before the increment, so the first request takes entry 0,
        // with ladders, the second entry 1, without, and the third entry 0 again.
        return ScriptedReply::json((*replies)[static_cast<std::size_t>(dives->fetch_add(1) % 2)]);
    };
}

// The SOS does what it was asked: an evacuation or the hospital.
ScriptedServer::Responder sosReply()
{
    return [](const RecordedRequest& request) {
        const picojson::value operation = member(request.body, "operationType");
        // Only a JSON number is accepted; the string "2" gets the 601 answer. A whole number is
        // written back without decimals, so 2 returns as 2.
        if (!operation.is<double>())
            return ScriptedReply::json(R"({"statusCode":601,"msg":"Unknown operation."})");
        return ScriptedReply::json(R"({"statusCode":200,"operationType":)" + operation.serialize()
                                   + R"(,"stats":{"coins":4600}})");
    };
}

} // namespace

// Built on the first call and kept for the rest of the program, so the reference stays valid. Each
// character that itemIdOf() knows appears once, so every kind of find can be dug on this map.
const std::vector<std::string>& GameServerReplies::mineMap()
{
    static const std::vector<std::string> kMap {
        ".",
        "HGSWC#R",
        "#XB#M",
        "##",
    };
    return kMap;
}

// The three responder targets are absent from the table of fixed replies, so neither group
// replaces the other. The same map goes to the tiles reply and to the digs: with different maps, a
// dug tile would not match what was drawn.
void GameServerReplies::install(ScriptedServer& server, const std::string& token, const std::vector<std::string>& mine)
{
    for (const Route& route : routes(token))
        server.setStandingReply(route.method, route.target, ScriptedReply::json(route.body));
    server.setResponder("GET", "/v1/tiles", tilesReply(mine));
    server.setResponder("POST", "/v1/tile-mine", tileMine(mine));
    server.setResponder("POST", "/v1/sos-button", sosReply());
}

} // namespace test
