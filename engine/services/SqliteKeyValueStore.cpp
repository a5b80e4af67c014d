#include "engine/services/SqliteKeyValueStore.h"

#include "engine/base/Log.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <system_error>

namespace eng {

namespace {

const char* const kTag = "store";
const char* const kInMemory = ":memory:";
// Answers "ok", or one row per damage it finds.
const char* const kIntegrityCheck = "PRAGMA quick_check";

// Run once per opened file; the last one reads the file, so a file that is not a
// database fails here rather than at the first get.
const char* const kSetup[] = {
    "PRAGMA journal_mode=WAL",
    "PRAGMA synchronous=NORMAL",
    // A deleted value (the token moved out to protected storage) is overwritten
    // in the file rather than left in a free page.
    "PRAGMA secure_delete=ON",
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID",
    kIntegrityCheck,
};
const char* const kSelect = "SELECT value FROM settings WHERE key = ?1";
const char* const kUpsert
    = "INSERT INTO settings (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";
const char* const kDelete = "DELETE FROM settings WHERE key = ?1";
// The side files of a WAL database, moved aside with it.
const char* const kSideFiles[] = { "", "-wal", "-shm" };
const int kBusyMilliseconds = 5000;
// The store holds the player's e-mail and name: for this user only. SQLite gives
// its side files the mode of the database file.
const mode_t kFileMode = 0600;
const mode_t kFolderMode = 0700;

// Makes the file (0600 whatever the umask) before SQLite does, and narrows an
// older, wider one and its side files.
void restrictFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, kFileMode);
    if (fd >= 0) {
        ::fchmod(fd, kFileMode);
        ::close(fd);
    }
    for (const char* suffix : kSideFiles)
        if (*suffix)
            ::chmod((path + suffix).c_str(), kFileMode);
}

// Whether the path names something, a link (even a dangling one) included.
bool isThere(const std::string& path)
{
    struct stat info { };
    return ::lstat(path.c_str(), &info) == 0;
}

// The store's file and its side files must be plain files of their own: a link
// would have the store write the player's data wherever it points, and a FIFO
// or a device would hang or feed the store.
bool isForeign(const std::string& path)
{
    struct stat info { };
    return ::lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

bool isCorruption(int code)
{
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Steps a set-up statement through all its rows; damage reported by the
// integrity check counts as corruption.
int runSetup(sqlite3* db, const char* sql)
{
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    bool damaged = false;
    while (code == SQLITE_OK || code == SQLITE_ROW) {
        code = sqlite3_step(statement);
        if (code == SQLITE_ROW && sqlite3_column_count(statement) == 1) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            const std::string_view answer = text ? text : "";
            damaged = damaged || (sql == kIntegrityCheck && answer != "ok");
        }
    }
    sqlite3_finalize(statement);
    if (code == SQLITE_DONE)
        return damaged ? SQLITE_CORRUPT : SQLITE_OK;
    return code;
}

} // namespace

SqliteKeyValueStore::SqliteKeyValueStore(std::string path)
    : m_path(std::move(path))
{
    open();
}

SqliteKeyValueStore::~SqliteKeyValueStore()
{
    close();
}

SqliteKeyValueStore::OpenResult SqliteKeyValueStore::openFile(const std::string& file)
{
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW;
    int code = sqlite3_open_v2(file.c_str(), &m_db, flags, nullptr);
    if (code == SQLITE_OK) {
        sqlite3_extended_result_codes(m_db, 1);
        // Another program on the same file holds its lock for one short
        // transaction: wait for it rather than drop the set.
        sqlite3_busy_timeout(m_db, kBusyMilliseconds);
    }
    for (const char* sql : kSetup)
        if (code == SQLITE_OK)
            code = runSetup(m_db, sql);
    const std::pair<const char*, sqlite3_stmt**> statements[] = {
        { kSelect, &m_select }, { kUpsert, &m_upsert }, { kDelete, &m_delete }
    };
    for (const auto& [sql, statement] : statements)
        if (code == SQLITE_OK)
            code = sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
    if (code == SQLITE_OK)
        return OpenResult::Ready;
    platformLog(LogLevel::Error, kTag, "cannot open the settings store %s: %s", file.c_str(), sqlite3_errstr(code));
    close();
    return isCorruption(code) ? OpenResult::Unreadable : OpenResult::Failed;
}

