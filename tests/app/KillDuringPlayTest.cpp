#include "tests/support/DummyApiKey.h"
#include "tests/support/PlayScript.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/ScriptedTown.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TilesReplyBuilder.h"

#include "engine/services/FileSecureStore.h"
#include "engine/services/SqliteKeyValueStore.h"

#include <picojson.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using test::ScriptedReply;
using test::TilesReplyBuilder;
using Value = std::optional<std::string>;

const std::string kToken = "kill-test-token-0123456789";
constexpr unsigned kDefaultSeed = 25;
// Rounds in the suite: a dive round costs about five of the new-game road's.
constexpr int kNewGameRounds = 8;
constexpr int kDiveRounds = 4;
const char* const kStoreFile = "settings.sqlite3";
const char* const kTokenName = "authToken";
// A small frame: what is drawn is never looked at, and the software renderer costs by the pixel.
const char* const kFrame = "142x80";
constexpr std::size_t kLogTail = 1500;

int envInt(const char* name, int fallback)
{
    const char* text = std::getenv(name);
    return text && *text ? std::atoi(text) : fallback;
}

// The store's raw text of a key, as the journal records it.
class RawStore : public eng::SqliteKeyValueStore {
public:
    using SqliteKeyValueStore::readText;
    using SqliteKeyValueStore::SqliteKeyValueStore;
};

// What the store journal says must be in the store, read a run at a time: for
// each key the value of its last acknowledged write (none: removed), and the
// values of writes to it that a kill cut short since, which may or may not have
// landed.
class JournalReader {
public:
    explicit JournalReader(std::string file) : m_file(std::move(file)) { }

    // Reads what the runs since the last call appended.
    void catchUp()
    {
        std::ifstream in(m_file, std::ios::binary);
        in.seekg(m_offset);
        for (std::string line; std::getline(in, line) && !in.eof();) {
            m_offset += static_cast<std::streamoff>(line.size() + 1);
            apply(line);
        }
    }
    // The keys whose stored value is neither the acknowledged one nor one cut short.
    std::vector<std::string> lost(RawStore& store) const
    {
        std::vector<std::string> keys;
        for (const auto& [key, state] : m_keys) {
            const Value stored = store.readText(key);
            const bool cutShort = std::find(state.cutShort.begin(), state.cutShort.end(), stored) != state.cutShort.end()
                || (m_pending && m_pending->first == key && m_pending->second == stored);
            if (stored != state.acknowledged && !cutShort)
                keys.push_back(key + " is " + stored.value_or("<none>") + ", acknowledged "
                               + state.acknowledged.value_or("<removed>"));
        }
        return keys;
    }
    int acknowledged() const { return m_acknowledged; }
    // The acknowledged writes of each key.
    const std::map<std::string, int>& writesByKey() const { return m_writesByKey; }

private:
    struct KeyState {
        Value acknowledged;
        std::vector<Value> cutShort;
    };

    void apply(const std::string& line)
    {
        picojson::value value;
        if (!picojson::parse(value, line).empty() || !value.is<picojson::array>())
            return;
        const picojson::array& fields = value.get<picojson::array>();
        const std::string kind = fields.empty() ? "" : fields[0].to_str();
        if (kind == "A" && m_pending) {
            m_keys[m_pending->first] = { m_pending->second, {} };
            ++m_writesByKey[m_pending->first];
            ++m_acknowledged;
            m_pending.reset();
            return;
        }
        if (kind != "W" && kind != "D")
            return;
        // A write with no acknowledgement before the next one was cut short by a kill.
        if (m_pending && m_keys.count(m_pending->first))
            m_keys[m_pending->first].cutShort.push_back(m_pending->second);
        if (kind == "W" && fields.size() == 3)
            m_pending = { { fields[1].to_str(), fields[2].to_str() } };
        else if (kind == "D" && fields.size() == 2)
            m_pending = { { fields[1].to_str(), std::nullopt } };
    }

