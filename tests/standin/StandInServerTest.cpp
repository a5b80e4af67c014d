/*
 * These tests start a StandInServer inside the test process and speak to it over real HTTP on the
 * loopback interface, then compare the status and JSON that come back. The fixture owns what
 * outlives one server: the temporary folder with the database, the clock and the captured console
 * text. Calling start() again therefore acts as a restart on the same data. A test first gets a
 * token by signing up or signing in, then passes it with its later requests. Steps within a test
 * build on each other, since digs, trades and hires change the account stored on the server.
 */
#include "standin/Mine.h"
#include "standin/StandInServer.h"

#include "tests/support/DummyApiKey.h"
#include "tests/support/TemporaryFolder.h"

#include <httplib.h>
#include <picojson.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <memory>
#include <set>

namespace {

using standin::Mine;
using standin::StandInServer;

// One reply, with the HTTP status kept apart from the JSON. http stays 0 when no reply arrived at
// all, which matches no status the tests expect.
struct Answer {
    int http { 0 };
    picojson::value body;

    // The code inside the JSON body, not the HTTP status. A key that is absent reads as a null
    // value in picojson, so a missing or non-numeric code gives 0 and fails a comparison with 200,
    // 400 or 601.
    int statusCode() const { return body.get("statusCode").is<double>() ? static_cast<int>(body.get("statusCode").get<double>()) : 0; }
    std::string message() const { return body.get("msg").is<std::string>() ? body.get("msg").get<std::string>() : ""; }
};

// A stand-in on a temporary folder with a clock the test moves, and a client
// that speaks to it as the game does.
class StandInServerTest : public ::testing::Test {
protected:
    StandInServerTest() { start(); }

    // Also called in the middle of a test to restart the server. The settings name the same folder
    // each time, so the new server finds the database the last one left.
    void start()
    {
        // The old server has to be gone before the new one opens the same folder. With the
        // assignment below alone, the new one would be constructed while the old one was still
        // running.
        server.reset();
        StandInServer::Settings settings;
        settings.folder = folder.file("stand-in/server");
        settings.apiKey = test::kDummyApiKey;
        settings.testRoutes = true;
        // Requests block the test's thread until the reply comes, so the server answers on another
        // one. The clock is atomic because both threads use it.
        settings.clock = [this] { return nowMs.load(); };
        // May be called from the server's thread while the test reads the text, so the append
        // takes the same mutex as consoleText().
        settings.console = [this](const std::string& line) {
            std::lock_guard lock(consoleMutex);
            console += line + "\n";
        };
        server = std::make_unique<StandInServer>(settings);
    }

    // Sends one request and waits for the reply. An empty token or key leaves its header out
    // altogether, which is how the cases without a key or token are made. The key defaults to the
    // right one, so most calls name just what they test.
    Answer call(const std::string& method, const std::string& target, const std::string& body = "",
                const std::string& token = "", const std::string& key = test::kDummyApiKey)
    {
        // The port is asked for on each call, so a server made by a later start() is reached even
        // if it listens on a different port.
        httplib::Client client("127.0.0.1", server->port());
        httplib::Headers headers;
        if (!key.empty())
            headers.emplace("apiKey", key);
        if (!token.empty())
            headers.emplace("authorization", token);
        // Methods other than GET and PUT go out as POST, and a GET drops the body.
        httplib::Result result = method == "GET" ? client.Get(target, headers)
            : method == "PUT"                    ? client.Put(target, headers, body, "application/json")
                                                 : client.Post(target, headers, body, "application/json");
        Answer answer;
        // A failed connection gives back the empty answer, because result holds no response to
        // read from.
        if (!result)
            return answer;
        answer.http = result->status;
        picojson::parse(answer.body, result->body);
        return answer;
    }

    // Fetches the pending sign-up code through the server's test route. The address goes into the
    // query unescaped, so it must hold no characters that need encoding there. An empty string
    // means that no code was told.
    std::string codeFor(const std::string& email)
    {
        const Answer answer = call("GET", "/test/one-time-code?email=" + email);
        return answer.body.get("code").is<std::string>() ? answer.body.get("code").get<std::string>() : "";
    }

