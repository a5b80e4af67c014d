/*
 * Builds the mine layer on entry, sends its requests and passes each reply or failure to the
 * handler for its tag, and fades out to the town. The grid and the controls must exist before the
 * widgets that are placed and sized by them. Requests go out through sendRequest and are closed by
 * endRequest, which share the record of what is in flight and whether an overlay waits on it.
 * Popup answers, a logout and failed requests can end in leaveForTown, which lets only the first
 * caller through.
 */
#include "game/mine/KRGamePlay.h"

#include "game/mine/KRPlayer.h"
#include "game/mine/VignetteSprite.h"

#include "game/hud/KRHUDLayer.h"

#include "game/core/BaseScene.h"
#include "game/core/KRActivityIndicator.h"
#include "game/core/KRAds.h"
#include "game/core/KRGameState.h"
#include "game/core/KRPlayerProfileData.h"
#include "game/core/KRPopUp.h"
#include "game/core/PopUpFlag.h"
#include "game/core/ScreenFactories.h"
#include "game/core/SoundManager.h"
#include "game/server/KRServerListener.h"
#include "game/server/SignedInRequest.h"

#include "engine/base/Log.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsContactListener.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/TransitionFade.h"
#include "engine/ui/Button.h"

namespace {

constexpr float kMusicVolume = 10.0f;
// A miner who came down with no more health than this starts with full health.
constexpr float kRevivedBelowHealth = 1.0f;
constexpr float kFullHealth = 100.0f;
constexpr eng::PhysicsMaterial kBodyMaterial { 0.1f, 0.5f, 0.5f };
constexpr float kBodyBorderWidth = 3;
constexpr eng::Color4B kDarkLayerColour { 0, 0, 0, 170 };
// The vignette's width on entry, in tile edges.
constexpr float kEntryVignetteTiles = 5.1f;

// The SOS button waits out of sight right of the window until it is needed.
constexpr eng::Vec2 kSosPlace { 1.2f, 0.65f };
constexpr float kSosHammerWidths = 0.6f;
constexpr float kWatchAdHammerWidths = 0.75f;
// The watch-ad button sits this many hammer widths left of the hammer.
constexpr float kWatchAdOffsetHammerWidths = 1.1f;

// Scales a node separately in x and y to a square of the edge.
void scaleToSquare(eng::Node* node, float edge)
{
    // The picture's proportions are given up: 50 by 100 on an edge of 100 gets scales 2 and 1. An
    // empty size keeps its scale, which avoids a division by zero.
    const eng::Size size = node->getContentSize();
    if (size.width > 0 && size.height > 0)
        node->setScale(edge / size.width, edge / size.height);
}

} // namespace

eng::Scene* KRGamePlay::createScene()
{
    BaseScene* scene = BaseScene::create();
    KRGamePlay* layer = create();
    if (!scene || !layer)
        return nullptr;
    scene->addChild(layer);
    return scene;
}

KRGamePlay* KRGamePlay::create()
{
    auto* layer = new KRGamePlay();
    return eng::autoreleaseIfInitialized(layer, layer->init());
}

KRGamePlay::~KRGamePlay() = default;

bool KRGamePlay::init()
{
    if (!BaseLayer::init())
        return false;
    eng::PhysicsContactListener* contacts = eng::PhysicsContactListener::create();
    contacts->onContactBegin = [this](eng::PhysicsContact& contact) { return onContactBegin(contact); };
    addAttachment(contacts);
    // Read here because onEnter sizes the UI layer with it.
    screenSize = eng::Director::getInstance().getWinSize();
    return true;
}

