/*
 * Takes the miner out of the mine, by the entrance, by an SOS or after the last tile. exitTest
 * starts the entrance route and asks the server when a player is logged in; the reply leads to
 * onProperExitReply or onProperExitFailure. The SOS and last-tile questions go through
 * showQuestion, and their answers are sent with sendBusy. The way object records an exit under
 * way, and dying takes precedence over the entrance exit.
 */
#include "game/mine/KRGamePlay.h"

#include "game/hud/KRHUDLayer.h"

#include "game/core/KRGameState.h"
#include "game/core/KRPlayerProfileData.h"
#include "game/core/KRPopUp.h"
#include "game/core/SoundManager.h"
#include "game/server/JsonReply.h"

#include "engine/base/Geometry.h"
#include "engine/scene/LayerColor.h"

namespace {

constexpr float kEvacuationFadeSeconds = 0.1f;
constexpr const char* kSosTitle = "Help!";
constexpr const char* kSosText = "You have run out of ladders. Would you like to send an SOS to be evacuated? You will "
                                 "need to pay 200 Coins and leave your mined items behind.";
constexpr const char* kLastTileText = "Would you like to pay 100 Satoshis to have your items returned to storage?";

// The miner's bounding box shrunk to its middle half.
eng::Rect innerRect(const eng::Rect& box)
{
    return { { box.origin.x + box.size.width / 4, box.origin.y + box.size.height / 4 },
             { box.size.width / 2, box.size.height / 2 } };
}

} // namespace

void KRGamePlay::exitTest()
{
    eng::Node* entrance = player->getParent() ? player->getParent()->getChildByName(MineGrid::nameOf(entranceTile))
                                               : nullptr;
    if (!entrance || !tilesLoaded || !movement.hasMoved() || way.isExiting() || dying)
        return;
    const bool onEntrance = innerRect(minerBox()).intersectsRect(entrance->getBoundingBox());
    // After a failed exit he must step off the entrance before the next try.
    if (way.waitsForStepOff(onEntrance) || !onEntrance)
        return;
    if (!KRPlayerProfileData::getInstance()->isPlayerLoggedIn()) {
        leaveForTown(kLeaveFadeSeconds, false);
        return;
    }
    // The timers stop before the request goes out, so he stands still while the answer is awaited;
    // onProperExitFailure starts them again.
    stopTimers();
    way.startExit();
    properExitMine();
}

void KRGamePlay::properExitMine()
{
    sendBusy(REQ_PROPER_EXIT, "", true);
}

// The final argument shows the busy state during the request. With post false the request goes out
// as a PUT.
bool KRGamePlay::sendBusy(int tag, const std::string& body, bool post)
{
    return sendRequest(static_cast<ServerRequest>(tag), body, post ? eng::HttpMethod::Post : eng::HttpMethod::Put, true);
}

void KRGamePlay::onProperExitReply()
{
    // A death that began while the exit was asked for goes on to the hospital.
    if (dying)
        return;
    way.startExit();
    leaveForTown(kLeaveFadeSeconds, true);
}

void KRGamePlay::onProperExitFailure()
{
    // The death stopped the timers for good.
    if (way.isLeaving() || dying)
        return;
    scheduleTick();
    scheduleMovement(kWalkStepSeconds);
    scheduleSync();
    way.exitRefused();
}

void KRGamePlay::sosButtonTouched()
{
    showQuestion(kSosTitle, kSosText, POPUP_SOS);
}

// Sends the choice only; what follows is decided by the operationType in the reply, read in
// onSosReply.
void KRGamePlay::sosButtonPressed(SOSOperation operation)
{
    if (!dying)
        sendBusy(REQ_SOS_BUTTON, "{\"operationType\":" + std::to_string(static_cast<int>(operation)) + "}", true);
}

void KRGamePlay::onSosReply(const picojson::object& object)
{
    const JsonReply reply(object);
    if (const std::optional<JsonReply> stats = reply.getObject("stats")) {
        if (const std::optional<double> coins = stats->getNumber("coins")) {
            KRGameState::setCoins(static_cast<float>(*coins));
            updateHudLayerCoins();
        }
        // Rewards count only when the reply also carries stats.
        applyRewards(reply);
    }
    switch (reply.getInt("operationType").value_or(0)) {
    case SOS_EVACUATE:
        if (way.isLeaving())
            break;
        SoundManager::stopSounds();
        leaveForTown(kEvacuationFadeSeconds, false);
        break;
    case SOS_HOSPITAL:
        runHospitalScene();
        break;
    default:
        break;
    }
}

void KRGamePlay::checkForLastTile()
{
    // One tile-mine reply can report both death and the last tile. The death has then already
    // begun, and no question may cover it.
    if (dying)
        return;
    showQuestion("Message", kLastTileText, POPUP_LAST_TILE);
}

void KRGamePlay::lastTileResponse(bool returnItems)
{
    sendBusy(REQ_LAST_TILE_PROP_RECOVERY, returnItems ? R"({"action":1})" : R"({"action":2})", true);
}

// Either answer ends here: he leaves for town whether or not the items were paid for.
void KRGamePlay::onLastTileReply()
{
    if (way.isLeaving())
        return;
    SoundManager::stopSounds();
    leaveForTown(kEvacuationFadeSeconds, false);
}

void KRGamePlay::showQuestion(const std::string& title, const std::string& text, Popup_Type type)
{
    KRPopUp* popup = KRPopUp::showPopUpWith(title, text, true, type, "Yes", "No");
    // Without a popup no question appears and nothing is sent.
    if (!popup)
        return;
    popup->setPopUpDelegate(this);
    uiLayer->addChild(popup, Z_POPUP);
}
