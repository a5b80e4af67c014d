/*
 * Holds the helpers for time, text checks and clamping, and the storage of the two device flags,
 * which start out false. Both time helpers read the same clock: the broken-down time is the
 * seconds count converted to UTC.
 */
#include "game/core/GameUtils.h"

#include "engine/base/Clock.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr std::size_t kShortestPassword = 6;

} // namespace

bool GameUtils::ipad = false;
bool GameUtils::iphoneUHD = false;

std::tm* GameUtils::getCurrentTime()
{
    static std::tm shared {};
    const std::time_t now = static_cast<std::time_t>(getCurrentLongTime());
    gmtime_r(&now, &shared);
    return &shared;
}

int64_t GameUtils::getCurrentLongTime()
{
    return eng::WallClock::nowSeconds();
}

bool GameUtils::is_email(const std::string& text)
{
    const std::size_t at = text.find('@');
    return at != std::string::npos && text.find('.', at + 1) != std::string::npos;
}

bool GameUtils::is_password(const std::string& text)
{
    return text.size() >= kShortestPassword;
}

bool GameUtils::findSubstrInString(const std::string& text, const std::string& needle)
{
    return text.find(needle.c_str()) != std::string::npos;
}

float GameUtils::clamp(float value, float min, float max)
{
    if (value <= min)
        return min;
    if (value >= max)
        return max;
    return value;
}

std::string GameUtils::getMessageCode(int)
{
    return {};
}

std::string GameUtils::toLowerCase(std::string text)
{
    // std::tolower is undefined for negative values other than EOF, which a plain char can hold
    // for bytes above 127, hence the unsigned char.
    std::transform(text.begin(), text.end(), text.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}