void SqliteKeyValueStore::open()
{
    if (const auto folder = std::filesystem::path(m_path).parent_path(); !folder.empty()) {
        std::error_code ignored;
        if (std::filesystem::create_directories(folder, ignored))
            ::chmod(folder.c_str(), kFolderMode);
    }
    const bool foreign = std::any_of(std::begin(kSideFiles), std::end(kSideFiles),
                                     [&](const char* side) { return isForeign(m_path + side); });
    if (foreign)
        moveAside("was not a plain file");
    restrictFile(m_path);
    OpenResult result = openFile(m_path);
    if (result == OpenResult::Unreadable) {
        moveAside("was damaged");
        restrictFile(m_path);
        result = openFile(m_path);
    }
    m_onDisk = result == OpenResult::Ready;
    if (!m_onDisk) {
        platformLog(LogLevel::Error, kTag, "settings are kept in memory for this session only");
        openFile(kInMemory);
    }
}

void SqliteKeyValueStore::close()
{
    for (sqlite3_stmt** statement : { &m_select, &m_upsert, &m_delete }) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    sqlite3_close(m_db);
    m_db = nullptr;
}

void SqliteKeyValueStore::moveAside(const char* why)
{
    std::error_code error;
    int n = 1;
    while (isThere(m_path + ".corrupt-" + std::to_string(n)))
        ++n;
    const std::string suffix = ".corrupt-" + std::to_string(n);
    // A link is renamed itself; what it points to is never touched.
    for (const char* side : kSideFiles) {
        const std::string file = m_path + side;
        if (isThere(file))
            std::filesystem::rename(file, m_path + suffix + side, error);
    }
    platformLog(LogLevel::Error, kTag, "the settings store %s; moved aside to %s%s and started empty", why,
                m_path.c_str(), suffix.c_str());
}

bool SqliteKeyValueStore::recover(int code, const char* what)
{
    platformLog(LogLevel::Error, kTag, "cannot %s a setting: %s", what, sqlite3_errstr(code));
    if (!isCorruption(code) || !m_onDisk)
        return false;
    close();
    moveAside("was damaged");
    open();
    return true;
}

int SqliteKeyValueStore::stepOnce(Statement which, const std::string& key, const std::string* value,
                                  std::string* column)
{
    sqlite3_stmt* statement = this->*which;
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (value)
        sqlite3_bind_text(statement, 2, value->data(), static_cast<int>(value->size()), SQLITE_STATIC);
    const int code = sqlite3_step(statement);
    if (code == SQLITE_ROW && column) {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, 0));
        column->assign(bytes ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return code;
}

bool SqliteKeyValueStore::execute(Statement which, const char* what, const std::string& key,
                                  const std::string* value, std::string* column)
{
    int code = stepOnce(which, key, value, column);
    if (code != SQLITE_ROW && code != SQLITE_DONE && recover(code, what))
        code = stepOnce(which, key, value, column);
    return code == SQLITE_ROW;
}

std::optional<std::string> SqliteKeyValueStore::readText(const std::string& key)
{
    std::string value;
    if (!execute(&SqliteKeyValueStore::m_select, "read", key, nullptr, &value))
        return std::nullopt;
    return value;
}

void SqliteKeyValueStore::writeText(const std::string& key, const std::string& text)
{
    execute(&SqliteKeyValueStore::m_upsert, "write", key, &text, nullptr);
}

void SqliteKeyValueStore::deleteKey(const std::string& key)
{
    execute(&SqliteKeyValueStore::m_delete, "delete", key, nullptr, nullptr);
    // The write-ahead log still holds the pages as they were; fold it into the
    // file and empty it so the deleted value is gone from disk now, not at close.
    if (m_db)
        sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

} // namespace eng