void KRGamePlay::onEnter()
{
    BaseLayer::onEnter();
    // A popup goes with the scene it was over: a flag the town left set would keep this HUD silent.
    PopUpFlag::lower();
    KRGameState::setMiniGameStatus(false);
    SoundManager::playMusicByTag(MUSIC_MINE_SCENE, kMusicVolume, true);
    // The grid comes first: setupPlayer sizes the miner by tileEdge and adds him to groundLayer,
    // and the signs and the glow do the same.
    setupTile();
    setupPlayer();
    uiLayer = eng::Node::create();
    uiLayer->setContentSize(screenSize);
    addChild(uiLayer, kUiLayerZ);
    // Must run before addSOSButton and addPlayAdsButton, which look the hammer up by name in
    // uiLayer to take their sizes from it.
    setupControls();
    setupHudLayer();
    // Without an entrance tile the rest position is the layer's origin.
    restPosition = getTileByIndex(entranceTile) ? getTileByIndex(entranceTile)->getPosition() : eng::Vec2();
    scheduleTick();
    addDarkLayer();
    addExitSign();
    addEntranceGlow();
    addSOSButton();
    addPlayAdsButton();
    addTouchEventListener();
    // Health 1 or 0 becomes 100 and is reported to the server, while 2 stays 2. This needs the
    // HUD, so setupHudLayer has to come earlier.
    if (hudLayer && hudLayer->getHealthPercentage() <= kRevivedBelowHealth) {
        hudLayer->setHealthPercentage(kFullHealth);
        updateUserStats();
    }
    getTileDataFromServer();
    KRGameState::setMineExited(false);

    light.useVignette(makeVignette(kEntryVignetteTiles));
    groundLayer->addChild(light.vignette(), kVignetteZ);
}

void KRGamePlay::onExit()
{
    KRServerListener* server = KRServerListener::getInstance();
    // Another layer may have registered for the replies by now. Clearing the delegate
    // unconditionally would cut that layer off.
    if (server->getKRServerDelegate() == this)
        server->setKRServerDelegate(nullptr);
    KRAds::getInstance()->clearAdsDelegate(this);
    BaseLayer::onExit();
}

bool KRGamePlay::onContactBegin(eng::PhysicsContact& contact)
{
    const unsigned a = contact.getBodyA()->getCollisionBitmask();
    const unsigned b = contact.getBodyB()->getCollisionBitmask();
    // The contact may name the two bodies in either order, so both are tried.
    const bool minerMeetsBorder = (a == kPlayerCollisionBits && b == kBorderCollisionBits)
        || (a == kBorderCollisionBits && b == kPlayerCollisionBits);
    if (minerMeetsBorder) {
        SoundManager::stopSounds();
        movement.halt();
    }
    return true;
}

void KRGamePlay::setupPlayer()
{
    player = KRPlayer::createWithFileName(KRPlayer::kMineImage);
    scaleToSquare(player, tileEdge);
    player->setAnchorPoint({ 0.5f, 0.5f });
    if (GroundTile* entrance = getTileByIndex(entranceTile))
        player->setPosition(entrance->getPosition());
    groundLayer->addChild(player, kPlayerZ);

    // The box is measured from the bounding box, so the miner must already be scaled to the tile;
    // taken earlier, it would have the size of the raw picture.
    eng::PhysicsBody* body
        = eng::PhysicsBody::createEdgeBox(player->getBoundingBox().size, kBodyMaterial, kBodyBorderWidth, {});
    body->setCollisionBitmask(kPlayerCollisionBits);
    body->setContactTestBitmask(kPlayerCollisionBits);
    eng::PhysicsBody::setBody(player, body);
}

void KRGamePlay::addDarkLayer()
{
    const eng::Size size = groundLayer->getContentSize();
    // Sized to the whole grid but hung in the UI layer at -1, so it lies over the grid and under
    // the controls. The opacity of 0 set below replaces the colour's 170, so it starts invisible.
    darkLayer = eng::LayerColor::create(kDarkLayerColour, size.width, size.height);
    darkLayer->setPosition({ 0, 0 });
    darkLayer->setOpacity(0);
    uiLayer->addChild(darkLayer, -1);
}

void KRGamePlay::addExitSign()
{
    GroundTile* tile = getTileByIndex(MineGrid::kExitSignIndex);
    BaseSprite* sign = createSprite("Exit_Banner.png", kExitSignTag, tile ? tile->getPosition() : eng::Vec2(),
                                    nullptr, 0);
    scaleToSquare(sign, tileEdge);
    groundLayer->addChild(sign, kExitSignZ);
}

