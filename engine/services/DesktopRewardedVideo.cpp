/*
 * Simulates a video by adding a frame countdown to the scripted base class: show() posts the first
 * step, and each step posts the next until finish() is called.
 */
#include "engine/services/DesktopRewardedVideo.h"

#include <algorithm>
#include <cmath>

namespace eng {

DesktopRewardedVideo::DesktopRewardedVideo()
    : DesktopRewardedVideo(Settings {})
{
}

DesktopRewardedVideo::DesktopRewardedVideo(Settings settings)
    : m_settings(std::move(settings))
{
}

void DesktopRewardedVideo::initialize()
{
    // Read before the base call, so that only a call that finds the plugin uninitialised marks
    // placements ready.
    const bool first = !isInitialized();
    ScriptedRewardedVideo::initialize();
    if (first && m_settings.ready)
        for (const std::string& placement : m_settings.placements)
            setReady(placement, true);
}

void DesktopRewardedVideo::show(const std::string& placement)
{
    // An unchanged count means the base class did not show the video, so no countdown starts.
    const std::size_t shownBefore = shownPlacements().size();
    ScriptedRewardedVideo::show(placement);
    if (shownPlacements().size() == shownBefore)
        return;
    const float frames = m_settings.frameSeconds > 0.0f ? m_settings.videoSeconds / m_settings.frameSeconds : 0.0f;
    // The defaults give 3 / (1/60) = 180 frames. The minimum of 1 makes even a zero-length video
    // finish from the queue, not inside show().
    m_framesLeft = std::max(1, static_cast<int>(std::lround(frames)));
    m_frames.post([this, placement] { countDown(placement); });
}

void DesktopRewardedVideo::countDown(std::string placement)
{
    if (--m_framesLeft > 0) {
        // Posted from inside the queue's run, so it waits for the next frame.
        m_frames.post([this, placement] { countDown(placement); });
        return;
    }
    finish(placement, RewardedVideoFinishState::Completed);
}

} // namespace eng
