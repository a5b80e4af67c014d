/*
 * Checks a key-value store kept in an SQLite file, mostly by writing through one store and reading
 * back through a second one or through queryText, which opens the file directly. The same table of
 * conversions also runs against the in-memory store, so the two have to agree. The remaining tests
 * disturb the file or its surroundings, with damaged bytes, a killed process, another connection's
 * lock, wide modes or links in its place, and check that the store ends up with a usable file, or
 * in memory when none can be opened.
 */
#include "engine/base/Log.h"
#include "engine/services/MemoryKeyValueStore.h"
#include "engine/services/SqliteKeyValueStore.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <thread>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using eng::SqliteKeyValueStore;

// A raw look at the file, past the store.
std::string queryText(const std::string& path, const std::string& sql)
{
    sqlite3* db = nullptr;
    std::string answer;
    // Opened read-only, so looking at a missing file does not create it. A failed open or query,
    // or one without rows, gives empty text.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            answer = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return answer;
}

class SqliteKeyValueStoreTest : public ::testing::Test {
protected:
    test::TemporaryFolder folder;
    // Built from folder, which must therefore stay declared above it. Nothing here creates "data",
    // so that is left to the store.
    std::string path { folder.file("data/settings.db") };
};

TEST_F(SqliteKeyValueStoreTest, TypedDefaultsRoundTripsAndConversions)
{
    SqliteKeyValueStore onDisk(path);
    ASSERT_TRUE(onDisk.isOnDisk());
    // The in-memory store that later tests use must answer exactly as the file does.
    eng::MemoryKeyValueStore inMemory;
    using Setter = std::function<void(eng::KeyValueStore&)>;
    // A fraction is cut off for an int, so 2.5 reads as 2 and 1e-9 as 0. Where no conversion
    // exists the caller's default comes back: "abc" reads as 7, 7.5 and true, and 1e300, too large
    // for an int, as 7.
    struct Case {
        const char* name;
        Setter set;
        int asInt;
        double asDouble;
        bool asBool;
        std::string asString;
    };
    // Each key is set once with one type and read back with every type; the
    // defaults are 7, 7.5, true and "none".
    const Case cases[] = {
        { "int", [](auto& s) { s.setInt("int", -42); }, -42, -42.0, true, "-42" },
        { "zero", [](auto& s) { s.setInt("zero", 0); }, 0, 0.0, false, "0" },
        { "float", [](auto& s) { s.setFloat("float", 2.5f); }, 2, 2.5, true, "2.5" },
        { "double", [](auto& s) { s.setDouble("double", 1e-9); }, 0, 1e-9, true, "1e-09" },
        { "true", [](auto& s) { s.setBool("true", true); }, 1, 1.0, true, "true" },
        { "false", [](auto& s) { s.setBool("false", false); }, 0, 0.0, false, "false" },
        { "number text", [](auto& s) { s.setString("number text", "12"); }, 12, 12.0, true, "12" },
        { "word", [](auto& s) { s.setString("word", "abc"); }, 7, 7.5, true, "abc" },
        { "empty", [](auto& s) { s.setString("empty", ""); }, 7, 7.5, true, "" },
        { "nul inside", [](auto& s) { s.setString("nul inside", std::string("a\0b", 3)); }, 7, 7.5, true,
          std::string("a\0b", 3) },
        { "huge", [](auto& s) { s.setDouble("huge", 1e300); }, 7, 1e300, true, "1e+300" },
    };
    eng::KeyValueStore* const stores[] = { &onDisk, &inMemory };
    for (eng::KeyValueStore* store : stores) {
        SCOPED_TRACE(store == &onDisk ? "on disk" : "in memory");
        // All keys are set before the second loop reads any, so a set that disturbed another key
        // would show there.
        for (const Case& c : cases) {
            EXPECT_FALSE(store->hasKey(c.name));
            EXPECT_EQ(store->getInt(c.name, 7), 7);
            EXPECT_EQ(store->getString(c.name, "none"), "none");
            c.set(*store);
        }
        for (const Case& c : cases) {
            EXPECT_TRUE(store->hasKey(c.name)) << c.name;
            EXPECT_EQ(store->getInt(c.name, 7), c.asInt) << c.name;
            EXPECT_DOUBLE_EQ(store->getDouble(c.name, 7.5), c.asDouble) << c.name;
            EXPECT_FLOAT_EQ(store->getFloat(c.name, 7.5f), static_cast<float>(c.asDouble)) << c.name;
            EXPECT_EQ(store->getBool(c.name, true), c.asBool) << c.name;
            EXPECT_EQ(store->getString(c.name, "none"), c.asString) << c.name;
        }
        // The key already holds -42, so this has to replace the value.
        store->setInt("int", 5);
        EXPECT_EQ(store->getInt("int"), 5);
        store->deleteKey("int");
        EXPECT_FALSE(store->hasKey("int"));
    }
}

