#pragma once

#include "engine/services/KeyValueStore.h"

#include <optional>
#include <string>

namespace eng {

// The typed half every store shares: values kept as text (StoredText), so a
// back-end only reads and writes the text of one key.
class TextKeyValueStore : public KeyValueStore {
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
    void setString(const std::string& key, const std::string& value) override { writeText(key, value); }

    bool hasKey(const std::string& key) override { return readText(key).has_value(); }

protected:
    virtual std::optional<std::string> readText(const std::string& key) = 0;
    virtual void writeText(const std::string& key, const std::string& text) = 0;
};

} // namespace eng