    // Signed up through both steps; the token.
    std::string signUp(const std::string& email, const std::string& password = "secret1")
    {
        // The first step must finish before the second body is built, because codeFor() inside
        // that body asks for the code this step creates. EXPECT is used since the ASSERT macros
        // return without a value and cannot stand in a function that returns a string.
        EXPECT_EQ(call("POST", "/v1/user/register", R"({"email":")" + email + R"(","userName":"ann"})").statusCode(), 200);
        const Answer answer = call("POST", "/v1/user/register",
                                   R"({"email":")" + email + R"(","token":")" + codeFor(email) + R"(", "password":")" + password + R"(" })");
        EXPECT_EQ(answer.message(), "Email verified successfully");
        return answer.body.get("user").get("token").is<std::string>() ? answer.body.get("user").get("token").get<std::string>() : "";
    }

    // Returns a copy made under the lock, so the caller can search it while the server goes on
    // printing.
    std::string consoleText()
    {
        std::lock_guard lock(consoleMutex);
        return console;
    }

    // Gives -1 for a missing or non-numeric key, so that a real 0, such as the health after a
    // death, can be told from no value.
    static double number(const picojson::value& value, const char* key)
    {
        return value.get(key).is<double>() ? value.get(key).get<double>() : -1;
    }
    // The count of the entry with that id in a list of {idKey, "count"}.
    static double countOf(const picojson::value& list, const char* idKey, const std::string& id)
    {
        // A missing list gives -1, while a list without the id gives 0: not told and none held are
        // different results.
        if (!list.is<picojson::array>())
            return -1;
        for (const picojson::value& entry : list.get<picojson::array>())
            if (entry.get(idKey).is<std::string>() && entry.get(idKey).get<std::string>() == id)
                return number(entry, "count");
        return 0;
    }