TEST_F(SqliteKeyValueStoreTest, ValuesOutliveTheStoreAndDeleteReachesTheFile)
{
    {
        SqliteKeyValueStore store(path);
        store.setString("userName", "Miner");
        store.setFloat("MusicValue", 40.0f);
        store.setBool("ExitMine", true);
        store.deleteKey("ExitMine");
        store.deleteKey("never set");
        // WAL mode is recorded in the database file, which is why a separate connection can report
        // it.
        EXPECT_EQ(queryText(path, "PRAGMA journal_mode"), "wal");
        // A second connection already sees the committed sets.
        EXPECT_EQ(queryText(path, "SELECT value FROM settings WHERE key = 'userName'"), "Miner");
        // userName and MusicValue remain: ExitMine was deleted again, and deleting a key that was
        // never set adds no row.
        EXPECT_EQ(queryText(path, "SELECT count(*) FROM settings"), "2");
    }
    SqliteKeyValueStore reopened(path);
    EXPECT_EQ(reopened.getString("userName"), "Miner");
    EXPECT_FLOAT_EQ(reopened.getFloat("MusicValue"), 40.0f);
    EXPECT_FALSE(reopened.hasKey("ExitMine"));
    // With the key gone the caller's default decides, so true here is not the stored value.
    EXPECT_TRUE(reopened.getBool("ExitMine", true));
}

// A real store file whose header names a live page as the first free one: every
// query still works, only the integrity check at opening sees the damage (and
// writes would reuse that page).
std::string storeWithADamagedFreeList(const std::string& path)
{
    {
        SqliteKeyValueStore store(path);
        // About 40,000 bytes of values take up several pages at SQLite's usual page size, so page
        // 3 is in use. The block closes the store before the file is read, because closing the
        // last connection moves the WAL's content into the main file.
        for (int i = 0; i < 400; ++i)
            store.setString("key" + std::to_string(i), std::string(100, 'v'));
    }
    std::string bytes = test::readFileBytes(path);
    const std::size_t firstFreePage = 32; // big-endian page number in the header
    // The bytes 0, 0, 0, 3 name page 3. The explicit length 4 is needed because the literal starts
    // with a zero byte.
    if (bytes.size() > firstFreePage + 4)
        bytes.replace(firstFreePage, 4, std::string("\0\0\0\3", 4));
    return bytes;
}

TEST_F(SqliteKeyValueStoreTest, DamagedFileIsMovedAsideAndReplacedByAnEmptyStore)
{
    // Three depths of damage: no SQLite header at all, a correct 16-byte header string with
    // nonsense after it, and a working database with one wrong header field.
    const std::string damaged[] = {
        "this is not a database at all, just some text that fills a page" + std::string(4096, 'x'),
        std::string("SQLite format 3\0", 16) + std::string(8192, '\x7f'),
        storeWithADamagedFreeList(folder.file("sound.db")),
    };
    for (const std::string& bytes : damaged) {
        test::TemporaryFolder scratch;
        const std::string file = scratch.file("settings.db");
        test::writeFileBytes(file, bytes);
        eng::LogCapture log;
        SqliteKeyValueStore store(file);
        EXPECT_TRUE(store.isOnDisk());
        EXPECT_EQ(store.getInt("GoldCount", 3), 3);
        EXPECT_TRUE(log.contains("moved aside")) << log.text();
        // Compared inside EXPECT_TRUE, so a mismatch does not print thousands of raw bytes.
        EXPECT_TRUE(test::readFileBytes(file + ".corrupt-1") == bytes) << "the damaged file is kept aside as it was";
        store.setInt("GoldCount", 9);
        EXPECT_EQ(SqliteKeyValueStore(file).getInt("GoldCount"), 9);
    }
}

TEST_F(SqliteKeyValueStoreTest, UnopenablePathKeepsTheSessionInMemory)
{
    test::writeFileBytes(folder.file("plain"), "a file, not a folder");
    eng::LogCapture log;
    // "plain" is a file, so no folder of that name can be made and the database cannot be opened
    // beneath it.
    SqliteKeyValueStore store(folder.file("plain/settings.db"));
    EXPECT_FALSE(store.isOnDisk());
    EXPECT_TRUE(log.contains("in memory"));
    store.setString("k", "v");
    EXPECT_EQ(store.getString("k"), "v");
}

TEST_F(SqliteKeyValueStoreTest, KilledProcessLosesNoAcknowledgedSet)
{
    // The child sends one byte for each set that has returned, so the count read by the parent is
    // the number of sets the store has acknowledged.
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Sets until killed, acknowledging each one after it returned.
        ::close(pipeFds[0]);
        SqliteKeyValueStore store(path);
        // The loop ends only by _exit or the signal. Neither runs destructors, so the child does
        // not close its store properly, remove the shared folder or go on into the parent's
        // checks.
        for (int i = 0;; ++i) {
            store.setInt("key" + std::to_string(i), i);
            const char ack = 1;
            if (::write(pipeFds[1], &ack, 1) != 1)
                ::_exit(1);
        }
    }
    ::close(pipeFds[1]);
    const int kAcknowledged = 300;
    int acknowledged = 0;
    char ack = 0;
    // The parent has closed its own copy of the write end, so if the child dies early, read
    // returns 0 and the loop ends instead of waiting forever.
    while (acknowledged < kAcknowledged && ::read(pipeFds[0], &ack, 1) == 1)
        ++acknowledged;
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(pipeFds[0]);
    // Tells the intended kill from a child that left through _exit. The asserts come after
    // waitpid, so a failure leaves no child behind.
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(acknowledged, kAcknowledged);

    SqliteKeyValueStore reopened(path);
    // The child may have got further than 300, but only acknowledged sets are promised. Each key
    // holds its own number, so the default -1 can only mean a lost one.
    for (int i = 0; i < acknowledged; ++i)
        ASSERT_EQ(reopened.getInt("key" + std::to_string(i), -1), i) << i;
}

} // namespace

