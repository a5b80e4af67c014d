#pragma once

#include "engine/services/KeyValueStore.h"

#include <map>
#include <string>

namespace eng {

// The key-value store kept in memory, for unit tests and as the fallback when no
// store has been installed.
class MemoryKeyValueStore : public KeyValueStore {
public:
    int getInt(const std::string& key, int defaultValue = 0) override;
    float getFloat(const std::string& key, float defaultValue = 0.0f) override;
    double getDouble(const std::string& key, double defaultValue = 0.0) override;
    bool getBool(const std::string& key, bool defaultValue = false) override;
    std::string getString(const std::string& key, const std::string& defaultValue = "") override;

    void setInt(const std::string& key, int value) override;
    void setFloat(const std::string& key, float value) override;
    void setDouble(const std::string& key, double value) override;
    void setBool(const std::string& key, bool value) override;
    void setString(const std::string& key, const std::string& value) override;

    bool hasKey(const std::string& key) override;
    void deleteKey(const std::string& key) override;
    void flush() override { }

    const std::map<std::string, std::string>& values() const { return m_values; }

private:
    const std::string* find(const std::string& key) const;
    std::map<std::string, std::string> m_values;
};

} // namespace eng
