/*
 * Looks keys up in a picojson object and hands out a value only after checking its stored type.
 * The keyed getters start from find and leave the type test to the static as-functions, which also
 * serve array elements; getArray does its own test. A missing key and a value of another type look
 * the same to a caller, who needs find or has to tell them apart.
 */
#include "game/server/JsonReply.h"

#include "engine/base/Numbers.h"

#include <algorithm>

const picojson::value* JsonReply::find(const std::string& key) const
{
    auto it = replyObject->find(key);
    return it == replyObject->end() ? nullptr : &it->second;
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

// Absence is kept apart from zero: -3 gives 0 and 7 gives 7, but a string or a missing key gives
// nothing.
std::optional<int> JsonReply::getCount(const std::string& key) const
{
    const std::optional<int> value = getInt(key);
    return value ? std::max(*value, 0) : value;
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

// The pointer leads into the viewed object, so it must not be kept longer than that object.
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

// Through toInt, 2.9 gives 2, -2.9 gives -2 and 3e9 gives 2147483647. NaN gives nothing, just like
// a value that is no number.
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

// The new view points at the object inside value, not at a copy, so value must outlive it.
std::optional<JsonReply> JsonReply::asObject(const picojson::value& value)
{
    if (!value.is<picojson::object>())
        return std::nullopt;
    return JsonReply(value.get<picojson::object>());
}


std::optional<int> JsonReply::toInt(double number)
{
    return eng::truncateSaturated<int>(number);
}

std::optional<int64_t> JsonReply::toInt64(double number)
{
    return eng::truncateSaturated<int64_t>(number);
}
