/*
 * Brackets every store write or removal between two journal lines, one with the request before the
 * SQLite call and an "A" after it. The order carries the meaning: an "A" written first would
 * acknowledge a change that might not have happened. When the journal cannot be opened the
 * descriptor stays negative, lines are dropped and the store works as usual.
 */
#include "app/JournaledKeyValueStore.h"

#include "engine/base/Log.h"

#include <picojson.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace korvel {

namespace {

constexpr mode_t kJournalMode = 0600;

// JSON escaping keeps a record on one line: a line break inside a stored text becomes \n, so the
// only raw one is the terminator.
std::string lineOf(std::initializer_list<std::string> fields)
{
    picojson::array array;
    for (const std::string& field : fields)
        array.emplace_back(field);
    return picojson::value(array).serialize() + "\n";
}

} // namespace

JournaledKeyValueStore::JournaledKeyValueStore(std::string path, const std::string& journal)
    : SqliteKeyValueStore(std::move(path))
    , m_journal(::open(journal.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, kJournalMode))
{
    if (m_journal < 0)
        eng::log("store journal: cannot open %s: %s", journal.c_str(), std::strerror(errno));
}

JournaledKeyValueStore::~JournaledKeyValueStore()
{
    if (m_journal >= 0)
        ::close(m_journal);
}

void JournaledKeyValueStore::deleteKey(const std::string& key)
{
    append(lineOf({ "D", key }));
    SqliteKeyValueStore::deleteKey(key);
    append(lineOf({ "A" }));
}

void JournaledKeyValueStore::writeText(const std::string& key, const std::string& text)
{
    append(lineOf({ "W", key, text }));
    SqliteKeyValueStore::writeText(key, text);
    append(lineOf({ "A" }));
}

void JournaledKeyValueStore::append(const std::string& line)
{
    if (m_journal < 0)
        return;
    // One write() a line: with O_APPEND the line lands whole or not at all for a killed process.
    const ssize_t written = ::write(m_journal, line.data(), line.size());
    // A short or failed write is only logged; the store operation still goes ahead.
    if (written != static_cast<ssize_t>(line.size()))
        eng::log("store journal: a line was not written whole");
}

} // namespace korvel