void KRGamePlay::addEntranceGlow()
{
    GroundTile* tile = getTileByIndex(entranceTile);
    BaseSprite* glow = createSprite("Entrance_Glow.png", kEntranceGlowTag, tile ? tile->getPosition() : eng::Vec2(),
                                    nullptr, 0);
    scaleToSquare(glow, tileEdge);
    groundLayer->addChild(glow, kEntranceGlowZ);
}

void KRGamePlay::addSOSButton()
{
    auto* hammer = uiLayer->getChildByName<eng::Button>(kHammerName);
    eng::Button* sos = createButton("SOS_Button.png", { kSosPlace.x * getContentSize().width,
                                                        kSosPlace.y * getContentSize().height }, kSosButtonTag);
    // Sized by the hammer's drawn width: a hammer 100 wide at scale 0.5 draws 50, so the button
    // should draw 30, and a picture 60 wide gets scale 0.5. Without a hammer the button keeps its
    // own size.
    if (hammer)
        sos->setScale(kSosHammerWidths * hammer->getContentSize().width * hammer->getScaleX()
                      / sos->getContentSize().width);
    sos->addTouchEventListener([this](eng::Ref*, eng::Widget::TouchEventType type) {
        // Acts on the press, not the release, so one touch asks once.
        if (type == eng::Widget::TouchEventType::BEGAN)
            sosButtonTouched();
    });
    uiLayer->addChild(sos, kExitSignZ);
    sos->setVisible(false);
}

void KRGamePlay::addPlayAdsButton()
{
    auto* hammer = uiLayer->getChildByName<eng::Button>(kHammerName);
    eng::Button* watch = createButton("Watch_ad.png", {}, kWatchAdButtonTag);
    if (hammer) {
        const float hammerWidth = hammer->getContentSize().width * hammer->getScaleX();
        watch->setScale(kWatchAdHammerWidths * hammerWidth / watch->getContentSize().width);
        // With the hammer at x 400 and 50 wide as drawn, the button goes to 400 - 55 = 345, at the
        // same height.
        watch->setPosition({ hammer->getPositionX() - kWatchAdOffsetHammerWidths * hammerWidth,
                             hammer->getPositionY() });
    }
    watch->addTouchEventListener([this](eng::Ref*, eng::Widget::TouchEventType type) {
        if (type == eng::Widget::TouchEventType::BEGAN)
            watchAdTouched();
    });
    uiLayer->addChild(watch, kExitSignZ);
}

void KRGamePlay::getTileDataFromServer()
{
    sendRequest(REQ_GET_TILES, "", eng::HttpMethod::Get, true);
}

bool KRGamePlay::sendRequest(ServerRequest tag, const std::string& payload, eng::HttpMethod method, bool busy)
{
    bool sent = false;
    switch (method) {
    case eng::HttpMethod::Get:
        sent = SignedInRequest::get(nullptr, this, payload, tag);
        break;
    case eng::HttpMethod::Put:
        sent = SignedInRequest::put(nullptr, this, payload, tag);
        break;
    // Any method other than Get and Put goes out as a post.
    default:
        sent = SignedInRequest::post(nullptr, this, payload, tag);
        break;
    }
    // A request that never left gets no reply, so it must be neither recorded nor given an overlay
    // that nothing would take down.
    if (!sent)
        return false;
    requests.sent(tag, busy);
    if (busy)
        if (BaseLayer* overlay = KRActivityIndicator::startAnimating(this, ""))
            overlay->setLocalZOrder(kBusyIndicatorZ);
    return true;
}

MineRequests::Ended KRGamePlay::endRequest(int tag)
{
    const MineRequests::Ended ended = requests.end(tag);
    // Only a request sent as busy takes the overlay down. The answer to a background sync leaves
    // alone an overlay that another request is waiting under.
    if (ended == MineRequests::Ended::BUSY)
        KRActivityIndicator::stopAnimating(this);
    return ended;
}

