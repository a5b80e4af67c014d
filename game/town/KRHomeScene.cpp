/*
 * Lays out the title screen and turns its button releases into scene changes, opened links or
 * server requests. init builds the buttons first and then posts a pending session reset, since a
 * failed reset has to find continueButton already set. A new game over a stored token runs through
 * askNewGame, okButtonAction and redistrbuteTiles, and serverResponseCompletedWithData then resets
 * the stored game and opens the intro. The layer is the delegate of both its requests and its
 * question, so replies and answers come back here until onExit detaches it from the listener.
 */
#include "game/town/KRHomeScene.h"

#include "game/town/FailurePopup.h"
#include "game/town/KRIntro.h"
#include "game/server/SignedInRequest.h"
#include "game/town/TownLayout.h"
#include "game/town/TownScene.h"

#include "game/screens/KRRewardInfo.h"

#include "game/server/KRServerListener.h"

#include "game/core/KRActivityIndicator.h"
#include "game/core/KRGameState.h"
#include "game/core/KRPlayerProfileData.h"
#include "game/core/KRPopUp.h"
#include "game/core/ScreenFactories.h"

#include "engine/base/Log.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/MoveBy.h"
#include "engine/scene/ScaleTo.h"
#include "engine/scene/Sequence.h"
#include "engine/services/BuildSettings.h"
#include "engine/services/Services.h"
#include "engine/services/UrlOpener.h"
#include "engine/ui/Button.h"

namespace {

constexpr const char* kBackground = "home.jpg";
constexpr const char* kLogo = "logo.png";
constexpr eng::Vec2 kLogoAt { 0.5f, 0.65f };
constexpr const char* kShade = "Transparent_layer.png";

// Positions as shares of the window, heights as shares of its height.
struct ButtonRow {
    const char* image;
    int tag;
    eng::Vec2 at;
    float height;
};
constexpr float kTitleButtonHeight = 0.13f;
constexpr ButtonRow kNewGame { "New_Game.png", KRHomeScene::TAG_NEW_GAME, { 0.5f, 0.3f }, kTitleButtonHeight };
constexpr ButtonRow kContinue { "Old_Game.png", KRHomeScene::TAG_CONTINUE, { 0.5f, 0.15f }, kTitleButtonHeight };
constexpr ButtonRow kRightLinks[] {
    { "Twitter_Button.png", KRHomeScene::TAG_SOCIAL_LINK, { 0.95f, 0.08f }, 0.1f },
    { "discord_Button.png", KRHomeScene::TAG_CHAT_LINK, { 0.95f, 0.19f }, 0.1f },
    { "WebLink.png", KRHomeScene::TAG_WEB_LINK, { 0.95f, 0.30f }, 0.1f },
};
// Left of the links' row: the ad-privacy button, then the terms one after 1.25 of its width.
constexpr const char* kAdPrivacyImage = "Privacy_Policy.png";
constexpr const char* kTermsImage = "TnC.png";
constexpr float kLegalX = 0.05f;
constexpr float kLegalHeight = 0.075f;
// Multiplies the ad-privacy button's shown width. In a window 1000 wide that button stands at x =
// 50; if it is 60 wide, the terms button stands 75 further on, at 125.
constexpr float kLegalGap = 1.25f;
constexpr ButtonRow kRewardInfo { "Rewardbutton.png", KRHomeScene::TAG_REWARD_INFO, { 0.975f, 0.95f }, 0.1f };
constexpr eng::Vec2 kTopRight { 1, 1 };

// Pairs a button's tag with the name its address has in the build settings. buttonCallback
// searches these pairs before its switch, so a new outbound button needs a row here and no case
// there.
struct LinkButton {
    int tag;
    const char* link;
};
constexpr LinkButton kLinks[] {
    { KRHomeScene::TAG_SOCIAL_LINK, KRHomeScene::kSocialLink },
    { KRHomeScene::TAG_TERMS_LINK, KRHomeScene::kTermsLink },
    { KRHomeScene::TAG_AD_PRIVACY_LINK, KRHomeScene::kAdPrivacyLink },
    { KRHomeScene::TAG_CHAT_LINK, KRHomeScene::kChatLink },
    { KRHomeScene::TAG_WEB_LINK, KRHomeScene::kWebLink },
};

// The pointing character's width by the frame's ratio: above low and below high
// (inclusive where said); the first row that holds wins.
struct PointerWidth {
    float low;
    bool lowInclusive;
    float high;
    float factor;
};
// The ranges leave gaps that fall to kPointerWidthOtherwise. A 4:3 frame (1.333) takes 0.185,
// while 3:2 (exactly 1.5) and 16:9 (1.778) take 0.175. Exactly 1.25, anything from 1.4 up to just
// under 1.5, and 1.8 or more get 0.125.
constexpr PointerWidth kPointerWidths[] {
    { 1.25f, false, 1.4f, 0.185f },
    { 1.5f, true, 1.8f, 0.175f },
};
constexpr float kPointerWidthOtherwise = 0.125f;
constexpr const char* kPointer = "CharacterPointing.png";
constexpr float kPointerX = 0.82f;
constexpr const char* kBubble = "SpeechBubblePointer.png";
constexpr eng::Vec2 kBubbleAt { 0.304f, 0.78f };
constexpr eng::Vec2 kBubbleAnchor { 0.58f, 0.0f };
constexpr float kPointerRise = 0.25f;
constexpr eng::Vec2 kMiddleBottom { 0.5f, 0 };

// A null scene leaves the current one running and logs it, so callers can pass a factory's result
// without checking it.
void goTo(eng::Scene* scene)
{
    if (scene)
        eng::Director::getInstance().replaceScene(scene);
    else
        eng::log("The home screen stays: the next scene could not be made");
}

} // namespace

