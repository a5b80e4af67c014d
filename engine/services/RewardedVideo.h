#pragma once

#include <string>

namespace eng {

class RewardedVideoListener;

// The rewarded-video advertising plugin.
class RewardedVideo {
public:
    virtual ~RewardedVideo() = default;

    // Idempotent: the launch and the first use both call it.
    virtual void initialize() = 0;
    virtual bool isInitialized() const = 0;
    // Not owned; null stops the reports. The listener must outlive its setting.
    virtual void setListener(RewardedVideoListener* listener) = 0;
    virtual RewardedVideoListener* getListener() const = 0;
    virtual bool isReady(const std::string& placement) const = 0;
    // Shows the placement when it is ready; otherwise nothing happens (no report).
    virtual void show(const std::string& placement) = 0;
};

} // namespace eng
