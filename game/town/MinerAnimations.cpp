/*
 * Builds a miner's animations by putting the miner's name into a sheet's file and frame patterns
 * and handing both, with the frame count and delay, to one shared helper. The idle and digging
 * loops wrap that single pass in an endless repeat, while the hired sequence returns it bare.
 */
#include "game/town/MinerAnimations.h"

#include "game/core/GameUtils.h"

#include "engine/scene/RepeatForever.h"
#include "engine/ui/Animate.h"

#include <cstdio>

namespace {

struct Sheet {
    const char* file;
    const char* frames;
    int count;
};
constexpr Sheet kIdle { "mineIdle%s.plist", "mineIdle%s_", 22 };
constexpr float kIdleDelay = 0.07f;
constexpr Sheet kDigging { "miner%sFrames.plist", "miner%s_", 16 };
constexpr Sheet kHired { "miner%sHired.plist", "miner%sHired_", 8 };
constexpr float kHiredDelay = 0.08f;

eng::Animate* once(const Sheet& sheet, const std::string& name, float delay)
{
    return GameUtils::playBlastAnimation(MinerAnimations::named(sheet.file, name),
                                         MinerAnimations::named(sheet.frames, name), 1, sheet.count, 1, delay);
}

} // namespace

std::string MinerAnimations::named(const char* format, const std::string& name)
{
    // With "miner%sHired.plist" and the name "Bob" the text is "minerBobHired.plist". A result
    // longer than 255 characters is cut, still terminated. The format must hold a single "%s",
    // since the name is the only argument.
    char text[256];
    std::snprintf(text, sizeof text, format, name.c_str());
    return text;
}

eng::Action* MinerAnimations::idle(const std::string& name)
{
    return eng::RepeatForever::create(once(kIdle, name, kIdleDelay));
}

eng::Action* MinerAnimations::digging(const std::string& name, float frameDelay)
{
    return eng::RepeatForever::create(once(kDigging, name, frameDelay));
}

eng::Animate* MinerAnimations::hired(const std::string& name)
{
    return once(kHired, name, kHiredDelay);
}
