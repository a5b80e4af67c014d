#include "game/server/JsonReply.h"

#include <cmath>
#include <limits>

const picojson::value* JsonReply::find(const std::string& key) const
{
    auto it = m_object->find(key);
    return it == m_object->end() ? nullptr : &it->second;
}

std::optional<std::string> JsonReply::getString(const std::string& key) const
{
    const picojson::value* value = find(key);
    return value ? asString(*value) : std::nullopt;
}

std::string JsonReply::getStringOr(const std::string& key, std::string fallback) const
{
    return getString(key).value_or(std::move(fallback));
}

std::optional<double> JsonReply::getNumber(const std::string& key) const
{
    const picojson::value* value = find(key);
    return value ? asNumber(*value) : std::nullopt;
}

std::optional<int> JsonReply::getInt(const std::string& key) const
{
    const picojson::value* value = find(key);
    return value ? asInt(*value) : std::nullopt;
}

std::optional<bool> JsonReply::getBool(const std::string& key) const
{
    const picojson::value* value = find(key);
    return value ? asBool(*value) : std::nullopt;
}

std::optional<JsonReply> JsonReply::getObject(const std::string& key) const
{
    const picojson::value* value = find(key);
    return value ? asObject(*value) : std::nullopt;
}

const picojson::array* JsonReply::getArray(const std::string& key) const
{
    const picojson::value* value = find(key);
    return value && value->is<picojson::array>() ? &value->get<picojson::array>() : nullptr;
}

std::optional<std::string> JsonReply::asString(const picojson::value& value)
{
    if (!value.is<std::string>())
        return std::nullopt;
    return value.get<std::string>();
}

std::optional<double> JsonReply::asNumber(const picojson::value& value)
{
    if (!value.is<double>())
        return std::nullopt;
    return value.get<double>();
}

std::optional<int> JsonReply::asInt(const picojson::value& value)
{
    const std::optional<double> number = asNumber(value);
    return number ? toInt(*number) : std::nullopt;
}

std::optional<bool> JsonReply::asBool(const picojson::value& value)
{
    if (!value.is<bool>())
        return std::nullopt;
    return value.get<bool>();
}

std::optional<JsonReply> JsonReply::asObject(const picojson::value& value)
{
    if (!value.is<picojson::object>())
        return std::nullopt;
    return JsonReply(value.get<picojson::object>());
}

namespace {

template <typename Integer>
std::optional<Integer> truncateSaturated(double number)
{
    if (std::isnan(number))
        return std::nullopt;
    // The highest value of a 64-bit integer rounds up as a double, so the test is >=.
    constexpr double kLowest = static_cast<double>(std::numeric_limits<Integer>::min());
    constexpr double kHighest = static_cast<double>(std::numeric_limits<Integer>::max());
    if (number <= kLowest)
        return std::numeric_limits<Integer>::min();
    if (number >= kHighest)
        return std::numeric_limits<Integer>::max();
    return static_cast<Integer>(std::trunc(number));
}

} // namespace

std::optional<int> JsonReply::toInt(double number)
{
    return truncateSaturated<int>(number);
}

std::optional<int64_t> JsonReply::toInt64(double number)
{
    return truncateSaturated<int64_t>(number);
}
