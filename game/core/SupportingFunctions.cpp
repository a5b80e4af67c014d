/*
 * Wraps a range of cached frames in an animate action that plays once; the sheet argument is
 * unnamed and ignored, so its value changes nothing.
 */
#include "game/core/SupportingFunctions.h"

#include "game/core/GameUtils.h"

#include "engine/ui/Animate.h"

namespace {

constexpr int kPlayedOnce = 1;

} // namespace

eng::Animate* SupportingFunctions::createAnimationForSprite(const std::string&, const std::string& prefix, int first,
                                                            int last, float delay)
{
    return eng::Animate::create(GameUtils::animationWithCachedFrames(prefix, first, last, kPlayedOnce, delay));
}
