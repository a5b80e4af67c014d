/*
 * Divides target by measured and lets the quotient through only when measured is above zero and
 * the result is finite; otherwise it reports the asset and returns 1.
 */
#include "game/core/LayoutScale.h"

#include "engine/assets/MissingAssetLog.h"

#include <cmath>

namespace {

constexpr float kNeutralScale = 1.0f;
constexpr const char* kAssetKind = "image size (scale kept at 1)";

} // namespace

float LayoutScale::fit(float target, float measured, const std::string& asset)
{
    if (measured > 0) {
        const float scale = target / measured;
        if (std::isfinite(scale))
            return scale;
    }
    eng::MissingAssetLog::getInstance().report(kAssetKind, asset);
    return kNeutralScale;
}