    std::string m_file;
    std::streamoff m_offset { 0 };
    std::map<std::string, KeyState> m_keys;
    std::optional<std::pair<std::string, Value>> m_pending;
    std::map<std::string, int> m_writesByKey;
    int m_acknowledged { 0 };
};

// Counts the store writes that a running program begins, from the journal lines
// it appends: each write is a "W" or "D" line, then an "A" line.
class JournalWatch {
public:
    explicit JournalWatch(const std::string& file) : m_in(file, std::ios::binary)
    {
        m_in.seekg(0, std::ios::end);
    }
    int begun() const
    {
        char buffer[4096];
        m_in.clear();
        while (m_in.read(buffer, sizeof buffer) || m_in.gcount() > 0)
            m_lines += static_cast<int>(std::count(buffer, buffer + m_in.gcount(), '\n'));
        return (m_lines + 1) / 2;
    }

private:
    mutable std::ifstream m_in;
    mutable int m_lines { 0 };
};

// The real program in processes of its own on one data folder with a stored
// token, against the scripted server: a whole session, then rounds killed with
// SIGKILL at seeded random moments of it and restarted. After each kill every
// acknowledged write is in the store and the token is kept; at the end the game
// starts normally. KORVEL_KILL_ROUNDS and KORVEL_KILL_SEED make a longer or
// another run.
class KillDuringPlayTest : public ::testing::Test {
protected:
    KillDuringPlayTest()
    {
        eng::FileSecureStore secrets(folder.file("protected"));
        EXPECT_TRUE(secrets.set(kTokenName, kToken));
        std::ofstream(folder.file("none.conf")) << "";
    }

    // A stretch of the session for timed kills: from its first request to
    // `from` ("": the start) to its first request to `until` ("": the end).
    struct Stretch {
        std::string from;
        std::string until;
    };
    // When a round's kill comes: after `writes` store writes have begun, or (none
    // given) `after` the round's first request to `from` (its start for "").
    struct Kill {
        std::optional<int> writes;
        std::string from;
        std::chrono::microseconds after { 0 };
    };

