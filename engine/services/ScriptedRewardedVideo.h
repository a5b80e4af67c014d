#pragma once

#include "engine/services/MainThreadChannel.h"
#include "engine/services/RewardedVideo.h"
#include "engine/services/RewardedVideoListener.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace eng {

// The headless plugin: tests decide readiness and when a video starts, ends or
// fails. Every report is queued to the main thread and reaches the listener set
// at the time it runs.
class ScriptedRewardedVideo : public RewardedVideo {
public:
    void initialize() override;
    bool isInitialized() const override { return m_initializeCount > 0; }
    void setListener(RewardedVideoListener* listener) override { m_listener = listener; }
    RewardedVideoListener* getListener() const override { return m_listener; }
    bool isReady(const std::string& placement) const override;
    // A ready placement reports started; what follows is the script's.
    void show(const std::string& placement) override;

    // Reports the state change and, when it becomes ready, ready.
    void setReady(const std::string& placement, bool ready);
    void finish(const std::string& placement, RewardedVideoFinishState state);
    void fail(int code, const std::string& message);
    void click(const std::string& placement);

    int getInitializeCount() const { return m_initializeCount; }
    // Placements actually shown, in order (a show of an unready one is not here).
    const std::vector<std::string>& shownPlacements() const { return m_shown; }
    const std::string& getPlaying() const { return m_playing; }

protected:
    void report(std::function<void(RewardedVideoListener&)> call);
    void setPlacementState(const std::string& placement, RewardedVideoPlacementState state);
    RewardedVideoPlacementState getPlacementState(const std::string& placement) const;

private:
    int m_initializeCount { 0 };
    RewardedVideoListener* m_listener { nullptr };
    std::map<std::string, RewardedVideoPlacementState> m_states;
    std::vector<std::string> m_shown;
    // The placement whose video is on screen, empty when none.
    std::string m_playing;
    MainThreadChannel m_channel;
};

} // namespace eng
