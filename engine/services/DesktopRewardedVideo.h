#pragma once

#include "engine/services/MainThreadChannel.h"
#include "engine/services/ScriptedRewardedVideo.h"

#include <string>
#include <vector>

namespace eng {

// The desktop plugin: once initialised, the configured placements are ready (or
// none, to try the game without videos); a shown video reports started and,
// after its length in game time, finished (completed). Game time is counted in
// frames: each frame runs the main-thread queue once, and the countdown moves
// one frame per run.
class DesktopRewardedVideo : public ScriptedRewardedVideo {
public:
    struct Settings {
        bool ready { true };
        std::vector<std::string> placements { "rewardedVideo" };
        float videoSeconds { 3.0f };
        float frameSeconds { 1.0f / 60.0f };
    };

    DesktopRewardedVideo();
    explicit DesktopRewardedVideo(Settings settings);

    void initialize() override;
    void show(const std::string& placement) override;

    int getFramesLeft() const { return m_framesLeft; }

private:
    void countDown(std::string placement);

    Settings m_settings;
    int m_framesLeft { 0 };
    MainThreadChannel m_frames;
};

} // namespace eng