eng::Scene* KRHomeScene::createScene()
{
    return TownScene::holding<KRHomeScene>();
}

KRHomeScene* KRHomeScene::create()
{
    auto* layer = new KRHomeScene();
    return eng::autoreleaseIfInitialized(layer, layer->init());
}

bool KRHomeScene::init()
{
    if (!BaseLayer::init())
        return false;
    setName(kLayerName);
    KRGameState::setAdRunningStatus(false);
    setBackgroundSprite(kBackground);
    createSprite(kLogo, TAG_LOGO, { kLogoAt.x * winSize.width, kLogoAt.y * winSize.height }, this, 0);
    // Has to come before the reset request and the pointer: the request's failure handler dims
    // continueButton, which is null until this call.
    addButtons();
    if (KRGameState::getResetSessionStatus())
        resetLastGameSessionData();
    addTwitterPointer();
    return true;
}

// The height is a share of the window's height, but the position is already in window units, so
// callers scale their shares first. The handler captures this layer, which is also the button's
// parent.
eng::Button* KRHomeScene::addButton(const char* image, int tag, eng::Vec2 position, float height)
{
    eng::Button* button = createButton(image, tag, position, this,
        [this](eng::Ref* sender, eng::Widget::TouchEventType type) { buttonCallback(sender, type); }, 1.0f);
    TownLayout::fitHeight(button, height * winSize.height, image);
    return button;
}