    // Runs the program on the script; kills it as `kill` says unless it ends
    // first. Its wait status.
    int runProgram(const std::string& script, std::optional<Kill> kill)
    {
        const std::string scriptFile = folder.file("session-" + std::to_string(m_runs) + ".play");
        std::ofstream(scriptFile) << script;
        const std::vector<std::string> arguments = {
            KORVEL_PROGRAM_PATH, "--headless", "--frame", kFrame, "--data-dir", folder.path(), "--settings",
            folder.file("none.conf"), "--server", server.baseUrl(), "--api-key", test::kDummyApiKey,
            "--store-journal", folder.file("journal"), "--script", scriptFile,
        };
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        m_lastLog = folder.file("run-" + std::to_string(m_runs++) + ".log");

        // Watching from before the start: no write of the run goes uncounted.
        const JournalWatch writes(folder.file("journal"));
        const pid_t child = fork();
        if (child == 0) {
            const int out = ::open(m_lastLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(out, STDOUT_FILENO);
            dup2(out, STDERR_FILENO);
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            execv(argv[0], argv.data());
            _exit(127);
        }
        int status = 0;
        if (kill) {
            // Timed from the request, when it comes: the round before it runs at its own pace.
            std::optional<std::chrono::steady_clock::time_point> until;
            const auto due = [&] {
                if (kill->writes)
                    return writes.begun() >= *kill->writes;
                if (!until && (kill->from.empty() || server.requestsTo(kill->from) > 0))
                    until = std::chrono::steady_clock::now() + kill->after;
                return until && std::chrono::steady_clock::now() >= *until;
            };
            while (!due())
                if (waitpid(child, &status, WNOHANG) == child)
                    return status;
                else
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
            ::kill(child, SIGKILL);
        }
        waitpid(child, &status, 0);
        return status;
    }
    bool runsWhole(const std::string& script)
    {
        const int status = runProgram(script, std::nullopt);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    // The end of the last run's output, where a failing script says why.
    std::string lastLog() const
    {
        const std::string log = test::readFileBytes(m_lastLog);
        return log.substr(log.size() > kLogTail ? log.size() - kLogTail : 0);
    }

    // The session played whole once, to know how many writes it makes and how
    // long its stretches take, then killed at random moments, `rounds` times
    // unless KORVEL_KILL_ROUNDS says: every other round after a random number of
    // writes (a clock of the session's progress that a loaded machine does not
    // skew; a dive writes at every frame in the mine), the others at a random
    // time of the stretches in turn, for the parts whose writes are few.
    // `phaseOf` names where a run was stopped from the requests the server saw
    // in it; the whole session must get to `wholeEndsIn`.
    void killDuring(const std::string& session, int rounds, const std::function<std::string()>& phaseOf,
                    const std::string& wholeEndsIn, const std::vector<Stretch>& stretches = { Stretch {} })
    {
        Whole whole;
        playWhole(session, stretches, whole);
        if (HasFatalFailure())
            return;
        ASSERT_EQ(phaseOf(), wholeEndsIn) << "the whole session did not play as scripted";
        std::mt19937 random(static_cast<unsigned>(envInt("KORVEL_KILL_SEED", kDefaultSeed)));
        std::uniform_int_distribution<int> anyWrite(1, whole.writes);
        rounds = envInt("KORVEL_KILL_ROUNDS", rounds);
        Figures figures;
        for (int round = 1; round <= rounds; ++round) {
            Kill kill;
            if (round % 2 == 1) {
                kill.writes = anyWrite(random);
            } else {
                const std::size_t stretch = static_cast<std::size_t>(round / 2 - 1) % stretches.size();
                kill.from = stretches[stretch].from;
                kill.after = std::chrono::microseconds(
                    std::uniform_int_distribution<long long>(0, whole.stretches[stretch].count())(random));
            }
            killRound(session, round, kill, phaseOf, figures);
        }
        EXPECT_TRUE(runsWhole(test::PlayScript().continueToTown().then("quit").text())) << lastLog();
        EXPECT_EQ(figures.lost, 0);
        std::printf("kill during play: the whole session wrote %d times (%.2f s); %d rounds, %d kills survived, "
                    "%d writes acknowledged, %d lost; token kept, normal start after\n",
                    whole.writes, static_cast<double>(whole.length.count()) / 1e6, rounds, figures.killed,
                    journal.acknowledged(), figures.lost);
        for (const auto& [phase, count] : figures.phases)
            std::printf("  %s: %d\n", phase.c_str(), count);
    }
    // Runs a session before the killed ones, so that they start from what it leaves.
    void prepare(const std::string& script)
    {
        ASSERT_TRUE(runsWhole(script)) << lastLog();
        journal.catchUp();
        m_writesBefore = journal.acknowledged();
    }
    struct Whole {
        std::chrono::microseconds length { 0 };
        // How long each stretch took.
        std::vector<std::chrono::microseconds> stretches;
        int writes { 0 };
    };
    struct Figures {
        int killed { 0 };
        int lost { 0 };
        std::map<std::string, int> phases;
    };

    void playWhole(const std::string& session, const std::vector<Stretch>& stretches, Whole& whole)
    {
        using std::chrono::duration_cast;
        using std::chrono::microseconds;
        server.clearRequests();
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(runsWhole(session)) << lastLog();
        const auto end = std::chrono::steady_clock::now();
        whole.length = duration_cast<microseconds>(end - start);
        const std::vector<test::RecordedRequest> requests = server.requests();
        const auto firstTo = [&](const std::string& path, std::chrono::steady_clock::time_point otherwise) {
            if (path.empty())
                return otherwise;
            const auto first = std::find_if(requests.begin(), requests.end(),
                                            [&](const test::RecordedRequest& request) { return request.path == path; });
            EXPECT_NE(first, requests.end()) << "the session never asked for " << path;
            return first == requests.end() ? otherwise : first->receivedAt;
        };
        for (const Stretch& stretch : stretches)
            whole.stretches.push_back(
                duration_cast<microseconds>(firstTo(stretch.until, end) - firstTo(stretch.from, start)));
        const std::map<std::string, int> writesBefore = journal.writesByKey();
        journal.catchUp();
        whole.writes = journal.acknowledged() - m_writesBefore;
        ASSERT_GT(whole.writes, 0);
        if (std::getenv("KORVEL_KILL_TRACE"))
            trace(writesBefore);
    }
    // One run killed as `kill` says, and what it left checked.
    void killRound(const std::string& session, int round, const Kill& kill,
                   const std::function<std::string()>& phaseOf, Figures& figures)
    {
        server.clearRequests();
        const int status = runProgram(session, kill);
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        figures.killed += killed;
        ++figures.phases[killed ? "killed " + phaseOf() : "ended before its kill"];

        journal.catchUp();
        RawStore store(folder.file(kStoreFile));
        for (const std::string& fault : journal.lost(store)) {
            ++figures.lost;
            ADD_FAILURE() << "round " << round << ": " << fault;
        }
        eng::FileSecureStore secrets(folder.file("protected"));
        EXPECT_EQ(secrets.get(kTokenName).value_or("<none>"), kToken) << "round " << round;
    }
    // What the whole session asked of the server and wrote in the store.
    void trace(const std::map<std::string, int>& writesBefore) const
    {
        for (const test::RecordedRequest& request : server.requests())
            std::printf("  %s %s %s\n", request.method.c_str(), request.path.c_str(), request.body.c_str());
        for (const auto& [key, writes] : journal.writesByKey()) {
            const auto before = writesBefore.find(key);
            const int inSession = writes - (before == writesBefore.end() ? 0 : before->second);
            if (inSession > 0)
                std::printf("  %s: %d writes\n", key.c_str(), inSession);
        }
    }
    test::TemporaryFolder folder;
    test::ScriptedServer server;
    JournalReader journal { folder.file("journal") };

private:
    int m_runs { 0 };
    int m_writesBefore { 0 };
    std::string m_lastLog;
};

// The new-game road: the tile redistribution's reply resets the whole stored game.
TEST_F(KillDuringPlayTest, TheNewGameRoad)
{
    test::ScriptedTown::answer(server, "{}", "{}", TilesReplyBuilder::entranceShaft());
    server.setStandingReply("POST", "/v1/reset-session", ScriptedReply::json(R"({"statusCode":200,"msg":"ok"})"));
    server.setStandingReply("POST", "/v2/tile-redistribution", ScriptedReply::json(R"({"statusCode":200})"));
    const std::string session = test::PlayScript()
                                    .wait(0.5)
                                    .waitForReplies()
                                    .tap("name:KRHomeScene/tag:101")
                                    .wait(0.3)
                                    .tap("text:\"Yes\"")
                                    .waitForReplies()
                                    .wait(1.5)
                                    .tap("name:KRIntro/tag:1100")
                                    .wait(1.5)
                                    .tap("name:KRGameStartScene/tag:111")
                                    .wait(1.5)
                                    .text();
    killDuring(
        session, kNewGameRounds,
        [this] { return server.requestsTo("/v2/tile-redistribution") ? "after the reset" : "before the reset"; },
        "after the reset");
}

// A dive from the stored token: the town's data chain, the walk into the mine,
// gold and silver dug, a bag picked up, water dug, back along the row and up the
// ladder to the proper exit, and the town again.
const std::vector<std::string> kDiveMine { ".", "HGSBW" };
const int kLadder = TilesReplyBuilder::indexAt(1, 0);
const int kGold = kLadder + 1;
const int kSilver = kLadder + 2;
const int kBag = kLadder + 3;
const int kWater = kLadder + 4;

// The catalogues the replies name, and a player with two picks and a ladder.
const char* const kDiveData = R"({"allItems":[{"_id":"prop-Iron_Pick_1","name":"Iron_Pick_1"},
    {"_id":"prop-Ladder_1","name":"Ladder_1"}],"tileItems":[{"_id":"tile-Gold","name":"Gold"},
    {"_id":"tile-Silver","name":"Silver"},{"_id":"tile-Coal","name":"Coal"}]})";
