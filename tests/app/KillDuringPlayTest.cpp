#include "app/DesktopOptions.h"
#include "app/DesktopProgram.h"
#include "app/AppLifecycle.h"

#include "game/core/GameApplication.h"
#include "game/core/KRGameState.h"
#include "game/core/KRPlayerProfileData.h"

#include "tests/support/DummyApiKey.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/TemporaryFolder.h"

#include "engine/services/FileSecureStore.h"
#include "engine/services/Services.h"
#include "engine/services/SqliteKeyValueStore.h"

#include <picojson.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using test::ScriptedReply;

const std::string kToken = "kill-test-token-0123456789";
constexpr unsigned kDefaultSeed = 25;
constexpr int kDefaultRounds = 8;
const char* const kStoreFile = "settings.sqlite3";
const char* const kTokenName = "authToken";

// A session that writes the stored game: the new-game road (its tile
// redistribution resets the stored game), then the way back to it.
const char* const kSession = R"(wait 0.5
tap name:KRHomeScene/tag:101
wait 0.3
tap text:"Yes"
wait 1.5
tap name:KRIntro/tag:1100
wait 1.5
tap name:KRGameStartScene/tag:111
wait 1.5
)";
const char* const kNormalStart = R"(wait 0.5
expect name:KRHomeScene/tag:101
quit
)";

int envInt(const char* name, int fallback)
{
    const char* text = std::getenv(name);
    return text && *text ? std::atoi(text) : fallback;
}

// The store's raw text of a key, as the journal records it.
class RawStore : public eng::SqliteKeyValueStore {
public:
    using SqliteKeyValueStore::SqliteKeyValueStore;
    using SqliteKeyValueStore::readText;
};

// What the journal says must be in the store: for each key the value of its last
// acknowledged write (none: removed), and the one write that may have been cut
// short by the kill, which may or may not have landed.
struct Expected {
    std::map<std::string, std::optional<std::string>> acknowledged;
    std::optional<std::pair<std::string, std::optional<std::string>>> inFlight;
    int writes { 0 };
};

Expected readJournal(const std::string& file)
{
    Expected expected;
    std::ifstream in(file);
    std::optional<std::pair<std::string, std::optional<std::string>>> pending;
    for (std::string line; std::getline(in, line);) {
        picojson::value value;
        if (!picojson::parse(value, line).empty() || !value.is<picojson::array>())
            continue;
        const picojson::array& fields = value.get<picojson::array>();
        const std::string kind = fields.empty() ? "" : fields[0].to_str();
        if (kind == "A" && pending) {
            expected.acknowledged[pending->first] = pending->second;
            ++expected.writes;
            pending.reset();
        } else if (kind == "W" && fields.size() == 3) {
            pending = { { fields[1].to_str(), fields[2].to_str() } };
        } else if (kind == "D" && fields.size() == 2) {
            pending = { { fields[1].to_str(), std::nullopt } };
        }
    }
    expected.inFlight = pending;
    return expected;
}

// Runs the program on the folder; kills it after `killAfter` unless it ends
// first. Returns the wait status.
int runProgram(const test::TemporaryFolder& folder, const std::string& server, const std::string& script,
               std::optional<std::chrono::microseconds> killAfter, int round)
{
    const std::vector<std::string> arguments = {
        KORVEL_PROGRAM_PATH, "--headless", "--frame", "568x320", "--data-dir", folder.path(), "--settings",
        folder.file("none.conf"), "--server", server, "--api-key", test::kDummyApiKey, "--store-journal",
        folder.file("journal"), "--script", script,
    };
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const std::string log = folder.file("run-" + std::to_string(round) + ".log");

    const pid_t child = fork();
    if (child == 0) {
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (killAfter) {
        const auto until = std::chrono::steady_clock::now() + *killAfter;
        int status = 0;
        while (std::chrono::steady_clock::now() < until)
            if (waitpid(child, &status, WNOHANG) == child)
                return status;
            else
                std::this_thread::sleep_for(std::chrono::microseconds(200));
        kill(child, SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

// The SIGKILL at a random moment of a session that writes the stored game,
// then a restart on the same data folder: every acknowledged write is in the
// store, the token too, and the game starts normally. KORVEL_KILL_ROUNDS and
// KORVEL_KILL_SEED make a longer or another run.
TEST(KillDuringPlayTest, EveryAcknowledgedWriteAndTheTokenSurviveAKill)
{
    test::TemporaryFolder folder;
    test::ScriptedServer server;
    server.setStandingReply("POST", "/v1/reset-session", ScriptedReply::json(R"({"statusCode":200,"msg":"ok"})"));
    server.setStandingReply("POST", "/v2/tile-redistribution", ScriptedReply::json(R"({"statusCode":200})"));
    {
        eng::FileSecureStore secrets(folder.file("protected"));
        ASSERT_TRUE(secrets.set(kTokenName, kToken));
    }
    std::ofstream(folder.file("none.conf")) << "";
    const std::string session = folder.file("session.play");
    std::ofstream(session) << kSession;
    const std::string normal = folder.file("normal.play");
    std::ofstream(normal) << kNormalStart;

    // One whole session, to know how long one takes.
    const auto start = std::chrono::steady_clock::now();
    const int whole = runProgram(folder, server.baseUrl(), session, std::nullopt, 0);
    const auto length = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    ASSERT_TRUE(WIFEXITED(whole) && WEXITSTATUS(whole) == 0) << "see " << folder.file("run-0.log");
    ASSERT_GT(readJournal(folder.file("journal")).writes, 0);

    std::mt19937 random(static_cast<unsigned>(envInt("KORVEL_KILL_SEED", kDefaultSeed)));
    std::uniform_int_distribution<long long> moment(0, length.count());
    const int rounds = envInt("KORVEL_KILL_ROUNDS", kDefaultRounds);
    int killed = 0;
    int lost = 0;
    for (int round = 1; round <= rounds; ++round) {
        const int status = runProgram(folder, server.baseUrl(), session, std::chrono::microseconds(moment(random)), round);
        killed += WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;

        const Expected expected = readJournal(folder.file("journal"));
        RawStore store(folder.file(kStoreFile));
        for (const auto& [key, value] : expected.acknowledged) {
            const std::optional<std::string> stored = store.readText(key);
            const bool inFlight = expected.inFlight && expected.inFlight->first == key
                && stored == expected.inFlight->second;
            if (stored != value && !inFlight) {
                ++lost;
                ADD_FAILURE() << "round " << round << ": " << key << " is " << stored.value_or("<none>")
                              << ", acknowledged " << value.value_or("<removed>");
            }
        }
        eng::FileSecureStore secrets(folder.file("protected"));
        EXPECT_EQ(secrets.get(kTokenName).value_or("<none>"), kToken) << "round " << round;
    }
    const int last = runProgram(folder, server.baseUrl(), normal, std::nullopt, rounds + 1);
    EXPECT_TRUE(WIFEXITED(last) && WEXITSTATUS(last) == 0) << "see " << folder.file("run-" + std::to_string(rounds + 1) + ".log");
    EXPECT_EQ(lost, 0);
    std::printf("kill during play: %d rounds, %d kills survived, %d writes acknowledged, %d lost\n", rounds, killed,
                readJournal(folder.file("journal")).writes, lost);
}

} // namespace