namespace {

mode_t modeOf(const std::string& path)
{
    // Zeroed first, so a path that cannot be examined gives mode 0 and fails against 0700 or 0600.
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

TEST_F(SqliteKeyValueStoreTest, ASecondProgramsWriteIsWaitedForNotLost)
{
    { SqliteKeyValueStore create(path); }
    // The other program holds the write lock for one short transaction.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock right away, so it is held before the store below is opened.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::thread release([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    eng::LogCapture log;
    SqliteKeyValueStore store(path);
    // Opening and setting both fall within the roughly 200 milliseconds of the lock, so the store
    // has to wait for the COMMIT instead of giving up.
    store.setInt("GoldCount", 7);
    // The thread uses the other connection until its COMMIT is done, so it must be joined before
    // that connection is closed.
    release.join();
    sqlite3_close(other);
    EXPECT_EQ(queryText(path, "SELECT value FROM settings WHERE key = 'GoldCount'"), "7");
    EXPECT_FALSE(log.contains("locked"));
}

TEST_F(SqliteKeyValueStoreTest, TheFolderAndTheFilesAreForThisUserOnly)
{
    // A mask of 022 lets others read, as with a usual 0644 file, so the tighter modes have to come
    // from the store.
    const mode_t previous = ::umask(022);
    {
        SqliteKeyValueStore store(path);
        store.setString("email", "miner@example.org");
        EXPECT_EQ(modeOf(folder.file("data")), 0700u);
        EXPECT_EQ(modeOf(path), 0600u);
        // Looked at while the store is open, because SQLite deletes the WAL file when the last
        // connection closes.
        EXPECT_EQ(modeOf(path + "-wal"), 0600u);
    }
    ::chmod(path.c_str(), 0644);
    // Opening an existing file must narrow it too, here from 0644 to 0600.
    SqliteKeyValueStore again(path);
    EXPECT_EQ(modeOf(path), 0600u);
    ::umask(previous);
}

TEST_F(SqliteKeyValueStoreTest, ALinkOrASpecialFileInTheStoresPlaceIsMovedAsideNeverFollowed)
{
    // The database and the two companion files SQLite keeps beside it; a link in the place of any
    // of them must not be followed.
    for (const char* side : { "", "-wal", "-shm" }) {
        test::TemporaryFolder scratch;
        const std::string file = scratch.file("settings.sqlite3");
        const std::string other = scratch.file("other.sqlite3");
        {
            SqliteKeyValueStore elsewhere(other);
            elsewhere.setString("note", "someone else's");
        }
        const std::string otherBytes = test::readFileBytes(other);
        ASSERT_EQ(::symlink(other.c_str(), (file + side).c_str()), 0);
        eng::LogCapture log;
        {
            SqliteKeyValueStore store(file);
            EXPECT_TRUE(store.isOnDisk());
            // The other database does hold a note, so getting it here would mean the link had been
            // followed.
            EXPECT_EQ(store.getString("note"), "");
            store.setString("email", "miner@example.org");
        }
        EXPECT_TRUE(log.contains("was not a plain file")) << side << log.text();
        struct stat info { };
        // The mark goes before the companion's ending, as in settings.sqlite3.corrupt-1-wal, so
        // files moved aside together still belong together by name. lstat is needed to see the
        // link and not its target.
        ASSERT_EQ(::lstat((file + ".corrupt-1" + side).c_str(), &info), 0) << side;
        EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link itself is kept aside";
        ASSERT_EQ(::lstat(file.c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        // Asking for a count gives "0" only if the query really ran; a failed look would give
        // empty text.
        EXPECT_EQ(queryText(other, "SELECT count(*) FROM settings WHERE key = 'email'"), "0") << side;
        EXPECT_EQ(SqliteKeyValueStore(file).getString("email"), "miner@example.org");
        if (!*side) {
            EXPECT_TRUE(test::readFileBytes(other) == otherBytes) << "the link's target is never written";
        }
    }
    test::TemporaryFolder scratch;
    const std::string file = scratch.file("settings.sqlite3");
    // The same rule for something that is neither file nor link: the FIFO has to give way to a
    // database file, as the value read by a second store shows.
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    SqliteKeyValueStore store(file);
    EXPECT_TRUE(store.isOnDisk());
    store.setInt("GoldCount", 4);
    EXPECT_EQ(SqliteKeyValueStore(file).getInt("GoldCount"), 4);
}

} // namespace
