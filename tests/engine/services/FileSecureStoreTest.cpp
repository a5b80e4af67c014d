/*
 * Runs a file-backed secret store against a temporary folder and compares what it answers with
 * what is really on the disk. The tests move between two views: get, which answers at once even
 * while a write is queued, and the files themselves, which are looked at only after finishWrites,
 * a blocking set or the store's destruction. Results of setThen take a third path, through the
 * process-wide main thread queue, and arrive when runPending is called. Other tests put links,
 * FIFOs, wide modes and bad names in the store's way, and log captures check what is reported and
 * that the token stays out of it.
 */
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/services/FileSecureStore.h"
#include "engine/services/SqliteKeyValueStore.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <vector>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using eng::FileSecureStore;

// lstat describes a link itself rather than its target, and the mask drops the file type bits so
// that the result compares directly with 0700 or 0600. If lstat fails, the zeroed struct gives 0,
// which matches neither.
mode_t modeOf(const std::string& path)
{
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info.st_mode & 07777;
}

// The umask belongs to the whole process, so it is put back on destruction, which also covers an
// ASSERT that leaves the test early.
class UmaskScope {
public:
    explicit UmaskScope(mode_t mask)
        : m_previous(::umask(mask))
    {
    }
    ~UmaskScope() { ::umask(m_previous); }

private:
    mode_t m_previous;
};

// Long and distinctive, so finding it in a log or a database file cannot be a chance match.
const std::string kToken = "eyJhbGciOiJIUzI1NiJ9.secret-token-value.0123456789";

TEST(FileSecureStoreTest, SecretLivesInA0600FileInA0700FolderAndNowhereElse)
{
    test::TemporaryFolder folder;
    // With a mask of 0 the system strips nothing from a requested mode, so the 0700 and 0600
    // checked below have to come from the store itself.
    UmaskScope permissive(0);
    eng::LogCapture log;
    eng::SqliteKeyValueStore settings(folder.file("settings.db"));
    FileSecureStore secrets(folder.file("secrets"));
    settings.setString("userName", "Miner");

    EXPECT_FALSE(secrets.get("authToken").has_value());
    // Two sets in a row, so the second has to replace an existing file and not just create one.
    ASSERT_TRUE(secrets.set("authToken", "old"));
    ASSERT_TRUE(secrets.set("authToken", kToken));
    settings.setString("email", "miner@example.org");
    EXPECT_EQ(secrets.get("authToken"), kToken);

    EXPECT_EQ(modeOf(folder.file("secrets")), 0700u);
    EXPECT_EQ(modeOf(folder.file("secrets/authToken")), 0600u);
    // Only the secret's own file: no temporary left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.file("secrets")), fs::directory_iterator()), 1);
    for (const auto& entry : fs::directory_iterator(folder.path())) {
        // rfind from position 0 is a prefix test, so SQLite's companions such as settings.db-wal
        // are searched for the token too. Other entries pass without being read, among them the
        // secrets folder, which is no file.
        const bool settingsFile = entry.path().filename().string().rfind("settings.db", 0) == 0;
        EXPECT_TRUE(!settingsFile || test::readFileBytes(entry.path()).find(kToken) == std::string::npos)
            << entry.path();
    }
    EXPECT_FALSE(log.contains(kToken));

    secrets.remove("authToken");
    EXPECT_FALSE(secrets.get("authToken").has_value());
    // The removal is already visible through get, but the file may still be there until the queued
    // work has run.
    secrets.finishWrites();
    EXPECT_FALSE(fs::exists(folder.file("secrets/authToken")));
    EXPECT_TRUE(FileSecureStore(folder.file("secrets")).set("authToken", "again"));
    // Each unnamed store ends with its own statement, so this one starts with nothing in memory
    // and must read the value from the disk.
    EXPECT_EQ(FileSecureStore(folder.file("secrets")).get("authToken"), "again");
}

TEST(FileSecureStoreTest, AWiderExistingFolderIsNarrowed)
{
    test::TemporaryFolder folder;
    fs::create_directory(folder.file("secrets"));
    ::chmod(folder.file("secrets").c_str(), 0755);
    // Construction alone must narrow the folder: no get or set runs before the mode is read.
    FileSecureStore secrets(folder.file("secrets"));
    EXPECT_EQ(modeOf(folder.file("secrets")), 0700u);
}

