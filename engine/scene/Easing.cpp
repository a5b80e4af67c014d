/*
 * Pure functions from progress to eased progress. Each asks atEnd first, which pins the two ends,
 * so rounding in the formulas cannot leave an action just short of its goal. Between the ends a
 * result may pass 1, as elasticOut's does.
 */
#include "engine/scene/Easing.h"

#include <cmath>
#include <numbers>

namespace eng::easing {

namespace {

// Progress outside 0..1 is treated as the nearer end; `result` is written only when this returns
// true.
bool atEnd(float t, float& result)
{
    if (t <= 0 || t >= 1) {
        result = t <= 0 ? 0.0f : 1.0f;
        return true;
    }
    return false;
}

} // namespace

float bounceOut(float t)
{
    float end;
    if (atEnd(t, end))
        return end;
    // Four falling arcs, each lower than the one before.
    struct Arc {
        float until, centre, floor;
    };
    static constexpr Arc arcs[] = {
        { 1 / 2.75f, 0, 0 },
        { 2 / 2.75f, 1.5f / 2.75f, 0.75f },
        { 2.5f / 2.75f, 2.25f / 2.75f, 0.9375f },
        { 1, 2.625f / 2.75f, 0.984375f },
    };
    for (const Arc& arc : arcs)
        if (t < arc.until || &arc == &arcs[3]) {
            // At 0.5 the second arc applies: x is about -0.045, which gives about 0.016 above the
            // floor of 0.75.
            const float x = t - arc.centre;
            return 7.5625f * x * x + arc.floor;
        }
    return 1;
}

float bounceIn(float t)
{
    float end;
    if (atEnd(t, end))
        return end;
    return 1 - bounceOut(1 - t);
}

float elasticOut(float t, float period)
{
    float end;
    if (atEnd(t, end))
        return end;
    if (period <= 0)
        period = 0.3f;
    const float shift = period / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - shift) * 2 * std::numbers::pi_v<float> / period) + 1;
}

float easeIn(float t, float rate)
{
    float end;
    return atEnd(t, end) ? end : std::pow(t, rate);
}

float easeOut(float t, float rate)
{
    float end;
    return atEnd(t, end) ? end : std::pow(t, 1 / rate);
}

float easeInOut(float t, float rate)
{
    float end;
    if (atEnd(t, end))
        return end;
    const float doubled = t * 2;
    // With rate 2, progress 0.25 gives 0.125 and 0.75 gives 0.875; both halves meet at 0.5.
    return doubled < 1 ? 0.5f * std::pow(doubled, rate) : 1 - 0.5f * std::pow(2 - doubled, rate);
}

} // namespace eng::easing