    test::TemporaryFolder folder;
    // Milliseconds, and a whole number of seconds, so dividing by 1000 for a hire's end time loses
    // nothing.
    std::atomic<std::int64_t> nowMs { 1'800'000'000'000 };
    std::mutex consoleMutex;
    std::string console;
    // Declared last so that it is destroyed first. Its callbacks use the clock, the mutex and the
    // console text, and its database lies in the folder, so all of these must outlive it.
    std::unique_ptr<StandInServer> server;
};

TEST_F(StandInServerTest, RefusesAWrongKeyOrTokenWith401AndAMalformedBodyWith400)
{
    const std::string token = signUp("ann@mail.example");
    struct Case {
        const char* name;
        std::string method, target, body, token, key;
        int http;
        int statusCode;
    };
    // Each refused row spoils one thing. The altered key keeps its length, and the unknown token
    // is the real one with a character added, so a check of the length or of a prefix alone would
    // show up. The row with text after the object catches a parser that stops at the closing
    // brace. The last row repeats a refused request with the right key and token, which shows that
    // the headers caused the refusal.
    const Case cases[] {
        { "no key", "POST", "/v1/user/login", R"({"email":"a@b.example","password":"secret1"})", "", "", 401, 401 },
        { "another key", "GET", "/v1/user-stats", "", token, std::string(test::kDummyApiKey).replace(0, 1, "Z"), 401, 401 },
        { "no token", "GET", "/v1/user-stats", "", "", test::kDummyApiKey, 401, 401 },
        { "unknown token", "GET", "/v1/tiles", "", token + "0", test::kDummyApiKey, 401, 401 },
        { "not JSON", "POST", "/v1/shop", "{\"itemId\":", token, test::kDummyApiKey, 400, 400 },
        { "not an object", "PUT", "/v1/tile-props", "[1,2]", token, test::kDummyApiKey, 400, 400 },
        { "text after the object", "POST", "/v1/tile-mine", R"({"index":"1565"} x)", token, test::kDummyApiKey, 400, 400 },
        { "a key of the wrong type", "POST", "/v1/tile-mine", R"({"index":[1],"userPosition":"1564","withDynamite":"false"})",
          token, test::kDummyApiKey, 400, 400 },
        { "no such route", "GET", "/v1/nothing", "", token, test::kDummyApiKey, 404, 404 },
        { "the right key and token", "GET", "/v1/user-stats", "", token, test::kDummyApiKey, 200, 200 },
    };
    for (const Case& c : cases) {
        const Answer answer = call(c.method, c.target, c.body, c.token, c.key);
        EXPECT_EQ(answer.http, c.http) << c.name;
        EXPECT_EQ(answer.statusCode(), c.statusCode) << c.name;
    }
}

TEST_F(StandInServerTest, SignUpTakesTheOneTimeCodeItPrintedOnceAndOnlyThatCode)
{
    // Registers with capitals in the address, while the code is asked for and used in lower case
    // below, so both spellings must lead to the same sign-up.
    const Answer first = call("POST", "/v1/user/register", R"({"email":"Ann@Mail.example","userName":"ann"})");
    EXPECT_EQ(first.statusCode(), 200);
    EXPECT_NE(first.message(), "Email verified successfully") << "the first step only sends the code";
    const std::string code = codeFor("ann@mail.example");
    ASSERT_EQ(code.size(), 6u);
    EXPECT_NE(consoleText().find(code), std::string::npos) << "the code is printed on the stand-in's console";

    // Picks a code that is sure to differ from the real one, even if that happens to be all zeros.
    const std::string wrong = code == "000000" ? "111111" : "000000";
    // The %s is a plain marker that codeStep swaps for the typed code with a string replace; no
    // printf formatting takes place.
    const std::string step = R"({"email":"ann@mail.example","token":"%s", "password":"secret1" })";
    auto codeStep = [&](const std::string& typed) {
        std::string body = step;
        body.replace(body.find("%s"), 2, typed);
        return call("POST", "/v1/user/register", body);
    };
    // The wrong code goes first on purpose: the right one must still work after a failed try.
    EXPECT_EQ(codeStep(wrong).statusCode(), 601);
    const Answer signedUp = codeStep(code);
    EXPECT_EQ(signedUp.message(), "Email verified successfully");
    const std::string token = signedUp.body.get("user").get("token").to_str();
    EXPECT_GE(token.size(), 11u);
    EXPECT_EQ(codeStep(code).statusCode(), 601) << "a code is used once";
    EXPECT_EQ(call("GET", "/v1/user-stats", "", token).statusCode(), 200);
    EXPECT_EQ(call("POST", "/v1/user/login", R"({"email":"ann@mail.example","password":"secret1"})").message(),
              "Logged in successfully.");
    EXPECT_EQ(call("POST", "/v1/user/login", R"({"email":"ann@mail.example","password":"secret2"})").statusCode(), 601);
}

TEST_F(StandInServerTest, AnUnseenAddressGetsAnAccountAtItsFirstSignInAndKeepsItsGameAcrossRestarts)
{
    // An address that would end an SQL text written into the statement.
    const std::string login = R"({"email":"o'brien\");DROP--@mail.example","password":"secret1"})";
    // No sign-up comes before this login, so the account has to come from the login itself.
    const Answer first = call("POST", "/v1/user/login", login);
    ASSERT_EQ(first.message(), "Logged in successfully.") << first.body.serialize();
    EXPECT_NE(consoleText().find("one was made at its first sign-in"), std::string::npos);
    const std::string token = first.body.get("user").get("token").to_str();
    // Leaves a mark in the game before the restart: this one dig is the count of 1 checked in the
    // stats at the end.
    ASSERT_EQ(call("POST", "/v1/tile-mine", R"({"index":"1565","userPosition":"1564","withDynamite":"false"})", token).statusCode(), 200);

    start();
    // Has to come before the next login, because that login ends this token and the check would
    // then fail for another reason.
    EXPECT_EQ(call("GET", "/v1/user-stats", "", token).statusCode(), 200) << "the sign-in outlives a restart";
    const Answer again = call("POST", "/v1/user/login", login);
    EXPECT_EQ(again.message(), "Logged in successfully.") << "the same account, its password checked";
    const std::string newToken = again.body.get("user").get("token").to_str();
    EXPECT_EQ(call("GET", "/v1/user-stats", "", token).statusCode(), 401) << "a new sign-in ends the old one";
    const Answer stats = call("GET", "/v1/user-stats", "", newToken);
    EXPECT_EQ(number(stats.body.get("stats"), "totalMinedTilesCount"), 1);

    // Neither the password nor the token is kept in the clear.
    const std::string database = test::readFileBytes(StandInServer::databasePath(folder.file("stand-in/server")))
        + test::readFileBytes(StandInServer::databasePath(folder.file("stand-in/server")) + "-wal");
    // The file ending in -wal was read as well, since SQLite can hold recent writes in its
    // write-ahead log before they reach the main file. Looking in the main file alone could miss a
    // secret written a moment ago.
    EXPECT_EQ(database.find("secret1"), std::string::npos);
    EXPECT_EQ(database.find(newToken), std::string::npos);
}

TEST_F(StandInServerTest, MakesItsFoldersAndItsDatabaseForThePlayerAlone)
{
    // Both levels are checked because the server is given a nested path and makes the parent
    // folder too.
    for (const char* path : { "stand-in", "stand-in/server" }) {
        struct stat status {};
        ASSERT_EQ(::stat(folder.file(path).c_str(), &status), 0) << path;
        // The mask drops the file type bits from st_mode. 0700 leaves the owner full access and
        // gives group and others none.
        EXPECT_EQ(status.st_mode & 0777, 0700u) << path;
    }
    struct stat status {};
    ASSERT_EQ(::stat(StandInServer::databasePath(folder.file("stand-in/server")).c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_NE(consoleText().find("not the game's server"), std::string::npos);
}

TEST_F(StandInServerTest, TheMineHoldsEveryKindOfTileAndADigBringsWhatTheTileHeld)
{
    const std::string token = signUp("ann@mail.example");
    const Answer tiles = call("GET", "/v1/tiles", "", token);
    ASSERT_EQ(tiles.statusCode(), 200);
    const picojson::array& items = tiles.body.get("items").get<picojson::array>();
    // The list holds one entry for each tile, and the last check of this test relies on a tile's
    // index being its place in the list.
    ASSERT_EQ(items.size(), static_cast<std::size_t>(Mine::kTileCount));
    std::set<std::string> kinds;
    for (const picojson::value& item : items) {
        // A tile without an itemId counts as dirt. A prop is added beside the tile's own kind, so
        // one tile can supply two of the kinds looked for below.
        kinds.insert(item.get("itemId").is<std::string>() ? item.get("itemId").get<std::string>() : "dirt");
        if (item.get("propId").is<std::string>())
            kinds.insert(item.get("propId").get<std::string>());
    }
    for (const char* kind : { "dirt", "tile-rock", "tile-gold", "tile-silver", "tile-coal", "tile-water", "tile-collapse",
                              "tile-map-tl", "prop-lantern", "prop-ladder" })
        EXPECT_TRUE(kinds.count(kind)) << kind;
    EXPECT_FALSE(tiles.body.get("bags").get<picojson::array>().empty());

    struct Case {
        const char* name;
        int index, position;
        const char* dynamite;
        int statusCode;
    };
    // The start is 1564 with gold at 1565; rock must be blown up.
    const Case cases[] {
        { "out of reach", 1566, 1564, "false", 601 },
        { "the gold beside the start", 1565, 1564, "false", 200 },
        { "the same tile again", 1565, 1564, "false", 601 },
        { "above the mine", Mine::kEntranceIndex + 1, Mine::kEntranceIndex, "false", 601 },
    };
    // The rows run in order against one mine: the third is refused because the second has already
    // dug that tile.
    for (const Case& c : cases) {
        // Index, position and the dynamite flag are all sent as JSON strings, even though two are
        // numbers and one is a truth value.
        const Answer dug = call("POST", "/v1/tile-mine",
                                R"({"index":")" + std::to_string(c.index) + R"(","userPosition":")" + std::to_string(c.position)
                                    + R"(","withDynamite":")" + c.dynamite + R"("})", token);
        EXPECT_EQ(dug.statusCode(), c.statusCode) << c.name << ": " << dug.message();
        // A refused dig has no updated tiles or rewards to look at.
        if (c.statusCode != 200)
            continue;
        const picojson::value& tile = dug.body.get("updatedTiles").get<picojson::array>().at(0);
        EXPECT_EQ(tile.get("status").to_str(), "mined");
        EXPECT_EQ(tile.get("itemId").to_str(), "tile-gold");
        EXPECT_EQ(countOf(dug.body.get("rewards"), "rewardId", "tile-gold"), 1);
        // 180 before the dig and 174 after it. The refused dig in the first row must not have worn
        // the pick, or the count would be lower.
        EXPECT_EQ(countOf(dug.body.get("bagPackItems"), "propId", "prop-iron-pick"), 6 * 30 - 6) << "a dig wears six hits";
    }
    const Answer after = call("GET", "/v1/tiles", "", token);
    // Asks for the tiles afresh, so this reads the stored mine and not the reply to the dig.
    EXPECT_EQ(after.body.get("items").get<picojson::array>().at(1565).get("status").to_str(), "mined") << "the dig is kept";
}

TEST_F(StandInServerTest, RockNeedsDynamiteAndABagIsPickedUpOnce)
{
    const std::string token = signUp("ann@mail.example");
    const picojson::array items = call("GET", "/v1/tiles", "", token).body.get("items").get<picojson::array>();
    // A rock tile with a solid neighbour above it, for a miner standing there.
    int rock = -1;
    // Stops at the first rock found. Adding kColumns gives the tile one row up, where the miner
    // will stand, and the bound keeps that place below the entrance index.
    for (int at = 0; at + Mine::kColumns < Mine::kEntranceIndex && rock < 0; ++at)
        if (items[static_cast<std::size_t>(at)].get("itemId").to_str() == "tile-rock")
            rock = at;
    ASSERT_GE(rock, 0);
    // Left open after the withDynamite key so that each call can finish it with false or true. The
    // refusal without dynamite comes first, while the rock is still there.
    const std::string body = R"({"index":")" + std::to_string(rock) + R"(","userPosition":")" + std::to_string(rock + Mine::kColumns)
        + R"(","withDynamite":")";
    EXPECT_EQ(call("POST", "/v1/tile-mine", body + R"(false"})", token).statusCode(), 601);
    EXPECT_EQ(call("POST", "/v1/tile-mine", body + R"(true"})", token).statusCode(), 200);
    EXPECT_EQ(call("POST", "/v1/tile-mine", body + R"(true"})", token).statusCode(), 601) << "dug already";

