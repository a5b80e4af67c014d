/*
 * Carries a rewarded video from the request to the reward and back to normal play. The plugin
 * reports to the single KRAds object: the start stops the music and raises the running flag, the
 * finish pays through the delegate, clears the stored ad type and flag, and restarts the scene's
 * track. What a finish pays is decided by the type held in KRGameState, so that type must be
 * stored before the video is shown.
 */
#include "game/core/KRAds.h"

#include "game/core/GameUtils.h"
#include "game/core/KRAdsDelegate.h"
#include "game/core/KRGameState.h"
#include "game/core/SoundManager.h"
#include "game/core/WBXAppManager.h"

#include "engine/services/RewardedVideo.h"
#include "engine/services/Services.h"

#include <array>

namespace {

constexpr int kCoinsReward = 1;
constexpr float kMusicVolume = 10.0f;

struct SceneMusic {
    int scene;
    MUSICENUM track;
};

// Scenes missing here (the hospital, the start) get no music back.
constexpr std::array<SceneMusic, 2> kSceneMusic { {
    { SCENE_TOWN, MUSIC_GAME_PLAY },
    { SCENE_MINE, MUSIC_MINE_SCENE },
} };

// Hands out the pointer itself by reference, so getInstance can fill it while existingInstance
// only looks.
KRAds*& instanceSlot()
{
    static KRAds* instance = nullptr;
    return instance;
}

} // namespace

// Asks for the existing instance only, so destroying a delegate never creates the singleton or
// registers with the plugin.
KRAdsDelegate::~KRAdsDelegate()
{
    if (KRAds* ads = KRAds::existingInstance())
        ads->clearAdsDelegate(this);
}

KRAds* KRAds::existingInstance()
{
    return instanceSlot();
}

KRAds* KRAds::getInstance()
{
    KRAds*& instance = instanceSlot();
    if (!instance)
        instance = new KRAds;
    // Runs on each call, not just the first, so a plugin installed later gets this listener too.
    instance->attachToPlugin();
    return instance;
}

void KRAds::attachToPlugin()
{
    eng::RewardedVideo& plugin = eng::Services::rewardedVideo();
    if (plugin.getListener() == this)
        return;
    // Set before initialize, so a report made during initialization already finds its listener.
    plugin.setListener(this);
    plugin.initialize();
}

void KRAds::clearAdsDelegate(KRAdsDelegate* delegate)
{
    if (adsDelegate == delegate)
        adsDelegate = nullptr;
}

bool KRAds::AdsReady(const std::string& placement)
{
    return eng::Services::rewardedVideo().isReady(placement);
}

void KRAds::showRewardedVideoAds(bool show)
{
    if (show && AdsReady(kRewardedPlacement))
        eng::Services::rewardedVideo().show(kRewardedPlacement);
}

void KRAds::onReady(const std::string&) {}

void KRAds::onStart(const std::string&)
{
    SoundManager::stopMusic();
    KRGameState::setAdRunningStatus(true);
}

void KRAds::onFinish(const std::string&, eng::RewardedVideoFinishState state)
{
    // Completed or skipped, the video pays the same.
    lastFinishState = state;
    // Must come before the type is reset: payOut reads the stored type and would find AD_NONE. The
    // reset then keeps a repeated finish report from paying twice.
    payOut();
    KRGameState::setAdType(AD_NONE);
    KRGameState::setAdRunningStatus(false);
    restartSceneMusic();
}

void KRAds::onError(int, const std::string&)
{
    KRGameState::setAdType(AD_NONE);
    KRGameState::setAdRunningStatus(false);
}

void KRAds::onClick(const std::string&)
{
    // The finish report still pays.
    KRGameState::setAdRunningStatus(false);
}

void KRAds::onPlacementStateChanged(const std::string&, eng::RewardedVideoPlacementState,
                                    eng::RewardedVideoPlacementState)
{
}

void KRAds::payOut()
{
    if (KRGameState::getAdType() != AD_REWARD_COINS)
        return;
    if (adsDelegate)
        adsDelegate->adsDidFinish(kCoinsReward);
    // Stores the end of the wait, not its start: a finish at second 10000 stores 11800. It is set
    // even when no delegate was there to take the coin.
    KRGameState::setRewardLoadInitTime(GameUtils::getCurrentLongTime() + kRewardCooldownSeconds);
}

void KRAds::restartSceneMusic()
{
    const int scene = WBXAppManager::sharedInstance()->currentScene;
    for (const SceneMusic& entry : kSceneMusic)
        if (entry.scene == scene)
            SoundManager::playMusicByTag(entry.track, kMusicVolume, true);
}
