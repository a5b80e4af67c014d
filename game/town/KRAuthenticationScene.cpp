#include "game/town/KRAuthenticationScene.h"

#include "game/server/SignedInRequest.h"

#include "game/screens/KRRateUS.h"

#include "game/hud/KRHUDLayer.h"

#include "game/server/KRLoginPopUp.h"
#include "game/server/KRServerListener.h"

#include "game/core/BaseScene.h"
#include "game/core/KRActivityIndicator.h"
#include "game/core/KRAds.h"
#include "game/core/KRGameState.h"
#include "game/core/KRPlayerProfileData.h"
#include "game/core/PopUpFlag.h"
#include "game/core/SoundManager.h"
#include "game/core/WBXAppManager.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/EaseBounceIn.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/MoveTo.h"

#include <algorithm>

namespace {

constexpr eng::Color4B kStreetColour { 109, 176, 98, 225 };
constexpr float kLoginSlideSeconds = 0.3f;
// The rating popup comes back on every fifth return from the mine.
constexpr int kRatingEvery = 5;
// A miner put back at the mine stands at least this far left of the entry rectangle.
constexpr float kClearOfEntrance = 1.0f;

} // namespace

eng::Scene* KRAuthenticationScene::createScene()
{
    BaseScene* scene = BaseScene::create();
    if (!scene)
        return nullptr;
    if (KRAuthenticationScene* town = create())
        scene->addChild(town);
    else
        eng::log("The town layer could not be made");
    return scene;
}

KRAuthenticationScene* KRAuthenticationScene::create()
{
    auto* layer = new KRAuthenticationScene();
    return eng::autoreleaseIfInitialized(layer, layer->init());
}

KRAuthenticationScene::~KRAuthenticationScene() = default;

bool KRAuthenticationScene::init()
{
    if (!BaseLayer::init())
        return false;
    setName(kLayerName);
    screenSize = eng::Director::getInstance().getWinSize();
    return true;
}

void KRAuthenticationScene::onEnter()
{
    BaseLayer::onEnter();
    // A popup goes with the scene it was over: the mine left with its streak or mined
    // items open would otherwise keep the town's HUD silent and its street still for good.
    PopUpFlag::lower();
    KRGameState::setBagChanged(false);
    walk.reset();

    const eng::Size size = getContentSize();
    worldLayer = eng::LayerColor::create(kStreetColour, 2 * size.width, size.height);
    worldLayer->setPosition({ 0, 0 });
    addChild(worldLayer, kWorldZ);
    uiLayer = eng::Layer::create();
    uiLayer->setContentSize(screenSize);
    addChild(uiLayer, kUiZ);
    setupHUDLayer();

    setupControls();
    setupFooterTile();
    setupCloud();
    setupPlayer();
    setupMineEntrance();
    setupCar();
    setupShop();
    setupJobBoard();

    SoundManager::playMusicByTag(MUSIC_GAME_PLAY, kSoundVolume, true);
    const bool fromMine = KRGameState::isMineExited();
    if (fromMine) {
        placeMinerAtTheMine();
        offerRating();
        KRGameState::setAdType(AD_MINE_RETURN);
        KRAds::getInstance()->setAdsDelegate(this);
    }
    // Whatever the way in, a town without a valid sign-in asks for one: a token the
    // server cannot accept would only bring 401s, and a 401 in the mine empties it.
    if (!KRPlayerProfileData::getInstance()->isPlayerLoggedIn())
        showLoginPopup();
    else if (fromMine)
        getPropData();
    else
        getInitialGameData();
    KRGameState::setMineExited(false);
    // From here on a 401 to any screen over the street brings the sign-in back;
    // one while the town was not shown is seen by the sign-in check above.
    KRServerListener::getInstance()->setSignOutDelegate(this);
    schedule([this](float dt) { update(dt); }, kTickSeconds, kTickKey);
}

void KRAuthenticationScene::onExit()
{
    KRGameState::setMineExited(false);
    BaseLayer::onExit();
    KRServerListener* listener = KRServerListener::getInstance();
    if (listener->getKRServerDelegate() == this)
        listener->setKRServerDelegate(nullptr);
    listener->clearSignOutDelegate(this);
    KRAds::getInstance()->clearAdsDelegate(this);
}

void KRAuthenticationScene::setupHUDLayer()
{
    hudLayer = KRHUDLayer::createFor(SCENE_TOWN);
    if (!hudLayer) {
        eng::log("The town's HUD could not be made");
        return;
    }
    hudLayer->hudLayerDelegate = this;
    hudLayer->setName(kHudName);
    uiLayer->addChild(hudLayer, kHudZ);
}

void KRAuthenticationScene::placeMinerAtTheMine()
{
    eng::Node* entrance = worldLayer->getChildByName(kMineFrontName);
    if (entrance && player) {
        const float x = entrance->getPositionX() - entrance->getContentSize().width / 2;
        // Small art would put him inside the entry rectangle, and the first tick would send him straight back.
        player->setPositionX(std::min(x, mineEntryRect().getMinX() - kClearOfEntrance));
        player->setFlippedX(true);
    }
    worldLayer->setPositionX(-getContentSize().width);
    moveScreenPosition();
}

void KRAuthenticationScene::offerRating()
{
    if (KRGameState::isRatingDone())
        return;
    const int count = KRGameState::getRateReviewCount();
    if (count == 0) {
        if (KRRateUS* rating = KRRateUS::createScreen())
            addChild(rating, kRatingZ);
        return;
    }
    KRGameState::setRateReviewCount(count + 1 == kRatingEvery ? 0 : count + 1);
}

void KRAuthenticationScene::showLoginPopup()
{
    KRLoginPopUp* popup = KRLoginPopUp::createPopup(AUTH_LOGIN);
    if (!popup) {
        eng::log("The sign-in popup could not be made");
        return;
    }
    popup->setPosition({ -eng::Director::getInstance().getWinSize().width, 0 });
    popup->setPopUpDelegate(this);
    popup->setTag(TAG_LOGIN_POPUP);
    uiLayer->addChild(popup, kAccountPopupZ);
    PopUpFlag::raiseFor(*popup);
    popup->runAction(eng::EaseBounceIn::create(eng::MoveTo::create(kLoginSlideSeconds, { 0, 0 })));
    SoundManager::playSoundByTag(SOUND_POPUP_SWIPE, kSoundVolume, false);
}

void KRAuthenticationScene::getInitialGameData()
{
    requestGameData(kFullGameDataQuery);
}

void KRAuthenticationScene::getPropData()
{
    requestGameData(kPropsQuery);
}

void KRAuthenticationScene::requestGameData(const char* query)
{
    SignedInRequest::get(this, this, query, REQ_GET_GAME_DATA);
}

void KRAuthenticationScene::updateHudLayerCoins()
{
    if (!hudLayer)
        return;
    hudLayer->updateCoins();
    hudLayer->updateGlinters();
}