TEST(FileSecureStoreTest, AFolderReplacedByALinkIsNeitherReadNorEmptied)
{
    test::TemporaryFolder folder;
    // The store is built while the folder is still a real one, so a check made only in the
    // constructor would miss the swap below.
    FileSecureStore secrets(folder.file("secrets"));
    ASSERT_TRUE(secrets.set("authToken", kToken));
    // Someone swaps the folder for a link to a folder with a planted token.
    fs::create_directory(folder.file("planted"));
    test::writeFileBytes(folder.file("planted/authToken"), "planted-token-0123456789");
    fs::remove_all(folder.file("secrets"));
    fs::create_directory_symlink(folder.file("planted"), folder.file("secrets"));

    eng::LogCapture log;
    EXPECT_FALSE(secrets.get("authToken").has_value());
    secrets.remove("authToken");
    // Without this wait the planted file could still exist merely because the removal had not run
    // yet.
    secrets.finishWrites();
    EXPECT_TRUE(fs::exists(folder.file("planted/authToken")));
    EXPECT_FALSE(secrets.set("authToken", kToken));
    EXPECT_EQ(test::readFileBytes(folder.file("planted/authToken")), "planted-token-0123456789");
    EXPECT_TRUE(log.contains("not a folder of this user"));
}

TEST(FileSecureStoreTest, OnlyARegularSecretIsReadAndAWiderOneIsNarrowed)
{
    test::TemporaryFolder folder;
    FileSecureStore secrets(folder.file("secrets"));
    // A FIFO would block a plain read for as long as nobody writes to it.
    ASSERT_EQ(::mkfifo(folder.file("secrets/authToken").c_str(), 0600), 0);
    // The answer must come back empty without waiting; a store that opened the FIFO for a blocking
    // read would hang the test here.
    EXPECT_FALSE(secrets.get("authToken").has_value());
    fs::create_symlink(folder.file("elsewhere"), folder.file("secrets/linked"));
    // The link's target gets a real token, so an empty answer shows that the link was refused, not
    // that it led nowhere.
    test::writeFileBytes(folder.file("elsewhere"), kToken);
    EXPECT_FALSE(secrets.get("linked").has_value());

    test::writeFileBytes(folder.file("secrets/old"), kToken);
    ::chmod(folder.file("secrets/old").c_str(), 0644);
    // Reading is enough to narrow the file: the mode goes from 0644 to 0600 with no set of this
    // name.
    EXPECT_EQ(secrets.get("old"), kToken);
    EXPECT_EQ(modeOf(folder.file("secrets/old")), 0600u);
}

TEST(FileSecureStoreTest, NamesThatCouldLeaveTheFolderAreRefused)
{
    test::TemporaryFolder folder;
    FileSecureStore secrets(folder.file("secrets"));
    // The explicit length 3 keeps the zero byte inside the name; a plain literal would end at "a".
    // The last name has 129 characters, one more than the longest accepted below.
    const std::string refused[] = { "", "..", "../escaped", "a/b", ".hidden", "-rf", "a b", std::string("a\0b", 3),
                                    "/etc/passwd", std::string(129, 'a') };
    for (const std::string& name : refused) {
        // A new capture for each name, so that a refusal logged for one cannot satisfy the check
        // for the next.
        eng::LogCapture log;
        EXPECT_FALSE(secrets.set(name, kToken)) << name;
        EXPECT_FALSE(secrets.get(name).has_value()) << name;
        secrets.remove(name);
        EXPECT_TRUE(log.contains("refused")) << name;
        EXPECT_FALSE(log.contains(kToken));
    }
    EXPECT_TRUE(fs::is_empty(folder.file("secrets")));
    // Only the secrets folder may be here. Had "../escaped" been written, it would lie beside it
    // and the count would be 2.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
    // The accepted side of the same limits: exactly 128 characters, and a dash or underscore that
    // is not in front.
    for (const std::string& name : { std::string("authToken"), std::string("a-b_C9"), std::string(128, 'z') })
        EXPECT_TRUE(secrets.set(name, "v")) << name;
}

// What is in the folder besides the secret's own file: a temporary left behind.
std::vector<std::string> strayFiles(const std::string& folder, const std::string& secret)
{
    std::vector<std::string> stray;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename() != secret)
            stray.push_back(entry.path().filename().string());
    return stray;
}

