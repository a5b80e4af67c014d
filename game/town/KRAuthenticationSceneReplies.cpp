/*
 * Turns the server's answers, the popups' button results and a forced sign-out into changes of the
 * town scene. A reply is routed by its request tag to a handler, and a failure is also reported to
 * the meal or the hire that was waiting for it. Popups hang on uiLayer and are found again by tag
 * or name, so later callbacks rely on what was set when the popup was added. PopUpFlag holds back
 * the street's input, so an account popup that replaces another takes the flag over from it.
 */
#include "game/town/KRAuthenticationScene.h"

#include "game/town/FailurePopup.h"

#include "game/hud/KRHUDLayer.h"

#include "game/server/JsonReply.h"
#include "game/server/KRLoginPopUp.h"

#include "game/core/KRActivityIndicator.h"
#include "game/core/KRGameState.h"
#include "game/core/KRPlayerProfileData.h"
#include "game/core/MinerData.h"
#include "game/core/PopUpFlag.h"
#include "game/core/PopupResult.h"

#include "engine/scene/CallFunc.h"
#include "engine/scene/Director.h"
#include "engine/scene/EaseBounceOut.h"
#include "engine/scene/Layer.h"
#include "engine/scene/MoveTo.h"
#include "engine/scene/RemoveSelf.h"
#include "engine/scene/Sequence.h"
#include "engine/scene/Widget.h"

#include <array>
#include <vector>

namespace {

// The account popup's form after each of its navigation buttons, by the button's tag minus the close button's.
constexpr int kFirstAccountButton = TAG_LOGIN_CLOSE;
constexpr std::array<AuthWindow, 7> kFormAfterButton { AUTH_LOGIN, AUTH_FORGOT_PASSWORD, AUTH_FORGOT_PASSWORD,
    AUTH_FORGOT_PASSWORD, AUTH_FORGOT_PASSWORD, AUTH_SIGN_UP, AUTH_RESET_PASSWORD };
constexpr AuthWindow kFormOtherwise = AUTH_FORGOT_PASSWORD;
// A cancelled confirmation slides off to the right.
constexpr float kCancelSlideSeconds = 1.0f;

// Walks the whole subtree: a node that is no widget is passed over, but its children are still
// visited, so a button nested in a plain sprite is stopped too.
void stopTouches(eng::Node* node)
{
    if (auto* widget = dynamic_cast<eng::Widget*>(node))
        widget->setTouchEnabled(false);
    for (eng::Node* child : node->getChildren())
        stopTouches(child);
}

// Popups lie over everything below them, so the one answered is the topmost of its type.
eng::Node* topmostWithTag(eng::Node* parent, int tag)
{
    eng::Node* found = nullptr;
    // There is no early exit because the last match wins; that is the topmost one as long as the
    // children are listed from bottom to top. The result is null when no child has the tag.
    for (eng::Node* child : parent->getChildren())
        if (child->getTag() == tag)
            found = child;
    return found;
}

AuthWindow formAfter(int buttonTag)
{
    // kFirstAccountButton + 5 gives index 5, the sign-up form; + 7 lies past the seven entries
    // and, like a tag below the first, gets kFormOtherwise.
    const int index = buttonTag - kFirstAccountButton;
    if (index < 0 || index >= static_cast<int>(kFormAfterButton.size()))
        return kFormOtherwise;
    return kFormAfterButton[static_cast<std::size_t>(index)];
}

} // namespace

void KRAuthenticationScene::serverResponseCompletedWithData(int tag, picojson::object reply)
{
    // Stopped before the dispatch, so the indicator also ends for a tag that no case takes.
    KRActivityIndicator::stopAnimating(this);
    const JsonReply read(reply);
    switch (tag) {
    case REQ_UPDATE_USER_STATS: onBagSwitchReply(); break;
    case REQ_UPDATE_TILE_PROPS: onTilePropReply(read); break;
    case REQ_GET_USER_STATS: onUserStatsReply(read); break;
    case REQ_GET_GAME_DATA: onGameDataReply(read); break;
    case REQ_NEW_MINE: onNewMineReply(); break;
    case REQ_GET_MINERS: onMinersReply(read); break;
    case REQ_GET_HIRED_MINERS: onHiredMinersReply(read); break;
    case REQ_COMPLETE_HIRED_MINER: onCompletionReply(read); break;
    default: break;
    }
}

void KRAuthenticationScene::serverListenerResponseFaliure(int tag, std::string message)
{
    KRActivityIndicator::stopAnimating(this);
    FailurePopup::show(uiLayer, this, message);
    // eatOrDrink sends nothing while a meal is pending, so a failed update has to be reported to
    // the meal as well.
    if (tag == REQ_UPDATE_TILE_PROPS)
        meal.answered();
    if (tag == REQ_COMPLETE_HIRED_MINER)
        hires.completionFailed();
}

void KRAuthenticationScene::playerSignedOut(const std::string& message)
{
    KRActivityIndicator::stopAnimating(this);
    // Nothing of the void account goes on: no hire completes, no walk carries the miner into the mine.
    unschedule(kCountdownKey);
    if (walk.isWalking()) {
        walk.end();
        stopWalking();
    }
    // This also removes an account popup opened by replaceAccountPopup, so no old form is left to
    // hand its flag over; the flag is therefore raised anew for the login form at the end. The
    // failure message is shown after this sweep, which would otherwise be able to take it away.
    closeScreensOverTheStreet();
    // The HUD shows the reset game, not the old balances.
    updateHudLayerCoins();
    if (hudLayer)
        hudLayer->updateToolCount();
    updateBag();
    replaceAccountPopup(AUTH_LOGIN);
    FailurePopup::show(uiLayer, this, message);
    // The street and the HUD wait for the sign-in, as they do when the town is entered without one.
    if (eng::Node* form = uiLayer->getChildByTag(TAG_LOGIN_POPUP))
        PopUpFlag::raiseFor(*form);
}

