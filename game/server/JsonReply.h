#pragma once

#include <picojson.h>

#include <cstdint>
#include <optional>
#include <string>

// Checked reading of a server reply. A key whose value has another type counts
// as absent, so a reply of the wrong shape degrades to "missing" instead of an
// unchecked access. A view: the object must outlive it.
class JsonReply {
public:
    explicit JsonReply(const picojson::object& object) : replyObject(&object) {}

    bool has(const std::string& key) const { return find(key) != nullptr; }
    // Null when absent; the raw value, for callers that branch on its type.
    const picojson::value* find(const std::string& key) const;

    std::optional<std::string> getString(const std::string& key) const;
    std::string getStringOr(const std::string& key, std::string fallback) const;
    std::optional<double> getNumber(const std::string& key) const;
    // A number truncated toward zero and saturated to the int range.
    std::optional<int> getInt(const std::string& key) const;
    // A count or a capacity that a reply writes: an int as above, floored at 0.
    // Every reply handler reads counts through this, so that nothing from the
    // server stores a count below zero.
    std::optional<int> getCount(const std::string& key) const;
    std::optional<bool> getBool(const std::string& key) const;
    std::optional<JsonReply> getObject(const std::string& key) const;
    // Null when absent or not an array.
    const picojson::array* getArray(const std::string& key) const;

    const picojson::object& object() const { return *replyObject; }

    // The same checks for array elements and other loose values.
    static std::optional<std::string> asString(const picojson::value& value);
    static std::optional<double> asNumber(const picojson::value& value);
    static std::optional<int> asInt(const picojson::value& value);
    static std::optional<bool> asBool(const picojson::value& value);
    static std::optional<JsonReply> asObject(const picojson::value& value);

    // Truncates toward zero and saturates; NaN has no integer.
    static std::optional<int> toInt(double number);
    // The same for 64 bits: clock values in milliseconds.
    static std::optional<int64_t> toInt64(double number);

private:
    const picojson::object* replyObject;
};
