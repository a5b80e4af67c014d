/*
 * Puts the HUD over the mine and decides what its buttons do. A press is first offered to the
 * table of screens; only an id with no screen goes on to leaving the mine or using a tool.
 */
#include "game/mine/KRGamePlay.h"

#include "game/hud/HUDButton.h"
#include "game/hud/HudScreens.h"
#include "game/hud/KRHUDLayer.h"

#include "game/core/KRGameState.h"
#include "game/core/PopUpFlag.h"
#include "game/core/ToolBoxItem.h"

namespace {

constexpr int kPauseScreenZ = 5002;
constexpr int kHudPopupZ = 5005;
constexpr const char* kNoPicksText = "You have 0 iron picks available!";

} // namespace


void KRGamePlay::setupHudLayer()
{
    hudLayer = KRHUDLayer::createFor(SCENE_MINE);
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

// An empty optional leaves its bar untouched, so a reply may carry just one of the two.
void KRGamePlay::setHudBars(std::optional<double> water, std::optional<double> health)
{
    if (!hudLayer)
        return;
    if (water)
        hudLayer->setWaterPercentage(static_cast<float>(*water));
    if (health)
        hudLayer->setHealthPercentage(static_cast<float>(*health));
}

void KRGamePlay::openHudScreen(BaseLayer* screen, int z)
{
    if (!screen)
        return;
    uiLayer->addChild(screen, z);
    PopUpFlag::raiseFor(*screen);
}

// Any press by a living miner first lets go of the hammer, so digging doesn't go on behind an open
// screen.
void KRGamePlay::hudButtonDelegate(int id)
{
    // While the miner dies the screens that only show stored state still open, but
    // nothing may act for him, nor stop his pass-out animation.
    if (dying) {
        // The result is dropped on purpose: ids without a screen, tools and the exit among them,
        // do nothing here.
        openHudScreenFor(id);
        return;
    }
    digging.releaseHammer();
    setHammerStateEnable(true);
    if (openHudScreenFor(id))
        return;
    switch (id) {
    // The pickaxe is not passed to useTool; its button speaks up only when none are left.
    case TOOL_PICK_AXE:
        if (KRGameState::getAxeCountInBag() <= 0)
            showMessage(kNoPicksText);
        break;
    case HUD_EXIT_MINE:
        leaveForTown(kLeaveFadeSeconds, true);
        break;
    default:
        useTool(id);
        break;
    }
}

// True means the id belongs to a screen, even if creating it gave null, so the caller won't treat
// that id as a tool.
bool KRGamePlay::openHudScreenFor(int id)
{
    if (!HudScreens::opens(id))
        return false;
    openHudScreen(HudScreens::create(id, this, this), id == HUD_PAUSE ? kPauseScreenZ : kHudPopupZ);
    return true;
}

void KRGamePlay::treasureButtonCallback(int)
{
    if (hudLayer)
        hudLayer->updateTresureNotification();
}

void KRGamePlay::streakButtonCallback(int)
{
}

