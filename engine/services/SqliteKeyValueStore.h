#pragma once

#include "engine/services/TextKeyValueStore.h"

#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

// The settings store in an SQLite file: one row per key, the value as text
// (StoredText), every set its own committed transaction. The journal is a WAL
// with synchronous=NORMAL: a set that has returned survives the process being
// killed; only a power loss may drop the last few.
//
// A file that is corrupt or not a database is logged, moved aside (the name
// gets ".corrupt-N") and replaced by an empty store; one that cannot be opened at
// all leaves the store in memory for the session. Main thread only.
class SqliteKeyValueStore : public TextKeyValueStore {
public:
    explicit SqliteKeyValueStore(std::string path);
    SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
    SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;
    ~SqliteKeyValueStore() override;

    void deleteKey(const std::string& key) override;
    void flush() override { }

    const std::string& getPath() const { return m_path; }
    // False when the file could not be opened and the store lives in memory.
    bool isOnDisk() const { return m_onDisk; }

protected:
    std::optional<std::string> readText(const std::string& key) override;
    void writeText(const std::string& key, const std::string& text) override;

private:
    enum class OpenResult { Ready, Unreadable, Failed };

    OpenResult openFile(const std::string& file);
    void open();
    void close();
    void moveAside(const char* why);
    // After an error from SQLite: a corrupt file is replaced, anything else logged.
    // Returns true when the store was replaced, so the caller may try once more.
    bool recover(int code, const char* what);

    using Statement = sqlite3_stmt* SqliteKeyValueStore::*;
    // One step of a statement bound to the key (and value); the first column of a
    // row goes to `column`. Returns SQLite's code.
    int stepOnce(Statement which, const std::string& key, const std::string* value, std::string* column);
    // stepOnce, and once more after replacing a corrupt file. True when a row came.
    bool execute(Statement which, const char* what, const std::string& key, const std::string* value,
                 std::string* column);

    std::string m_path;
    bool m_onDisk { false };
    sqlite3* m_db { nullptr };
    sqlite3_stmt* m_select { nullptr };
    sqlite3_stmt* m_upsert { nullptr };
    sqlite3_stmt* m_delete { nullptr };
};

} // namespace eng
