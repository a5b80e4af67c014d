/*
 * Converts amounts and percentages to the integers, texts and bounded values a display needs, and
 * reads an integer from the front of a text. Unusable input gives a defined value instead of an
 * error: NaN percentages and texts without leading digits become 0. Parsed numbers too large for
 * int are clamped to its range.
 */
#include "game/hud/HudNumbers.h"

#include "game/server/JsonReply.h"
#include "game/server/JsonText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

namespace {

constexpr float kEmptyPercent = 0.0f;
constexpr float kFullPercent = 100.0f;
constexpr int kTokenDecimals = 2;
constexpr long long kIntMin = std::numeric_limits<int>::min();
constexpr long long kIntMax = std::numeric_limits<int>::max();

bool isBlank(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

int HudNumbers::truncate(double value)
{
    return JsonReply::toInt(value).value_or(0);
}

std::string HudNumbers::coinText(float coins)
{
    return std::to_string(truncate(coins));
}

std::string HudNumbers::tokenText(float balance)
{
    return JsonText::fixed(balance, kTokenDecimals);
}

float HudNumbers::clampPercent(float percent)
{
    // Tested first because std::clamp would hand NaN back, as its comparisons with NaN are false.
    if (std::isnan(percent))
        return kEmptyPercent;
    return std::clamp(percent, kEmptyPercent, kFullPercent);
}

int HudNumbers::leadingInteger(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && isBlank(text[at]))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    // Accumulated as a negative number, whose range reaches one further.
    long long value = 0;
    for (; at < text.size() && isDigit(text[at]); ++at) {
        value = value * 10 - (text[at] - '0');
        // Stops early so a long run of digits cannot overflow long long; the clamp below then
        // settles the result, so 99999999999 gives 2147483647.
        if (value < kIntMin - 1)
            break;
    }
    if (!negative)
        value = -value;
    return static_cast<int>(std::clamp(value, kIntMin, kIntMax));
}