void KRHomeScene::addButtons()
{
    const auto at = [this](eng::Vec2 share) { return eng::Vec2(share.x * winSize.width, share.y * winSize.height); };
    addButton(kNewGame.image, kNewGame.tag, at(kNewGame.at), kNewGame.height);
    continueButton = addButton(kContinue.image, kContinue.tag, at(kContinue.at), kContinue.height);
    // Any stored token offers Continue; the town itself asks for a sign-in when it is not a valid one.
    if (KRPlayerProfileData::getInstance()->getPlayerAuthToken().empty())
        disableContinue();

    // Anchored by its bottom left corner at the origin and fitted to the window's width, so its
    // height follows from the picture's proportions.
    BaseSprite* shade = createSprite(kShade, 0, { 0, 0 }, this, 0);
    shade->setAnchorPoint({ 0, 0 });
    TownLayout::fitWidth(shade, winSize.width, kShade);

    for (const ButtonRow& row : kRightLinks)
        addButton(row.image, row.tag, at(row.at), row.height);
    // The legal buttons line up with the lowest link on the right by reading its position, so the
    // loop above must have added TAG_SOCIAL_LINK already.
    const float legalY = getChildByTag(TAG_SOCIAL_LINK)->getPositionY();
    eng::Button* adPrivacy =
        addButton(kAdPrivacyImage, TAG_AD_PRIVACY_LINK, { kLegalX * winSize.width, legalY }, kLegalHeight);
    // Measured from the ad-privacy button's bounding box, which has its fitted size, so that
    // button must be added and fitted first.
    addButton(kTermsImage, TAG_TERMS_LINK,
        { adPrivacy->getPositionX() + kLegalGap * adPrivacy->getBoundingBox().size.width, legalY }, kLegalHeight);
    eng::Button* reward = addButton(kRewardInfo.image, kRewardInfo.tag, at(kRewardInfo.at), kRewardInfo.height);
    // With this anchor the row's position means the button's top right corner: it ends at 0.975 of
    // the width and 0.95 of the height, whatever the picture's proportions.
    reward->setAnchorPoint(kTopRight);
}

// Works in one direction: nothing in this class enables the button again, so Continue stays off
// for as long as this layer lives.
void KRHomeScene::disableContinue()
{
    continueButton->setEnabled(false);
    continueButton->setOpacity(kDisabledOpacity);
}

// Takes the first row whose range holds the ratio. The lower bound counts as inside only where the
// row says so, and the upper bound is always outside.
float KRHomeScene::pointerWidthFactor(float frameRatio)
{
    for (const PointerWidth& row : kPointerWidths) {
        const bool aboveLow = row.lowInclusive ? frameRatio >= row.low : frameRatio > row.low;
        if (aboveLow && frameRatio < row.high)
            return row.factor;
    }
    return kPointerWidthOtherwise;
}

// Two animations timed to follow each other: the character rises for 0.25 s, then the bubble grows
// from nothing for another 0.25 s. The bubble is the character's child, so it travels with it and
// needs no move of its own.
void KRHomeScene::addTwitterPointer()
{
    const eng::GLView* view = eng::Director::getInstance().getOpenGLView();
    // The ratio comes from the frame when there is a view, and from the window's size otherwise.
    const eng::Size frame = view ? view->getFrameSize() : winSize;
    const float factor = pointerWidthFactor(frame.width / frame.height);

    BaseSprite* pointer = createSprite(kPointer, TAG_POINTER, { kPointerX * winSize.width, 0 }, this, 0);
    pointer->setAnchorPoint(kMiddleBottom);
    TownLayout::fitWidth(pointer, factor * winSize.width, kPointer);
    // Read after the fit, so it is the shown height. The same value serves as the starting depth
    // and as the distance of the rise, which brings the character's feet exactly to y = 0.
    const float height = pointer->getBoundingBox().size.height;
    // It rises from just below the bottom edge.
    pointer->setPositionY(-height);

    BaseSprite* bubble = createSprite(kBubble, TAG_POINTER, TownLayout::within(pointer, kBubbleAt.x, kBubbleAt.y),
                                      pointer, 0);
    bubble->setAnchorPoint(kBubbleAnchor);
    bubble->setScale(0);

    pointer->runAction(eng::MoveBy::create(kPointerRise, { 0, height }));
    const float bubbleHeight = bubble->getContentSize().height;
    // Scale that makes the bubble's own height equal to the character's shown height, in the
    // character's space: 300 over a 150 high picture gives 2. A picture without height keeps scale
    // 1 rather than dividing by zero.
    const float bubbleScale = bubbleHeight > 0 ? height / bubbleHeight : 1.0f;
    // The delay equals the length of the rise, so a change to kPointerRise keeps the two in step.
    bubble->runAction(eng::Sequence::create(
        { eng::DelayTime::create(kPointerRise), eng::ScaleTo::create(kPointerRise, bubbleScale) }));
}

