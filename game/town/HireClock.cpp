/*
 * Turns a shift's end and the server's clock into the texts on a miner's board. millisecondsLeft
 * gives the remaining time, split breaks it into parts, and minedBlocks and timeText work from
 * those parts. Nothing is stored here, so the caller keeps the clock and moves it on with tick.
 */
#include "game/town/HireClock.h"

#include "game/core/MinerData.h"

#include <cstdio>
#include <limits>

namespace {

constexpr int64_t kSecond = 1000;
constexpr int64_t kMinute = 60 * kSecond;
constexpr int64_t kHour = 60 * kMinute;
constexpr int64_t kDay = 24 * kHour;
constexpr float kMinutesPerHour = 60;

} // namespace

HireClock::Parts HireClock::split(int64_t remaining)
{
    Parts parts;
    // Whole days are dropped: 93,784,000 ms is 26 h 3 min 4 s and gives 2, 3 and 4.
    parts.hours = static_cast<int>(remaining / kHour - (remaining / kDay) * 24);
    parts.minutes = static_cast<int>(remaining / kMinute - (remaining / kHour) * 60);
    parts.seconds = static_cast<int>(remaining / kSecond - (remaining / kMinute) * 60);
    return parts;
}

int64_t HireClock::millisecondsLeft(int64_t end, int64_t now)
{
    int64_t left = 0;
    if (!__builtin_sub_overflow(end, now, &left))
        return left;
    // The difference overflows only when the operands have opposite signs, so comparing them tells
    // which limit applies.
    return end < now ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
}

int64_t HireClock::tick(int64_t now)
{
    int64_t next = 0;
    return __builtin_add_overflow(now, kTickMilliseconds, &next) ? std::numeric_limits<int64_t>::max() : next;
}

float HireClock::shiftBlocks(const MinerData& miner)
{
    return miner.blocksPerHour * static_cast<float>(miner.hoursToUse);
}

float HireClock::minedBlocks(const MinerData& miner, const Parts& left)
{
    const float minutesLeft = static_cast<float>(left.hours * 60 + left.minutes);
    // At 30 blocks an hour for 8 hours with 2 h 30 min left, this is 240 - 0.5 * 150 = 165.
    return shiftBlocks(miner) + (miner.blocksPerHour / -kMinutesPerHour) * minutesLeft;
}

std::string HireClock::timeText(const Parts& left)
{
    if (left.ended())
        return kShiftOver;
    char text[48];
    std::snprintf(text, sizeof text, kTimeFormat, left.hours, left.minutes, left.seconds);
    return text;
}

std::string HireClock::blocksText(float blocks)
{
    char text[64];
    std::snprintf(text, sizeof text, kBlocksFormat, static_cast<double>(blocks));
    return text;
}