    const picojson::value bag = call("GET", "/v1/tiles", "", token).body.get("bags").get<picojson::array>().at(0);
    // Unlike the dig, a bag's index goes out as a bare number.
    const std::string pickUp = R"({"index":)" + bag.get("index").to_str() + "}";
    const Answer collected = call("POST", "/v1/collect-bag", pickUp, token);
    EXPECT_EQ(collected.statusCode(), 200);
    EXPECT_GT(countOf(collected.body.get("rewards"), "rewardId", "tile-coal"), 0);
    EXPECT_EQ(call("POST", "/v1/collect-bag", pickUp, token).statusCode(), 601);
}

TEST_F(StandInServerTest, TradesAndTheBackpackKeepToCoinsAndCapacity)
{
    const std::string token = signUp("ann@mail.example");
    struct Case {
        const char* name;
        const char* route;
        const char* method;
        std::string body;
        int statusCode;
        double coins; // after, -1 when not told
    };
    // The rows share one account, so their order matters. From 500 coins the lantern leaves 480,
    // and selling it back for 10 gives 490. That 490 also shows that the two refused purchases in
    // between took no coins.
    const Case cases[] {
        { "a lantern bought", "/v1/shop", "POST", R"({"itemId":"prop-lantern","quantity":"1", "operationType":"1" })", 200, 480 },
        { "more than the coins buy", "/v1/shop", "POST", R"({"itemId":"prop-dynamite","quantity":"3", "operationType":"1" })", 601, -1 },
        { "more than the backpack holds", "/v1/shop", "POST", R"({"itemId":"prop-food","quantity":"5", "operationType":"1" })", 601, -1 },
        { "a lantern sold back", "/v1/shop", "POST", R"({"itemId":"prop-lantern","quantity":"1", "operationType":"2" })", 200, 490 },
        { "the only backpack sold", "/v1/shop", "POST", R"({"itemId":"bag-small","quantity":"1", "operationType":"2" })", 601, -1 },
        { "no quantity", "/v1/shop", "POST", R"({"itemId":"prop-lantern","quantity":"0", "operationType":"1" })", 400, -1 },
        { "the caravan's food beyond the capacity", "/v1/bagpack-item", "PUT", R"({"bagPackItems":[{"propId":"prop-food", "count":5}] })", 601, -1 },
        { "one more food", "/v1/bagpack-item", "PUT", R"({"bagPackItems":[{"propId":"prop-food", "count":4}] })", 200, -1 },
        { "more than there is", "/v1/bagpack-item", "PUT", R"({"bagPackItems":[{"propId":"prop-food", "count":9}] })", 601, -1 },
    };
    for (const Case& c : cases) {
        const Answer answer = call(c.method, c.route, c.body, token);
        EXPECT_EQ(answer.statusCode(), c.statusCode) << c.name << ": " << answer.message();
        // Rows with -1 leave the coins unchecked.
        if (c.coins >= 0) {
            EXPECT_EQ(number(answer.body, "coins"), c.coins) << c.name;
        }
    }
}