const char* const kDiveStats = R"({"coins":250,"glinters":1.5,"progressBar":{"health":90,"water":80},
    "bagPackItems":[{"propId":"prop-Iron_Pick_1","count":60},{"propId":"prop-Ladder_1","count":1}]})";

// The server's answer to a dig: the tile as it is in the mine above, and what it gave.
ScriptedReply digReply(const test::RecordedRequest& request)
{
    picojson::value body;
    picojson::parse(body, request.body);
    const int index = body.is<picojson::object>() ? std::atoi(body.get("index").to_str().c_str()) : -1;
    struct Find {
        int index;
        const char* item;
        const char* gives;
    };
    static const Find kFinds[] {
        { kGold, "tile-Gold", R"("rewards":[{"rewardId":"tile-Gold","count":1}])" },
        { kSilver, "tile-Silver", R"("rewards":[{"rewardId":"tile-Silver","count":1}])" },
        { kWater, "tile-Water", R"("progressBar":{"health":90,"water":100})" },
    };
    const Find* find = nullptr;
    for (const Find& candidate : kFinds)
        find = candidate.index == index ? &candidate : find;
    std::string tile = R"({"status":"mined","index":)" + std::to_string(index);
    if (find)
        tile += std::string(R"(,"itemId":")") + find->item + "\"";
    return ScriptedReply::json(R"({"statusCode":200,"updatedTiles":[)" + tile + "}]"
                               + (find ? std::string(",") + find->gives : "") + "}");
}

