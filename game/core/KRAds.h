#pragma once

#include "engine/services/RewardedVideoListener.h"

#include <cstdint>
#include <string>

class KRAdsDelegate;

// What a rewarded video was shown for, stored under "AdType" before it is shown.
enum Ad_Type : int {
    AD_NONE = 0,
    // The only type that pays.
    AD_REWARD_COINS = 1,
    // Declared for the stored values' sake; nothing stores it.
    AD_REWARD_50 = 2,
    // Stored by the town on the way back from the mine; no video follows it.
    AD_MINE_RETURN = 3,
};

// The game's one listener of the rewarded-video plugin: shows the video, keeps
// "AdsRunningStatus" while it plays and, when it ends, pays by the stored ad type
// through the one registered delegate, then puts the running scene's music back.
class KRAds : public eng::RewardedVideoListener {
public:
    static constexpr const char* kRewardedPlacement = "rewardedVideo";
    // How long a watched video keeps the next one from being offered.
    static constexpr int64_t kRewardCooldownSeconds = 1800;

    // Made on first use and kept for the process. Registers itself with the
    // installed plugin (again, when another plugin has been installed since).
    static KRAds* getInstance();

    // Not owned; the last call wins.
    void setAdsDelegate(KRAdsDelegate* delegate) { adsDelegate = delegate; }
    KRAdsDelegate* getAdsDelegate() const { return adsDelegate; }
    // What a leaving screen calls: clears the delegate only if it is still that one.
    void clearAdsDelegate(KRAdsDelegate* delegate);

    bool AdsReady(const std::string& placement);
    // Shows the rewarded placement when show is true and it is ready; otherwise
    // nothing happens and nothing is reported.
    void showRewardedVideoAds(bool show);

    // How the last video ended; the payout does not depend on it.
    eng::RewardedVideoFinishState getLastFinishState() const { return lastFinishState; }

    void onReady(const std::string& placement) override;
    void onStart(const std::string& placement) override;
    void onFinish(const std::string& placement, eng::RewardedVideoFinishState state) override;
    void onError(int code, const std::string& message) override;
    void onClick(const std::string& placement) override;
    void onPlacementStateChanged(const std::string& placement, eng::RewardedVideoPlacementState oldState,
                                 eng::RewardedVideoPlacementState newState) override;

    // The instance if it has been made, without making it.
    static KRAds* existingInstance();

private:
    KRAds() = default;

    void attachToPlugin();
    void payOut();
    void restartSceneMusic();

    KRAdsDelegate* adsDelegate { nullptr };
    eng::RewardedVideoFinishState lastFinishState { eng::RewardedVideoFinishState::Completed };
};