TEST_F(StandInServerTest, AHireEndsOnTheClockAndPaysOnce)
{
    const std::string token = signUp("ann@mail.example");
    EXPECT_EQ(call("POST", "/v1/hire-miner", R"({"minerId": "miner-brann"})", token).statusCode(), 200);
    EXPECT_EQ(call("POST", "/v1/hire-miner", R"({"minerId": "miner-brann"})", token).statusCode(), 601) << "hired already";
    const Answer hired = call("GET", "/v2/hiredMiners", "", token);
    const picojson::value hire = hired.body.get("hiredMiners").get<picojson::array>().at(0);
    EXPECT_EQ(number(hired.body, "serverTime"), static_cast<double>(nowMs.load()));
    // The end time is in seconds while serverTime is in milliseconds: 1,800,000,000,000 / 1000 +
    // 120 gives 1,800,000,120.
    EXPECT_EQ(number(hire, "endTime"), static_cast<double>(nowMs.load() / 1000 + 2 * 60));
    const std::string complete = R"({"hiredMinerId": ")" + hire.get("_id").to_str() + R"("})";
    EXPECT_EQ(call("POST", "/v1/user/completehiredMinor", complete, token).statusCode(), 601) << "still at work";
    // Moves the clock exactly to the end and no further, so a hire must count as finished at its
    // end time itself.
    nowMs += 2 * 60 * 1000;
    const Answer paid = call("POST", "/v1/user/completehiredMinor", complete, token);
    EXPECT_EQ(paid.statusCode(), 200);
    // 500 coins less the 300 for the hire, plus 24 earned, makes 224. The refused second hire must
    // not have been charged.
    EXPECT_EQ(number(paid.body, "coins"), 500 - 300 + 24);
    EXPECT_EQ(call("POST", "/v1/user/completehiredMinor", complete, token).statusCode(), 601) << "paid once";
}

