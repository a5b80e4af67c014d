#pragma once

#include <string>

namespace eng {

// The engine's settings store: typed values by key. Every set is written through
// at once; a get of a key that was never set, or whose stored text does not read
// as the asked type, gives the default.
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    virtual int getInt(const std::string& key, int defaultValue = 0) = 0;
    virtual float getFloat(const std::string& key, float defaultValue = 0.0f) = 0;
    virtual double getDouble(const std::string& key, double defaultValue = 0.0) = 0;
    virtual bool getBool(const std::string& key, bool defaultValue = false) = 0;
    virtual std::string getString(const std::string& key, const std::string& defaultValue = "") = 0;

    virtual void setInt(const std::string& key, int value) = 0;
    virtual void setFloat(const std::string& key, float value) = 0;
    virtual void setDouble(const std::string& key, double value) = 0;
    virtual void setBool(const std::string& key, bool value) = 0;
    virtual void setString(const std::string& key, const std::string& value) = 0;

    virtual bool hasKey(const std::string& key) = 0;
    virtual void deleteKey(const std::string& key) = 0;
    // Sets are already durable; kept because callers of a settings store expect it.
    virtual void flush() = 0;
};

} // namespace eng
