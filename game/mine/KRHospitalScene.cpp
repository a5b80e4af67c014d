/*
 * Plays the hospital cut-scene and then restores the miner. Entering the layer builds the sprites
 * and starts one long sequence, whose steps move the stretcher and helicopter by actions of their
 * own. The last step sends the restore request; without a login, after the reply, or once the
 * failure notice is answered, control comes to leaveForTown, which resets the health values and
 * replaces the scene. The steps share the sprite pointers, and hospitalFront is set only in
 * flyToHospital, so their order must be kept.
 */
#include "game/mine/KRHospitalScene.h"

#include "game/core/BaseScene.h"
#include "game/core/GameUtils.h"
#include "game/core/KRActivityIndicator.h"
#include "game/core/KRGameState.h"
#include "game/core/KRPopUp.h"
#include "game/core/ScreenFactories.h"
#include "game/core/SoundManager.h"
#include "game/core/WBXAppManager.h"
#include "game/server/JsonReply.h"
#include "game/server/KRServerListener.h"
#include "game/server/SignedInRequest.h"

#include "engine/scene/CallFunc.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/Director.h"
#include "engine/scene/FadeOut.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/MoveTo.h"
#include "engine/scene/Sequence.h"
#include "engine/scene/TransitionFade.h"
#include "engine/ui/Animate.h"
#include "engine/ui/Sprite.h"

namespace {

constexpr float kVolume = 10.0f;
constexpr float kTownFadeSeconds = 0.1f;
constexpr const char* kRestoreBody = R"({"progressBar":{"health":"100","water":"100"},"type":1})";

// Scales the image evenly to a height given in the parent's own units: an image 200 high and a
// height of 90 give 0.45. An image without height keeps its scale, which avoids a division by
// zero.
eng::Sprite* place(eng::Node* parent, const char* image, int tag, int z, eng::Vec2 anchor, eng::Vec2 at, float height)
{
    eng::Sprite* sprite = eng::Sprite::create(image);
    sprite->setTag(tag);
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(at);
    if (sprite->getContentSize().height > 0)
        sprite->setScale(height / sprite->getContentSize().height);
    parent->addChild(sprite, z);
    return sprite;
}

eng::Action* medicWalk()
{
    return GameUtils::playHelicopterScene("emt_walk.plist", "emt_walk_", 1, 17, 3, 0.05f);
}

} // namespace

eng::Scene* KRHospitalScene::createScene()
{
    BaseScene* scene = BaseScene::create();
    if (scene)
        if (KRHospitalScene* layer = create())
            scene->addChild(layer);
    return scene;
}

KRHospitalScene* KRHospitalScene::create()
{
    auto* layer = new KRHospitalScene();
    return eng::autoreleaseIfInitialized(layer, layer->init());
}

bool KRHospitalScene::init()
{
    return BaseLayer::init();
}

void KRHospitalScene::onEnter()
{
    BaseLayer::onEnter();
    SoundManager::stopMusic();
    WBXAppManager::sharedInstance()->currentScene = SCENE_HOSPITAL;
    buildScene();
    runCutScene();
}

void KRHospitalScene::onExit()
{
    // The ads delegate is left alone: the hospital never takes it, and the town,
    // entered during the fade, may already have.
    BaseLayer::onExit();
    // Cleared only while it still points here, so a delegate that the town set during the fade
    // survives.
    if (KRServerListener::getInstance()->getKRServerDelegate() == this)
        KRServerListener::getInstance()->setKRServerDelegate(nullptr);
}