TEST_F(StandInServerTest, DeathLeavesHalfTheFindsInABagWhereTheMinerFell)
{
    const std::string token = signUp("ann@mail.example");
    ASSERT_EQ(call("POST", "/v1/tile-mine", R"({"index":"1565","userPosition":"1564","withDynamite":"false"})", token).statusCode(), 200);
    // Three gold: the dug one and the bag on the start's row.
    ASSERT_EQ(call("POST", "/v1/collect-bag", R"({"index":1567})", token).statusCode(), 200);
    const double gold = countOf(call("GET", "/v1/user-stats", "", token).body.get("stats").get("rewards"), "rewardId", "tile-gold");
    // With less than two gold, half rounded down would be 0 and the loss could not be seen.
    ASSERT_GE(gold, 2);
    EXPECT_EQ(call("POST", "/v1/die-user", R"({"index":1565})", token).statusCode(), 200);
    const Answer after = call("GET", "/v1/tiles", "", token);
    // The half that is lost is rounded down, so an odd piece stays with the player: of 3 gold, 3 /
    // 2 = 1 goes and 2 remain.
    EXPECT_EQ(countOf(after.body.get("rewards"), "rewardId", "tile-gold"), gold - static_cast<int>(gold) / 2);
    // The mine has other bags too, so the list is searched for one at the index sent with the
    // death. An entry without an index reads as -1 and cannot match.
    bool found = false;
    for (const picojson::value& each : after.body.get("bags").get<picojson::array>())
        found = found || number(each, "index") == 1565;
    EXPECT_TRUE(found);
    EXPECT_EQ(number(after.body.get("progressBar"), "health"), 0);
    // Health and water are sent as strings, but the reply must give health as a number, since
    // number() turns a string into -1.
    const Answer hospital = call("PUT", "/v1/user-stats", R"({"progressBar":{"health":"100","water":"100"},"type":1})", token);
    EXPECT_EQ(number(hospital.body.get("stats").get("progressBar"), "health"), 100);
    EXPECT_EQ(call("POST", "/v1/sos-button", R"({"operationType":1})", token).statusCode(), 200) << "an evacuation for 100 coins";
}

} // namespace
