#pragma once

#include "engine/services/SqliteKeyValueStore.h"

#include <string>

namespace korvel {

// The desktop store that also keeps, in a journal file, what it was asked to
// write and which writes had returned: a line ["W", key, stored text] (or
// ["D", key] for a removal) before each write, and ["A"] once the write has
// returned. A program killed at any moment leaves at most one write without its
// ["A"]; every acknowledged one must be in the store after a restart, which is
// what the kill-during-play test checks. Lines are written unbuffered, so the
// kernel has them even when the process dies right after.
class JournaledKeyValueStore : public eng::SqliteKeyValueStore {
public:
    JournaledKeyValueStore(std::string path, const std::string& journal);
    JournaledKeyValueStore(const JournaledKeyValueStore&) = delete;
    JournaledKeyValueStore& operator=(const JournaledKeyValueStore&) = delete;
    ~JournaledKeyValueStore() override;

    void deleteKey(const std::string& key) override;

protected:
    void writeText(const std::string& key, const std::string& text) override;

private:
    void append(const std::string& line);

    int m_journal { -1 };
};

} // namespace korvel