void KRHospitalScene::buildScene()
{
    const float w = winSize.width;
    const float h = winSize.height;
    setBackgroundSprite("StartSceneBG.png");
    eng::Sprite* ground = eng::Sprite::create("StartSceneGround.png");
    ground->setTag(kGroundTag);
    ground->setAnchorPoint({ 0, 0 });
    const eng::Size groundSize = ground->getContentSize();
    // Width and height are stretched separately, so the ground fills the window's width and 0.3 of
    // its height whatever the image's shape.
    ground->setScale(w / groundSize.width, 0.3f * h / groundSize.height);
    addChild(ground, 0);
    // The stripe is a child of the ground, so its position is in the image's unscaled units and
    // the ground's scale applies on top. The height of 0 passed here does not last: the next line
    // sets the real scale.
    eng::Sprite* stripe = place(ground, "green_stripe.png", -1, 0, { 0, 0 }, { 0, groundSize.height }, 0);
    stripe->setScale(2 * w / stripe->getContentSize().width, 0.1f * h / stripe->getContentSize().height);
    // Sizes after scaling, in the layer's units: groundWidth equals the window's width and
    // groundTop 0.3 of its height. The other sprites are placed by them.
    groundWidth = groundSize.width * ground->getScaleX();
    groundTop = groundSize.height * ground->getScaleY();
    mineFront = place(this, "Mine_Front.png", kMineFrontTag, 200, { 1, 0 }, { groundWidth, groundTop }, 0.3f * h);
    mineBack = place(this, "Mine_Back.png", kMineBackTag, 198, { 1, 0 }, { groundWidth + 10, groundTop }, 0.3f * h);
    helicopter = place(this, "Door_Open_1.png", kHelicopterTag, 198, { 1, 0 }, { groundWidth / 2, groundTop }, 0.35f * h);
    // mineBack was scaled to 0.3 of the window's height, and the stretcher takes 0.43 of that: a
    // window 1000 high gives 0.43 * 300 = 129.
    const float stretcherHeight = mineBack->getContentSize().height * mineBack->getScaleX() * 0.43f;
    // The z order 199 lies between mineBack at 198 and mineFront at 200, so the stretcher comes
    // out from inside the mine.
    stretcher = place(this, "Stretcher_Miner.png", kStretcherTag, 199, { 1, 0 }, { 1.1f * groundWidth, groundTop },
                      stretcherHeight);
    const eng::Size stretcherSize = stretcher->getContentSize();
    // As a child of the stretcher the medic moves and hides with it, and his position and height
    // are in its units.
    medic = place(stretcher, "emt.png", kMedicTag, -1, { 0, 0.5f }, { 0.83f * stretcherSize.width, stretcherSize.height / 2 },
                  stretcherSize.height * 1.05f);
}

void KRHospitalScene::runCutScene()
{
    const float w = winSize.width;
    const float h = winSize.height;
    auto at = [](float seconds) { return eng::DelayTime::create(seconds); };
    // The delays add up to 2.5 + 1.5 + 0.5 + 3.5 + 1 + 3.5 + 2.5 + 2 = 17 s, the value of
    // kCutSceneSeconds. The sequence does not wait for the moves its steps start, so a changed
    // move needs its delay changed with it.
    runAction(eng::Sequence::create({
        eng::CallFunc::create([this] {
            SoundManager::playSoundByTag(SOUND_STRETCHER_MOVE, kVolume, false);
            SoundManager::playSoundByTag(SOUND_FOOTSTEP_GRASS, kVolume, true);
            medic->runAction(medicWalk());
            stretcher->runAction(eng::MoveTo::create(2.5f, { helicopter->getPositionX(), stretcher->getPositionY() }));
        }),
        at(2.5f), eng::CallFunc::create([this] {
            SoundManager::stopSounds();
            helicopter->runAction(GameUtils::playHelicopterScene("Door_Open.plist", "Door_Open_", 1, 14, 1, 0.1f));
            SoundManager::playSoundByTag(SOUND_HELICOPTER_GATE_OPEN, kVolume, false);
        }),
        at(1.5f), eng::CallFunc::create([this] {
            stretcher->setVisible(false);
            helicopter->stopAllActions();
            helicopter->runAction(GameUtils::playDynamiteBlastAnimation("Helicopter_Start", 1, 12, 600, 0.1f));
            SoundManager::playSoundByTag(SOUND_HELICOPTER, kVolume, true);
        }),
        at(0.5f), eng::CallFunc::create([this, w, h] {
            // The three moves last 0.5 + 1.5 + 1.5 = 3.5 s, the delay before flyToHospital, which
            // then puts the helicopter on the other side.
            helicopter->runAction(eng::Sequence::create({ eng::MoveTo::create(0.5f, { 0.6f * w, 0.5f * h }),
                                                          eng::MoveTo::create(1.5f, { 0.5f * w, 0.75f * h }),
                                                          eng::MoveTo::create(1.5f, { -100, h }) }));
        }),
        at(3.5f), eng::CallFunc::create([this] { flyToHospital(); }),
        at(1.0f), eng::CallFunc::create([this, w, h] {
            stretcher->setVisible(false);
            const float landY = hospitalFront->getPositionY() - helicopter->getContentSize().height / 2;
            helicopter->runAction(eng::Sequence::create({ eng::MoveTo::create(1.5f, { 0.65f * w, 0.85f * h }),
                                                          eng::MoveTo::create(1.5f, { 0.25f * w, 0.65f * h }),
                                                          eng::MoveTo::create(1.0f, { 0.45f * w, landY }) }));
        }),
        at(3.5f), eng::CallFunc::create([this] { carryIntoHospital(); }),
        at(2.5f), eng::CallFunc::create([this] {
            stretcher->setVisible(false);
            SoundManager::stopSounds();
        }),
        at(2.0f), eng::CallFunc::create([this] { updateCoinsByAmount(0); }),
    }));
}