// The writes run on the store's thread: each read after a write gives what was
// last asked for, and the disk ends with it, whatever was still on its way.
TEST(FileSecureStoreTest, WritesInQuickSuccessionReadBackAtOnceAndLandInOrder)
{
    using Secret = std::optional<std::string>;
    // A step with a value is a setThen, and an empty one is a remove.
    struct Case {
        const char* name;
        std::vector<Secret> steps;
    };
    const Case cases[] = {
        { "set, set, remove", { "first-token-0123456789", "second-token-0123456789", std::nullopt } },
        { "set, remove, set", { "first-token-0123456789", std::nullopt, "second-token-0123456789" } },
        { "remove, set, set", { std::nullopt, "first-token-0123456789", "second-token-0123456789" } },
        { "set, set", { "first-token-0123456789", "second-token-0123456789" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The queue is shared by the whole process, so callbacks left from earlier work must not
        // run among this case's own.
        eng::MainThreadQueue::instance().clear();
        test::TemporaryFolder folder;
        const std::string path = folder.file("secrets");
        // Declared outside the store's block because the callbacks hold a reference to it and may
        // run at any point up to runPending.
        std::vector<bool> outcomes;
        {
            FileSecureStore secrets(path);
            // Gives the disk an older value, so a read that bypassed the pending steps would
            // return this one and be noticed.
            ASSERT_TRUE(secrets.set("authToken", "kept-before-0123456789"));
            for (const Secret& value : c.steps) {
                if (value)
                    secrets.setThen("authToken", *value, [&outcomes](bool stored) { outcomes.push_back(stored); });
                else
                    secrets.remove("authToken");
                // Read in the same frame, before the disk has it.
                EXPECT_EQ(secrets.get("authToken"), value);
            }
            EXPECT_TRUE(outcomes.empty()) << "an outcome arrived outside the main thread's queue";
            secrets.finishWrites();
            EXPECT_EQ(secrets.get("authToken"), c.steps.back());
            // finishWrites waits for the disk but delivers nothing. The outcomes have to be run
            // while the store still exists, since its destruction drops them.
            eng::MainThreadQueue::instance().runPending();
        }
        EXPECT_EQ(FileSecureStore(path).get("authToken"), c.steps.back());
        EXPECT_EQ(fs::exists(path + "/authToken"), c.steps.back().has_value());
        EXPECT_TRUE(strayFiles(path, "authToken").empty());
        // Each case has two setThen steps, and remove reports nothing, so two outcomes are due. A
        // set overtaken by a later step still reports true.
        EXPECT_EQ(outcomes, std::vector<bool>(2, true));
    }
}

// A directory where the secret's file should be: the rename onto it fails, as a
// full or read-only disk would make it fail.
TEST(FileSecureStoreTest, AFailedWriteReadsAsBeforeOnceKnownAndIsReportedOnTheMainThread)
{
    eng::MainThreadQueue::instance().clear();
    test::TemporaryFolder folder;
    FileSecureStore secrets(folder.file("secrets"));
    // The inner folder keeps the directory non-empty, so a plain remove of it would fail as well.
    fs::create_directories(folder.file("secrets/authToken/in-the-way"));
    std::vector<bool> outcomes;
    eng::LogCapture log;
    secrets.setThen("authToken", kToken, [&outcomes](bool stored) { outcomes.push_back(stored); });
    secrets.finishWrites();
    // Once the write is known to have failed, get must stop answering with the value that was
    // pending and go back to what was there before: no secret.
    EXPECT_FALSE(secrets.get("authToken").has_value());
    EXPECT_TRUE(outcomes.empty());
    eng::MainThreadQueue::instance().runPending();
    EXPECT_EQ(outcomes, std::vector<bool> { false });
    EXPECT_TRUE(log.contains("cannot store a secret"));
    EXPECT_FALSE(log.contains(kToken));
    EXPECT_TRUE(strayFiles(folder.file("secrets"), "authToken").empty());
    // The next write of the name still goes through once the way is clear.
    fs::remove_all(folder.file("secrets/authToken"));
    EXPECT_TRUE(secrets.set("authToken", kToken));
    EXPECT_EQ(FileSecureStore(folder.file("secrets")).get("authToken"), kToken);
}

// The program's exit destroys the store: it waits for the writes still queued,
// and the outcomes nobody will read any more are dropped, not delivered to a
// caller that may be gone.
TEST(FileSecureStoreTest, DestroyingTheStoreFinishesItsWritesFirst)
{
    eng::MainThreadQueue::instance().clear();
    test::TemporaryFolder folder;
    int heard = 0;
    {
        FileSecureStore secrets(folder.file("secrets"));
        for (int i = 0; i < 5; ++i)
            secrets.setThen("authToken", kToken + std::to_string(i), [&heard](bool) { ++heard; });
        secrets.setThen("other", kToken, [&heard](bool) { ++heard; });
        // Both steps for this name may still be queued when the store goes. Run in the wrong
        // order, they would leave the secret on the disk.
        secrets.remove("other");
    }
    eng::MainThreadQueue::instance().runPending();
    // The counter outlives the store, so a callback delivered late would be counted here; none of
    // the six may be.
    EXPECT_EQ(heard, 0);
    FileSecureStore again(folder.file("secrets"));
    EXPECT_EQ(again.get("authToken"), kToken + "4");
    EXPECT_FALSE(again.get("other").has_value());
    EXPECT_TRUE(strayFiles(folder.file("secrets"), "authToken").empty());
}

} // namespace