void KRGamePlay::serverResponseComplete(int tag)
{
    // An answer without data only closes its request; no handler runs.
    endRequest(tag);
}

void KRGamePlay::serverResponseCompletedWithData(int tag, picojson::object reply)
{
    // Closed before the handler runs, because a handler may send a new busy request, and stopping
    // the overlay afterwards could take down the new one.
    endRequest(tag);
    switch (tag) {
    case REQ_GET_TILES:
        onTilesReply(reply);
        break;
    case REQ_TILE_MINE:
        onTileMineReply(reply);
        break;
    case REQ_UPDATE_USER_STATS:
        onUserStatsReply(reply);
        break;
    case REQ_SOS_BUTTON:
        onSosReply(reply);
        break;
    case REQ_UPDATE_TILE_PROPS:
        onTilePropsReply(reply);
        break;
    case REQ_COLLECT_BAG:
        onCollectBagReply(reply);
        break;
    case REQ_LAST_TILE_PROP_RECOVERY:
        onLastTileReply();
        break;
    case REQ_PROPER_EXIT:
        onProperExitReply();
        break;
    default:
        break;
    }
}

void KRGamePlay::serverListenerResponseFaliure(int tag, std::string message)
{
    // Has to come before the early returns below, or the overlay of a failed request would stay
    // up. The result also tells whether the player was waiting for this request.
    const bool waited = endRequest(tag) == MineRequests::Ended::BUSY;
    // A 401 emptied the token and the stored game: nothing more can be done down here.
    if (!KRPlayerProfileData::getInstance()->isPlayerLoggedIn()) {
        leaveAfterSignOut(message);
        return;
    }
    // The background sync is retried by the next one; a notice every 5 s while the
    // network is down would only pile up.
    if (tag == REQ_UPDATE_USER_STATS && !waited)
        return;
    showMessage(message);
    // Each branch undoes what its request had started. Without tiles there is no dive, so the Ok
    // of the notice leads out; a failed bag pickup allows collecting again.
    if (tag == REQ_GET_TILES)
        way.leaveAfterNotice();
    else if (tag == REQ_TILE_MINE)
        forgetDynamite();
    else if (tag == REQ_PROPER_EXIT)
        onProperExitFailure();
    else if (tag == REQ_UPDATE_TILE_PROPS) {
        removeYellowSelectionOnWalk();
        consuming = false;
    } else if (tag == REQ_COLLECT_BAG)
        bagCollectAllowed = true;
}

void KRGamePlay::leaveAfterSignOut(const std::string& message)
{
    // Requests in flight under the old token fail the same way: one notice is enough.
    if (way.leavesAfterNotice() || way.isLeaving())
        return;
    // The HUD still shows the counts of the game that was wiped.
    updateHudLayerCoins();
    refreshToolCounts();
    showMessage(message);
    // The town's entry then asks for the sign-in.
    way.leaveAfterNotice();
}

void KRGamePlay::showMessage(const std::string& text)
{
    KRPopUp* popup = KRPopUp::showPopUpWith("Message", text, false, POPUP_MESSAGE, "Ok", "");
    if (!popup)
        return;
    // Brings the Ok back to okButtonAction on this layer.
    popup->setPopUpDelegate(this);
    uiLayer->addChild(popup, Z_POPUP);
}

void KRGamePlay::removeAnsweredPopup(Popup_Type type)
{
    // The popup pressed is the last one of its type: its blocker covers any older one.
    const std::vector<eng::Node*>& children = uiLayer->getChildren();
    for (auto child = children.rbegin(); child != children.rend(); ++child)
        if ((*child)->getTag() == type) {
            (*child)->removeFromParent();
            // The removal changes the list being walked, so the loop must end here.
            return;
        }
}