void KRHospitalScene::flyToHospital()
{
    const eng::Size window = winSize;
    mineFront->removeFromParent();
    mineBack->removeFromParent();
    // The white cover hides the swap of mine for hospital and fades over the 1 s before the
    // helicopter flies in.
    eng::LayerColor* flash = eng::LayerColor::create({ 255, 255, 255, 255 }, window.width, window.height);
    flash->setGlobalZOrder(2000);
    addChild(flash, 2000);
    flash->runAction(eng::FadeOut::create(1));
    helicopter->setPosition({ window.width + 100, 1.1f * window.height });
    // The front at 200 and the back at 198 again enclose the stretcher's 199, so the miner
    // disappears between them.
    hospitalFront = place(this, "Hospital_Front.png", kHospitalFrontTag, 200, { 1, 0 }, { groundWidth, groundTop },
                          0.35f * window.height);
    place(this, "Hospital.png", kHospitalTag, 198, { 1, 0 }, { groundWidth, groundTop }, 0.35f * window.height);
}

void KRHospitalScene::carryIntoHospital()
{
    helicopter->stopAllActions();
    SoundManager::stopSounds();
    SoundManager::playSoundByTag(SOUND_HELICOPTER_GATE_OPEN, kVolume, false);
    helicopter->setTexture("Door_Open_1.png");
    stretcher->setPosition({ helicopter->getPositionX(), stretcher->getPositionY() });
    stretcher->setVisible(true);
    SoundManager::playSoundByTag(SOUND_STRETCHER_MOVE, kVolume, false);
    SoundManager::playSoundByTag(SOUND_FOOTSTEP_GRASS, kVolume, true);
    medic->runAction(medicWalk());
    // The stretcher now moves right instead of left, so the medic changes ends to stay behind it,
    // mirrored. On a stretcher 200 wide his left edge was at 0.83 * 200 = 166; now his right edge
    // is at 0.17 * 200 = 34.
    medic->setAnchorPoint({ 1, 0.5f });
    medic->setPositionX(0.17f * stretcher->getContentSize().width);
    medic->setFlippedX(true);
    stretcher->runAction(eng::MoveTo::create(2.5f, { hospitalFront->getPositionX(), stretcher->getPositionY() }));
}

void KRHospitalScene::updateCoinsByAmount(float)
{
    // Nothing to ask without a login: the miner is restored here and sent on.
    if (!SignedInRequest::put(this, this, kRestoreBody, REQ_UPDATE_USER_STATS))
        leaveForTown();
}

void KRHospitalScene::serverResponseComplete(int)
{
    KRActivityIndicator::stopAnimating(this);
}

void KRHospitalScene::serverResponseCompletedWithData(int tag, picojson::object reply)
{
    KRActivityIndicator::stopAnimating(this);
    if (tag != REQ_UPDATE_USER_STATS)
        return;
    // A reply without "stats" still lets the player go, as a failure does.
    if (const std::optional<JsonReply> stats = JsonReply(reply).getObject("stats"))
        if (const std::optional<double> coins = stats->getNumber("coins"))
            KRGameState::setCoins(static_cast<float>(*coins));
    leaveForTown();
}

void KRHospitalScene::serverListenerResponseFaliure(int, std::string message)
{
    KRActivityIndicator::stopAnimating(this);
    // This notice is not a POPUP_HOSPITAL, so okButtonAction leads from it to the town and a
    // failed request does not keep the player here.
    KRPopUp* popup = KRPopUp::showPopUpWith("Message", message, false, POPUP_MESSAGE, "Ok", "");
    if (!popup)
        return;
    popup->setPopUpDelegate(this);
    addChild(popup, Z_POPUP);
}

void KRHospitalScene::okButtonAction(Popup_Type type)
{
    // The two buttons are opposites: a POPUP_HOSPITAL leaves on cancel, any other type on Ok.
    // Either way the popup of that type is removed.
    if (type != POPUP_HOSPITAL)
        leaveForTown();
    removeChildByTag(type);
}

void KRHospitalScene::cancelButtonAction(Popup_Type type)
{
    if (type == POPUP_HOSPITAL)
        leaveForTown();
    removeChildByTag(type);
}

void KRHospitalScene::leaveForTown()
{
    KRGameState::resetAllHeathParameter();
    // The flag lets the scene be replaced once, however many callers arrive. It is set after the
    // town has been made, so a later call can try again if that failed.
    if (leaving)
        return;
    eng::Scene* town = ScreenFactories::createScene(ScreenFactories::SceneId::TOWN);
    if (!town)
        return;
    leaving = true;
    eng::Director::getInstance().replaceScene(eng::TransitionFade::create(kTownFadeSeconds, town));
}
