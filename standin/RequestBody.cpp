/*
 * Parses a request's JSON object and hands out its members by type. A missing or unusable member
 * comes back as an empty optional, which callers such as MineRules turn into a bad request.
 */
#include "standin/RequestBody.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace standin {

// A blank body counts as an empty object, so it parses, and its members are then simply missing.
std::optional<RequestBody> RequestBody::parse(const std::string& text)
{
    if (text.find_first_not_of(" \t\r\n") == std::string::npos)
        return RequestBody(picojson::object {});
    picojson::value value;
    std::string error;
    const std::string::const_iterator end = picojson::parse(value, text.begin(), text.end(), &error);
    if (!error.empty() || !value.is<picojson::object>())
        return std::nullopt;
    // Nothing but blanks may follow the object.
    if (std::find_if(end, text.end(), [](char c) { return c != ' ' && c != '\t' && c != '\r' && c != '\n'; })
        != text.end())
        return std::nullopt;
    return RequestBody(value.get<picojson::object>());
}

const picojson::value* RequestBody::member(const std::string& key) const
{
    const auto it = m_object.find(key);
    return it == m_object.end() ? nullptr : &it->second;
}

std::optional<std::string> RequestBody::text(const std::string& key) const
{
    const picojson::value* value = member(key);
    if (!value || !value->is<std::string>())
        return std::nullopt;
    return value->get<std::string>();
}

// Accepts a JSON number or a string that is a number from end to end, so "12" gives 12 and "12a"
// nothing. from_chars also reads "inf" and "nan", hence the isfinite test.
std::optional<double> RequestBody::number(const std::string& key) const
{
    const picojson::value* value = member(key);
    if (!value)
        return std::nullopt;
    if (value->is<double>())
        return value->get<double>();
    if (!value->is<std::string>())
        return std::nullopt;
    const std::string& text = value->get<std::string>();
    double parsed = 0;
    const auto [last, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (text.empty() || error != std::errc() || last != text.data() + text.size() || !std::isfinite(parsed))
        return std::nullopt;
    return parsed;
}

std::optional<long long> RequestBody::whole(const std::string& key, long long low, long long high) const
{
    const std::optional<double> value = number(key);
    if (!value || std::floor(*value) != *value || *value < static_cast<double>(low)
        || *value > static_cast<double>(high))
        return std::nullopt;
    return static_cast<long long>(*value);
}

// Takes a JSON boolean or exactly "true" or "false" as text; 1 or "True" gives nothing.
std::optional<bool> RequestBody::flag(const std::string& key) const
{
    const picojson::value* value = member(key);
    if (value && value->is<bool>())
        return value->get<bool>();
    if (const std::optional<std::string> text = this->text(key); text && (*text == "true" || *text == "false"))
        return *text == "true";
    return std::nullopt;
}

} // namespace standin