void KRAuthenticationScene::closeScreensOverTheStreet()
{
    // Collected first and removed afterwards, because removing a child changes the list the first
    // loop runs over.
    std::vector<eng::Node*> over;
    for (eng::Node* child : uiLayer->getChildren())
        if (child->getLocalZOrder() >= kAccountPopupZ)
            over.push_back(child);
    for (eng::Node* screen : over)
        screen->removeFromParent();
}

void KRAuthenticationScene::serverResponseComplete(int)
{
    KRActivityIndicator::stopAnimating(this);
}

void KRAuthenticationScene::replaceAccountPopup(AuthWindow window)
{
    // The new popup is made before the old one goes, since handOver works on both nodes. If it
    // cannot be made, the old one is still removed and no form is shown.
    KRLoginPopUp* popup = KRLoginPopUp::createPopup(window);
    if (eng::Node* replaced = uiLayer->getChildByTag(TAG_LOGIN_POPUP); replaced && popup)
        PopUpFlag::handOver(*replaced, *popup);
    uiLayer->removeChildByTag(TAG_LOGIN_POPUP);
    if (!popup)
        return;
    popup->setPosition({ 0, 0 });
    // The next replacement and playerSignedOut find the form by this tag.
    popup->setTag(TAG_LOGIN_POPUP);
    popup->setPopUpDelegate(this);
    uiLayer->addChild(popup, kAccountPopupZ);
}

void KRAuthenticationScene::buttonCalled(int buttonTag)
{
    replaceAccountPopup(formAfter(buttonTag));
}

void KRAuthenticationScene::loginSignupSuccessfull()
{
    getInitialGameData();
}

void KRAuthenticationScene::withdrawalOTP(std::string)
{
}

void KRAuthenticationScene::settingButtonCallback(int code)
{
    if (code != SETTINGS_LOGOUT)
        return;
    KRGameState::setMineExited(false);
    uiLayer->removeChildByName(kPauseScreenName);
    KRPlayerProfileData::getInstance()->setPlayerAuthToken("");
    replaceAccountPopup(AUTH_LOGIN);
}

void KRAuthenticationScene::okButtonAction(Popup_Type type)
{
    struct BagChoice {
        Popup_Type type;
        int (*capacity)();
        const char* bagType;
        std::string (*id)();
    };
    // Capacities and ids are held as functions, so their values are read when OK is pressed and
    // not when the table is built.
    static constexpr BagChoice kChoices[] {
        { POPUP_MEDIUM_BACKPACK, &KRGameState::getMediumBackpackCapacity, kMediumBagType,
          &KRGameState::getMediumBackpackId },
        { POPUP_SMALL_BACKPACK, &KRGameState::getSmallBackpackCapacity, kSmallBagType,
          &KRGameState::getSmallBackpackId },
    };
    for (const BagChoice& choice : kChoices) {
        if (choice.type != type)
            continue;
        // onBagSwitchReply is handed nothing from the reply, so the choice is noted here before
        // the switch is requested.
        bagSwitch.choose(choice.bagType, choice.capacity());
        updateBagType(choice.id());
    }
    // The popup's type doubles as its node tag. This runs for types outside the table too, so
    // their OK simply closes the popup.
    if (eng::Node* popup = topmostWithTag(uiLayer, type))
        popup->removeFromParent();
}

void KRAuthenticationScene::cancelButtonAction(Popup_Type type)
{
    eng::Node* popup = topmostWithTag(uiLayer, type);
    if (!popup)
        return;
    // While it slides away it answers nothing (an OK then would send the switch just cancelled),
    // and it no longer answers to its type, so a newer popup of that type is the one found.
    popup->setTag(eng::Node::INVALID_TAG);
    stopTouches(popup);
    // In a window 1000 wide the popup heads for x = 1000. RemoveSelf comes after the move in the
    // sequence, so the popup stays a child of uiLayer for the whole slide.
    const eng::Vec2 away { eng::Director::getInstance().getWinSize().width, getPositionY() };
    popup->runAction(eng::Sequence::create(
        { eng::EaseBounceOut::create(eng::MoveTo::create(kCancelSlideSeconds, away)), eng::RemoveSelf::create() }));
}

void KRAuthenticationScene::shopBuyButtonCallback(int)
{
    if (hudLayer)
        hudLayer->coinsCountChanged();
    // Outside the check above, so the bag is refreshed even without a HUD.
    updateBag();
}

void KRAuthenticationScene::hireMinerButtonCallback(int result)
{
    // A closed popup leads to hiredMiner alone; other results refresh the coins and the bag.
    if (result == POPUP_RESULT_CLOSED) {
        hiredMiner();
        return;
    }
    if (hudLayer)
        hudLayer->coinsCountChanged();
    updateBag();
}

void KRAuthenticationScene::mapButtonCallback(int result)
{
    hireMinerButtonCallback(result);
}

void KRAuthenticationScene::backPackButtonCallback(int)
{
    if (hudLayer)
        hudLayer->updateToolCount();
}

void KRAuthenticationScene::treasureButtonCallback(int)
{
    if (hudLayer)
        hudLayer->updateTresureNotification();
}

void KRAuthenticationScene::streakButtonCallback(int)
{
}

void KRAuthenticationScene::adsDidFinish(int)
{
}

