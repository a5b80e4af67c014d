/*
 * Converts numbers and booleans to text and back. Readers accept more than their own writer
 * produces, so a value saved as one type can often be read as another; text that fits no accepted
 * form gives nullopt.
 */
#include "engine/services/StoredText.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace eng::StoredText {

namespace {

// Locale-independent: the store's text must read back the same everywhere.
template <class T>
std::string formatNumber(T value)
{
    // The shortest form of a double needs at most 24 characters, so 64 is enough.
    char buffer[64];
    // Writes the shortest text that reads back to the same value, so 0.1f becomes "0.1".
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

template <class T>
std::optional<T> parseWhole(const std::string& text)
{
    T value {};
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto result = std::from_chars(begin, end, value);
    // The whole text must be used: "12" parses, but "12px" and an empty text do not.
    if (result.ec != std::errc() || result.ptr != end)
        return std::nullopt;
    return value;
}

} // namespace

std::string fromInt(int value) { return formatNumber(value); }
std::string fromFloat(float value) { return formatNumber(value); }
std::string fromDouble(double value) { return formatNumber(value); }
std::string fromBool(bool value) { return value ? "true" : "false"; }

std::optional<int> toInt(const std::string& text)
{
    if (auto whole = parseWhole<int>(text))
        return whole;
    // A value stored as a real still reads as an integer, truncated, when it fits.
    if (auto real = toDouble(text)) {
        // "3.9" gives 3 and "-3.9" gives -3, while "3000000000" ends as nullopt. The range test
        // comes before the cast, which is undefined for values that do not fit.
        if (std::isfinite(*real) && *real >= INT_MIN && *real <= INT_MAX)
            return static_cast<int>(*real);
    }
    if (text == "true")
        return 1;
    if (text == "false")
        return 0;
    return std::nullopt;
}

std::optional<float> toFloat(const std::string& text)
{
    if (auto value = toDouble(text))
        return static_cast<float>(*value);
    return std::nullopt;
}

std::optional<double> toDouble(const std::string& text)
{
    if (auto value = parseWhole<double>(text))
        return value;
    if (text == "true")
        return 1.0;
    if (text == "false")
        return 0.0;
    return std::nullopt;
}

std::optional<bool> toBool(const std::string& text)
{
    if (text == "true")
        return true;
    if (text == "false")
        return false;
    // Any nonzero number is true: "2" gives true, "0.0" false.
    if (auto value = parseWhole<double>(text))
        return *value != 0.0;
    return std::nullopt;
}

} // namespace eng::StoredText
