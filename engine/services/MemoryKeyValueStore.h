#pragma once

#include "engine/services/TextKeyValueStore.h"

#include <map>
#include <string>

namespace eng {

// The key-value store kept in memory, for unit tests and as the fallback when no
// store has been installed.
class MemoryKeyValueStore : public TextKeyValueStore {
public:
    bool hasKey(const std::string& key) override { return m_values.count(key) > 0; }
    void deleteKey(const std::string& key) override { m_values.erase(key); }
    void flush() override { }

    const std::map<std::string, std::string>& values() const { return m_values; }

protected:
    std::optional<std::string> readText(const std::string& key) override;
    void writeText(const std::string& key, const std::string& text) override { m_values[key] = text; }

private:
    std::map<std::string, std::string> m_values;
};

} // namespace eng
