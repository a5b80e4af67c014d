/*
 * Limits a volume to 0..1.
 */
#include "engine/services/AudioEngine.h"

namespace eng {

float AudioEngine::clampVolume(float volume)
{
    // Negated so that NaN, which fails every comparison, becomes 0.
    if (!(volume > 0.0f))
        return 0.0f;
    return volume > 1.0f ? 1.0f : volume;
}

} // namespace eng
