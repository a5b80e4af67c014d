#include "game/mine/KRGamePlay.h"

#include "game/hud/HUDButton.h"
#include "game/hud/KRHUDLayer.h"

#include "game/core/KRGameState.h"
#include "game/server/JsonReply.h"
#include "game/server/JsonText.h"
#include "game/server/KRServerListener.h"

void KRGamePlay::setupHudLayer()
{
    hudLayer = KRHUDLayer::create();
    if (!hudLayer)
        return;
    hudLayer->hudLayerDelegate = this;
    uiLayer->addChild(hudLayer, kHudZ);
}

void KRGamePlay::updateHudLayerCoins()
{
    if (hudLayer)
        hudLayer->updateCoins();
}

void KRGamePlay::setHudBars(std::optional<double> water, std::optional<double> health)
{
    if (!hudLayer)
        return;
    if (water)
        hudLayer->setWaterPercentage(static_cast<float>(*water));
    if (health)
        hudLayer->setHealthPercentage(static_cast<float>(*health));
}

void KRGamePlay::hudButtonDelegate(int id)
{
    hammerHeld = false;
    setHammerStateEnable(true);
    if (id == HUD_EXIT_MINE)
        leaveForTown(true);
}

void KRGamePlay::updateUserStats()
{
    if (!hudLayer || !canSendRequest())
        return;
    const float health = hudLayer->getHealthPercentage();
    const float water = hudLayer->getWaterPercentage();
    if (health == reportedHealth && water == reportedWater)
        return;
    reportedHealth = health;
    reportedWater = water;
    const std::string body = std::string(R"({"progressBar":{"health":")") + JsonText::fixed(health)
        + R"(","water":")" + JsonText::fixed(water) + R"("}})";
    KRServerListener::getInstance()->setKRServerDelegate(this);
    KRServerListener::getInstance()->putRequestToServerWithData(body, REQ_UPDATE_USER_STATS);
}

void KRGamePlay::updateWaterWithServer(float)
{
    if (!KRGameState::getAdRunningStatus())
        updateUserStats();
}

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
