#include "game/mine/KRGamePlay.h"

#include "game/hud/HUDButton.h"
#include "game/hud/KRHUDLayer.h"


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
        leaveForTown(kLeaveFadeSeconds, true);
}