TEST_F(KillDuringPlayTest, ADive)
{
    test::ScriptedTown::answer(server, kDiveData, kDiveStats, kDiveMine);
    server.setResponder("POST", "/v1/tile-mine", digReply);
    server.setStandingReply("POST", "/v1/collect-bag",
                            ScriptedReply::json(R"({"statusCode":200,"rewards":[{"rewardId":"tile-Gold","count":3},
                                {"rewardId":"tile-Silver","count":2},{"rewardId":"tile-Coal","count":3}]})"));
    // The shopkeeper greets a player once, and the greeting stops the walk: he has greeted this one before.
    prepare(test::PlayScript().continueToTown().walkRightInTown(1.2).answerTheShopkeepersWelcome().then("quit").text());

    const std::string dive = test::PlayScript()
                                 .continueToTown()
                                 .walkIntoTheMine()
                                 .dig(kGold)
                                 .moveInTheMine("right", 1)
                                 .dig(kSilver)
                                 .moveInTheMine("right", 1)
                                 .pickUpTheBag(kBag)
                                 .moveInTheMine("right", 1)
                                 .dig(kWater)
                                 .moveInTheMine("left", 4)
                                 .moveInTheMine("up", 1)
                                 .wait(1)
                                 .waitForReplies()
                                 .expect("name:KRAuthenticationScene/name:HUD_LAYER")
                                 .text();
    const auto phase = [this] {
        const std::string dug = std::to_string(server.requestsTo("/v1/tile-mine")) + " tiles dug"
            + (server.requestsTo("/v1/collect-bag") ? ", the bag picked up" : "");
        if (server.requestsTo("/v1/proper-exit"))
            return "after the exit (" + dug + ")";
        return server.requestsTo("/v1/tiles") ? "in the mine (" + dug + ")" : std::string("in the town");
    };
    // Timed kills in the start and the town, and from the exit on: their writes are few.
    killDuring(dive, kDiveRounds, phase, "after the exit (3 tiles dug, the bag picked up)",
               { { "", "/v1/tiles" }, { "/v1/proper-exit", "" } });
    EXPECT_GE(journal.writesByKey().size(), 1u);
}

} // namespace