void KRHomeScene::buttonCallback(eng::Ref* sender, eng::Widget::TouchEventType type)
{
    const std::optional<int> tag = releasedButtonTag(sender, type);
    if (!tag)
        return;
    for (const LinkButton& link : kLinks)
        if (link.tag == *tag) {
            openLink(link.link);
            return;
        }
    switch (*tag) {
    case TAG_CONTINUE:
        goTo(ScreenFactories::createScene(ScreenFactories::SceneId::TOWN));
        break;
    case TAG_NEW_GAME:
        // Without a token there is no account whose mine would need redistributing, so the intro
        // opens at once, with no question and no request.
        if (KRPlayerProfileData::getInstance()->getPlayerAuthToken().empty())
            goTo(KRIntro::createScene());
        else
            askNewGame();
        break;
    case TAG_REWARD_INFO: openRewardInfo(); break;
    default: break;
    }
}

void KRHomeScene::openLink(const char* name)
{
    eng::Services::urlOpener().openUrl(eng::Services::buildSettings().getLink(name));
}

void KRHomeScene::openRewardInfo()
{
    KRRewardInfo* page = KRRewardInfo::createScreen();
    if (!page)
        return;
    page->setName(kRewardInfoName);
    addChild(page, Z_POPUP);
}

void KRHomeScene::askNewGame()
{
    KRPopUp* question = KRPopUp::showPopUpWith("", kNewGameQuestion, true, POPUP_CONFIRM, "Yes", "No");
    if (!question)
        return;
    // The answer arrives in okButtonAction or cancelButtonAction of this layer. Both find the
    // pop-up by its type, used as its tag among this layer's children.
    question->setPopUpDelegate(this);
    addChild(question, Z_POPUP);
}

void KRHomeScene::resetLastGameSessionData()
{
    SignedInRequest::post(this, this, "", REQ_RESET_SESSION);
}

void KRHomeScene::redistrbuteTiles()
{
    SignedInRequest::post(this, this, "", REQ_TILE_REDISTRIBUTION);
}

// Only the new-game question leads to a request; a pop-up of another type is just removed. The
// intro does not open here but when the server has answered.
void KRHomeScene::okButtonAction(Popup_Type type)
{
    if (type == POPUP_CONFIRM)
        redistrbuteTiles();
    removeChildByTag(type);
}

void KRHomeScene::cancelButtonAction(Popup_Type type)
{
    removeChildByTag(type);
}

void KRHomeScene::serverResponseCompletedWithData(int tag, picojson::object)
{
    KRActivityIndicator::stopAnimating(this);
    switch (tag) {
    // Cleared on success alone. After a failure the flag is left as it was, so a home screen built
    // while it is still set sends the request again.
    case REQ_RESET_SESSION: KRGameState::setResetSessionStatus(false); break;
    case REQ_TILE_REDISTRIBUTION:
        // The stored game is reset only once the server has confirmed the redistribution, and
        // before the intro is made. If the request fails, the local data and this screen stay as
        // they are.
        KRGameState::resetAllGameData();
        goTo(KRIntro::createScene());
        break;
    default: break;
    }
}

void KRHomeScene::serverListenerResponseFaliure(int tag, std::string message)
{
    KRActivityIndicator::stopAnimating(this);
    FailurePopup::show(this, this, message);
    // A failed redistribution leaves Continue usable, because the old game was not reset; a failed
    // session reset does not.
    if (tag == REQ_RESET_SESSION)
        disableContinue();
}

void KRHomeScene::serverResponseComplete(int)
{
    KRActivityIndicator::stopAnimating(this);
}

void KRHomeScene::onExit()
{
    BaseLayer::onExit();
    KRServerListener* listener = KRServerListener::getInstance();
    // The listener holds one delegate, and another screen may have registered itself by now.
    // Clearing it only when it is still this layer keeps that screen's replies coming.
    if (listener->getKRServerDelegate() == this)
        listener->setKRServerDelegate(nullptr);
}
