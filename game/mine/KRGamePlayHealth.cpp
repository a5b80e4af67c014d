/*
 * Keeps the miner's health and water going down, warns when he is stuck or dry, and trades both
 * values with the server. The HUD bars themselves hold the values, so without a HUD the stats code
 * does nothing. The mine's tick applies thirst and then drains water, with the slower checks run
 * once in a while. Reports go out only when a bar has changed since the last one sent, and replies
 * write back into the same bars.
 */
#include "game/mine/KRGamePlay.h"

#include "game/hud/KRHUDLayer.h"

#include "game/core/GameUtils.h"
#include "game/core/KRAds.h"
#include "game/core/KRGameState.h"
#include "game/core/KRPopUp.h"
#include "game/server/JsonReply.h"
#include "game/server/JsonText.h"

#include "engine/scene/EaseBounceIn.h"
#include "engine/scene/MoveTo.h"
#include "engine/ui/Button.h"

namespace {

// Below these the bar counts as empty.
constexpr float kEmptyBelow = 1.0f;
// Without water the miner loses this much health a tick; water drains this much a second.
constexpr float kThirstPerTick = 0.01f;
// A water bar at 100 is dry after about 200 seconds.
constexpr float kWaterPerSecond = 0.5f;
// The SOS button slides in from out of sight right of the window.
constexpr float kSosHiddenX = 1.2f;
// Both places are shares of the view's width: at 1000 points the button travels from 1200 to 900.
constexpr float kSosShownX = 0.9f;
constexpr float kSosSlideSeconds = 1.0f;

} // namespace

// Health is tested before thirst is taken, so a loss that brings it under 1 leads to the hospital
// on the next tick. Water under 1 is snapped to 0 first, and thirst then costs 0.01 in that same
// tick.
void KRGamePlay::healthAndWaterStep()
{
    if (!hudLayer)
        return;
    if (hudLayer->getHealthPercentage() < kEmptyBelow) {
        hudLayer->setHealthPercentage(0);
        runHospitalScene();
    }
    if (hudLayer->getWaterPercentage() < kEmptyBelow) {
        hudLayer->setWaterPercentage(0);
        if (hudLayer->getWaterPercentage() == 0)
            hudLayer->setHealthPercentage(hudLayer->getHealthPercentage() - kThirstPerTick);
    }
}

// Scaled by dt, so the drain doesn't depend on the frame rate, unlike thirst, which is counted by
// ticks.
void KRGamePlay::drainWater(float dt)
{
    if (hudLayer)
        hudLayer->setWaterPercentage(hudLayer->getWaterPercentage() - kWaterPerSecond * dt);
}

void KRGamePlay::periodicChecks()
{
    // Having either a ladder or a stick of dynamite is enough to keep the SOS button away.
    const bool noWayUp = KRGameState::getLadderCountInBag() < 1 && KRGameState::getDynamiteCountInBag() < 1;
    if (auto* sos = uiLayer->getChildByTag<eng::Button>(kSosButtonTag)) {
        // Visibility is tested before it is set below, so the slide plays when the button appears
        // and not on each later check.
        if (noWayUp && !sos->isVisible()) {
            const float width = getContentSize().width;
            sos->setPosition({ kSosHiddenX * width, sos->getPositionY() });
            sos->runAction(eng::EaseBounceIn::create(
                eng::MoveTo::create(kSosSlideSeconds, { kSosShownX * width, sos->getPositionY() })));
        }
        sos->setVisible(noWayUp);
    }
    if (auto* watch = uiLayer->getChildByTag<eng::Button>(kWatchAdButtonTag)) {
        const int64_t offeredFrom = KRGameState::getRewardLoadInitTime();
        // A start time still ahead hides the button whatever the ad state; zero means there is no
        // wait.
        if (offeredFrom != 0 && offeredFrom > GameUtils::getCurrentLongTime())
            watch->setVisible(false);
        else
            watch->setVisible(KRAds::getInstance()->AdsReady(KRAds::kRewardedPlacement));
    }
    // The flag keeps the hint from coming back at each check while the bar stays empty.
    if (!findWaterShown && hudLayer && hudLayer->getWaterPercentage() <= 0) {
        findWaterShown = true;
        showMessage("Find Water!");
    }
}

// Sends the two bars as quoted numbers in one JSON body, skipping the request when neither differs
// from what was last reported.
void KRGamePlay::updateUserStats()
{
    if (!hudLayer)
        return;
    const float health = hudLayer->getHealthPercentage();
    const float water = hudLayer->getWaterPercentage();
    // While the watch-ad reward, of the same tag, waits under its overlay, a report would
    // race it: a reply that came first would end the wrong request. The next sync sends it.
    if ((health == reportedHealth && water == reportedWater) || requests.isBusyPending(REQ_UPDATE_USER_STATS))
        return;
    const std::string body = std::string(R"({"progressBar":{"health":")") + JsonText::fixed(health)
        + R"(","water":")" + JsonText::fixed(water) + R"("}})";
    if (!sendRequest(REQ_UPDATE_USER_STATS, body, eng::HttpMethod::Put, false))
        return;
    // Remembered only once the request was accepted; after a refusal the values still differ, so
    // the next call tries again.
    reportedHealth = health;
    reportedWater = water;
}

void KRGamePlay::updateWaterWithServer(float)
{
    if (!KRGameState::getAdRunningStatus())
        updateUserStats();
}

// Health is taken as the server gives it, but water can only rise: with the bar at 40, a reply of
// 35 changes nothing and one of 60 sets 60. Absent fields leave their bar or the coins alone.
void KRGamePlay::onUserStatsReply(const picojson::object& object)
{
    const std::optional<JsonReply> stats = JsonReply(object).getObject("stats");
    if (!stats || !hudLayer)
        return;
    if (const std::optional<JsonReply> bars = stats->getObject("progressBar")) {
        const std::optional<double> water = bars->getNumber("water");
        if (water && *water > hudLayer->getWaterPercentage())
            hudLayer->setWaterPercentage(static_cast<float>(*water));
        if (const std::optional<double> health = bars->getNumber("health"))
            hudLayer->setHealthPercentage(static_cast<float>(*health));
    }
    if (const std::optional<double> coins = stats->getNumber("coins")) {
        KRGameState::setCoins(static_cast<float>(*coins));
        hudLayer->updateCoins();
    }
}
