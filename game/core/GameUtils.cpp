#include "game/core/GameUtils.h"

#include "engine/base/Clock.h"

#include <algorithm>
#include <cctype>

int64_t GameUtils::getCurrentLongTime()
{
    return eng::WallClock::nowSeconds();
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
    std::transform(text.begin(), text.end(), text.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}