void KRGamePlay::okButtonAction(Popup_Type type)
{
    // Taken away before the answer is acted on, since acting may open another popup of the same
    // type, and a later removal would hit the new one.
    removeAnsweredPopup(type);
    switch (type) {
    case POPUP_CONFIRM:
        // A removal confirmed while the miner is dying is dropped.
        if (!dying)
            answerRemoval();
        break;
    case POPUP_MESSAGE:
        // An ordinary notice just closes. The way out opens only when way.leaveAfterNotice() was
        // called before, as after a failed tiles request or a sign-out.
        if (way.takeLeaveAfterNotice()) {
            // After a 401 nothing of the dive is stored as an exit.
            leaveForTown(kLeaveFadeSeconds, KRPlayerProfileData::getInstance()->isPlayerLoggedIn());
        }
        break;
    case POPUP_SOS:
        sosButtonPressed(SOS_EVACUATE);
        break;
    case POPUP_LAST_TILE:
        lastTileResponse(true);
        break;
    default:
        break;
    }
}

void KRGamePlay::cancelButtonAction(Popup_Type type)
{
    removeAnsweredPopup(type);
    // Declining the last tile's question is an answer too and goes on to lastTileResponse.
    // Declining a removal only drops the selection; other popups just close.
    if (type == POPUP_LAST_TILE)
        lastTileResponse(false);
    else if (type == POPUP_CONFIRM)
        removeYellowSelectionOnWalk();
}

void KRGamePlay::settingButtonCallback(int code)
{
    if (code != SETTINGS_LOGOUT)
        return;
    uiLayer->removeChildByName(kPauseScreenName);
    // The token is emptied before leaving, and the exit is not stored, so the mine-exited flag
    // keeps the false that onEnter gave it.
    KRPlayerProfileData::getInstance()->setPlayerAuthToken("");
    leaveForTown(kLeaveFadeSeconds, false);
}

void KRGamePlay::adsDidFinish(int reward)
{
    // The amount counts only as zero or not: 5 and 50 send the same request, and 0 sends none.
    if (reward != 0)
        updateCoinsByAmount(static_cast<float>(reward));
}

void KRGamePlay::leaveForTown(float fadeSeconds, bool storeExit)
{
    if (way.isLeaving())
        return;
    // Built before way.leave() claims the way out, so if the town cannot be made, the mine keeps
    // running and a later call can try again.
    eng::Scene* town = ScreenFactories::createScene(ScreenFactories::SceneId::TOWN);
    // Replies still arrive during the fade: none of them may start a second way out.
    if (!town || !way.leave())
        return;
    stopTimers();
    if (storeExit) {
        KRGameState::setMineExited(true);
        SoundManager::stopSoundById(static_cast<unsigned>(loopSoundId));
    }
    eng::Director::getInstance().replaceScene(eng::TransitionFade::create(fadeSeconds, town));
}

void KRGamePlay::scheduleTick()
{
    // A step of 0.02 s asks for 50 ticks a second.
    schedule([this](float dt) { update(dt); }, kTickSeconds, kUpdateKey);
}

void KRGamePlay::scheduleSync()
{
    schedule([this](float dt) { updateWaterWithServer(dt); }, kSyncSeconds, kSyncKey);
}

void KRGamePlay::stopTimers()
{
    unscheduleUpdate();
    unschedule(kMovementKey);
    unschedule(kSyncKey);
}

void KRGamePlay::watchAdTouched()
{
    KRAds* ads = KRAds::getInstance();
    // With no video ready the press changes nothing, neither the ad type nor the delegate.
    if (!ads->AdsReady(KRAds::kRewardedPlacement))
        return;
    KRGameState::setAdType(AD_REWARD_COINS);
    // Set before the video starts, so that its end is reported to adsDidFinish here; onExit
    // withdraws it again.
    ads->setAdsDelegate(this);
    ads->showRewardedVideoAds(true);
}

void KRGamePlay::updateCoinsByAmount(float)
{
    // Shares its tag with the background sync but goes out as busy, so a failure does show a
    // notice, where a failed sync stays silent.
    sendBusy(REQ_UPDATE_USER_STATS, R"({"type":2})", false);
}
