#pragma once

#include <string>

namespace eng {

enum class RewardedVideoFinishState { Completed, Skipped, Error };
enum class RewardedVideoPlacementState { NotAvailable, Disabled, Waiting, Ready, NoFill };

// What the advertising plugin reports. Every call arrives on the main thread,
// in the frame's task step, never from inside the plugin call that caused it.
class RewardedVideoListener {
public:
    virtual ~RewardedVideoListener() = default;

    virtual void onReady(const std::string& placement) = 0;
    virtual void onStart(const std::string& placement) = 0;
    virtual void onFinish(const std::string& placement, RewardedVideoFinishState state) = 0;
    virtual void onError(int code, const std::string& message) = 0;
    virtual void onClick(const std::string& placement) = 0;
    virtual void onPlacementStateChanged(const std::string& placement, RewardedVideoPlacementState oldState,
                                         RewardedVideoPlacementState newState)
        = 0;
};

} // namespace eng
