// The token withdrawal (amount popup, request, code popup, answer) and the token
// reward flash.
#include "game/hud/KRHUDLayer.h"

#include "game/hud/HudLayout.h"
#include "game/hud/HudNumbers.h"
#include "game/hud/WithdrawalBody.h"

#include "game/server/JsonReply.h"
#include "game/server/KRLoginPopUp.h"
#include "game/server/SignedInRequest.h"

#include "game/core/KRActivityIndicator.h"
#include "game/core/KRGameState.h"
#include "game/core/KRPlayerProfileData.h"
#include "game/core/KRPopUp.h"
#include "game/core/SharedArt.h"
#include "game/core/SoundManager.h"

#include "engine/assets/Animation.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/assets/TextureCache.h"
#include "engine/scene/CallFunc.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/EaseBounceIn.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/MoveTo.h"
#include "engine/scene/RemoveSelf.h"
#include "engine/scene/Sequence.h"
#include "engine/scene/Show.h"
#include "engine/ui/Animate.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Sprite.h"

#include <cstdio>
#include <vector>

namespace {

constexpr float kSoundVolume = 10.0f;
constexpr const char* kMessageTitle = "Message";
constexpr const char* kOkText = "Ok";
constexpr const char* kWalletNotice =
    "Please add wallet address before Withdrawal Request.\n Pause screen > Settings Screen > add Wallet.";

// The amount popup, by fractions of its panel.
constexpr eng::Color4B kDim { 0, 0, 0, 170 };
constexpr float kDimScale = 3.0f;
constexpr int kDimZ = -1;
constexpr const char* kBlockerImage = "PlainBg.jpg";
constexpr const char* kAmountPanelImage = "popup.png";
constexpr int kAmountPopupZ = 101;
constexpr float kAmountPanelHeight = 0.6f;
constexpr const char* kHeadingImage = "HeadingWithdrawRequest.png";
constexpr int TAG_HEADING = 1122;
constexpr eng::Vec2 kHeadingAt { 0.5f, 0.97f };
constexpr float kHeadingWidth = 0.75f;
constexpr const char* kPromptText = "Enter Glinter withdraw amount";
constexpr eng::Vec2 kPromptAt { 0.113757f, 0.7f };
constexpr eng::Color3B kPromptColour = SharedArt::kDarkBrown;
constexpr const char* kFont = SharedArt::kFont;
constexpr int kPromptSize = 30;
constexpr int TAG_PROMPT = 987;
constexpr const char* kFieldImage = "Text_fld.png";
constexpr eng::Vec2 kFieldAt { 0.5f, 0.5f };
constexpr const char* kContinueImage = "Continue.png";
constexpr eng::Vec2 kContinueAt { 0.5f, 0.202658f };
constexpr float kContinueHeight = 0.15f;
constexpr const char* kCrossImage = SharedArt::kCrossImage;
constexpr eng::Vec2 kCrossAt { 0.960317f, 0.9701f };
constexpr float kCrossWidth = 0.12f;

// The code popup slides in from the left, as the town's account popup does.
constexpr int kCodePopupZ = 500;
constexpr float kSlideSeconds = 0.3f;

// The flash: 65 frames at 0.06 s over the window, a white blink from 0.7 s to 0.9 s.
constexpr const char* kFlashFrameFormat = "gxFlash%05d.png";
constexpr int kFlashFrames = 65;
constexpr float kFlashFrameSeconds = 0.06f;
constexpr eng::Rect kFlashFrameRect { 0, 0, 889, 500 };
constexpr eng::Vec2 kFlashAnchor { 0.49f, 0.876f };
constexpr const char* kWhiteImage = "whiteFlash.png";
constexpr float kWhiteDelay = 0.7f;
constexpr float kWhiteSeconds = 0.2f;

// Pads the number to five digits, so 7 gives gxFlash00007.png; that is 16 characters and fits the
// buffer with its terminator.
std::string flashFrameName(int number)
{
    char name[32];
    std::snprintf(name, sizeof name, kFlashFrameFormat, number);
    return name;
}

} // namespace

// No amount is asked for until the profile has a wallet address; without one the player only gets
// the notice.
void KRHUDLayer::onWithdraw()
{
    if (KRPlayerProfileData::getInstance()->getPlayerwalletAddress().empty()) {
        showMessage(kWalletNotice);
        return;
    }
    addAmount();
}

void KRHUDLayer::showMessage(const std::string& text)
{
    KRPopUp* popup = KRPopUp::showPopUpWith(kMessageTitle, text, false, POPUP_MESSAGE, kOkText, "");
    if (!popup)
        return;
    popup->setPopUpDelegate(this);
    addChild(popup, Z_POPUP);
}

// Lays the popup out in the panel's unscaled size and scales the panel at the end, which carries
// every child along. The other methods find the popup again by TAG_AMOUNT_POPUP.
void KRHUDLayer::addAmount()
{
    // An amount from an earlier withdrawal must not carry over into this one.
    withdrawalAmount = 0;
    const eng::Size size = getContentSize();
    eng::LayerColor* dim = eng::LayerColor::create(kDim, size.width, size.height);
    dim->setPosition(0, 0);
    dim->setScale(kDimScale);
    eng::Button* blocker = createButton(kBlockerImage, { size.width / 2, size.height / 2 }, TAG_BLOCKER);
    blocker->setOpacity(0);
    HudLayout::fitWidth(blocker, winSize.width, kBlockerImage);
    dim->addChild(blocker);

    BaseSprite* popup = createSprite(kAmountPanelImage, TAG_AMOUNT_POPUP, { size.width / 2, size.height / 2 }, this,
                                     kAmountPopupZ);
    popup->addChild(dim, kDimZ);
    const eng::Size panel = popup->getContentSize();

    BaseSprite* heading = createSprite(kHeadingImage, TAG_HEADING, HudLayout::fractionOf(popup, kHeadingAt), popup, 0);
    HudLayout::fitWidth(heading, kHeadingWidth * panel.width, kHeadingImage);
    createTTFLabel(kPromptText, HudLayout::fractionOf(popup, kPromptAt), { 0.0f, 0.5f }, popup, kPromptColour, kFont,
                   kPromptSize, TAG_PROMPT);
    // onWithdrawContinue reaches the box through TAG_AMOUNT_FIELD and then by the image name, so a
    // change to either must be made in both places.
    createEditBox(kFieldImage, HudLayout::fractionOf(popup, kFieldAt), { 0, 0 }, "", TAG_AMOUNT_FIELD, popup,
                  eng::EditBox::InputFlag::LOWERCASE_ALL_CHARACTERS, eng::EditBox::InputMode::EMAIL_ADDRESS, 1.0f);

    eng::Button* next = addHudButton(kContinueImage, HUD_WITHDRAW_CONTINUE, HudLayout::fractionOf(popup, kContinueAt), popup);
    HudLayout::fitHeight(next, kContinueHeight * panel.height, kContinueImage);
    eng::Button* cross = addHudButton(kCrossImage, HUD_WITHDRAW_CLOSE, HudLayout::fractionOf(popup, kCrossAt), popup);
    HudLayout::fitWidth(cross, kCrossWidth * panel.width, kCrossImage);

    // Sets the scale of the whole popup: in a window 1000 high the panel ends 600 high, and its
    // Continue button, 0.15 of the panel, 90.
    HudLayout::fitHeight(popup, kAmountPanelHeight * winSize.height, kAmountPanelImage);
}

// Reads the typed amount, sends the request without a code and closes the popup. The text has to
// be read before the removal, since the box is a descendant of the popup.
void KRHUDLayer::onWithdrawContinue()
{
    eng::Node* popup = getChildByTag(TAG_AMOUNT_POPUP);
    eng::Node* field = popup ? popup->getChildByTag(TAG_AMOUNT_FIELD) : nullptr;
    auto* box = field ? field->getChildByName<eng::EditBox>(kFieldImage) : nullptr;
    // A popup, field or box that cannot be found counts as empty text. The member keeps the amount
    // because a resend or the request with the code comes after this popup has gone.
    withdrawalAmount = static_cast<float>(HudNumbers::leadingInteger(box ? box->getText() : ""));
    withdrawalRequest(false, "");
    removeAmountPopup();
}

void KRHUDLayer::removeAmountPopup()
{
    removeChildByTag(TAG_AMOUNT_POPUP);
}

// Serves both steps with the amount held in withdrawalAmount; when withCode is false, code is
// ignored. The answer is handled in serverResponseCompletedWithData under REQ_WITHDRAW_REQUEST.
void KRHUDLayer::withdrawalRequest(bool withCode, std::string code)
{
    std::string body = withCode ? WithdrawalBody::withCode(withdrawalAmount, code)
                                : WithdrawalBody::withoutCode(withdrawalAmount);
    SignedInRequest::post(this, this, std::move(body), REQ_WITHDRAW_REQUEST);
}

// The msg field decides the outcome: none ends quietly, kCodeSentMessage opens the code popup, and
// any other text is shown to the player after the balance has been taken over.
void KRHUDLayer::serverResponseCompletedWithData(int tag, picojson::object reply)
{
    KRActivityIndicator::stopAnimating(this);
    if (tag != REQ_WITHDRAW_REQUEST)
        return;
    const JsonReply fields(reply);
    const std::optional<std::string> message = fields.getString("msg");
    if (!message)
        return;
    if (*message == kCodeSentMessage) {
        // A resend can bring the same message while the popup is still open; the check keeps a
        // second one from being stacked on it.
        if (!getChildByTag(TAG_CODE_POPUP))
            showOTPPopup();
        return;
    }
    // A reply may come without a balance, and the stored one then stays as it is.
    if (const std::optional<double> balance = fields.getNumber("glinters")) {
        KRGameState::setGlinter(static_cast<float>(*balance));
        updateGlinters();
    }
    showMessage(*message);
}

// A code popup that is open stays until the player confirms the message; okButtonAction then
// removes both.
void KRHUDLayer::serverListenerResponseFaliure(int tag, std::string message)
{
    (void)tag;
    KRActivityIndicator::stopAnimating(this);
    showMessage(message);
}

void KRHUDLayer::serverResponseComplete(int tag)
{
    (void)tag;
    KRActivityIndicator::stopAnimating(this);
}

void KRHUDLayer::showOTPPopup()
{
    KRLoginPopUp* popup = KRLoginPopUp::createPopup(AUTH_WITHDRAWAL_OTP);
    if (!popup)
        return;
    popup->setPopUpDelegate(this);
    popup->setTag(TAG_CODE_POPUP);
    // One window width left of its resting place at 0, 0; a window 800 wide starts it at -800.
    popup->setPosition(-winSize.width, 0);
    addChild(popup, kCodePopupZ);
    popup->runAction(eng::EaseBounceIn::create(eng::MoveTo::create(kSlideSeconds, { 0, 0 })));
    SoundManager::playSoundByTag(SOUND_POPUP_SWIPE, kSoundVolume, false);
}

void KRHUDLayer::withdrawalOTP(std::string code)
{
    withdrawalRequest(true, std::move(code));
}

void KRHUDLayer::loginSignupSuccessfull() { }

// A resend repeats the request without a code for the amount already held; every other id closes
// the popup.
void KRHUDLayer::buttonCalled(int id)
{
    if (id == TAG_CODE_WITHDRAWAL_RESEND)
        withdrawalRequest(false, "");
    else
        removeChildByTag(TAG_CODE_POPUP);
}

// A popup's type value serves as its child tag. Confirming a message also ends the code step,
// whatever the message said.
void KRHUDLayer::okButtonAction(Popup_Type type)
{
    removeChildByTag(type);
    if (type == POPUP_MESSAGE)
        removeChildByTag(TAG_CODE_POPUP);
}

void KRHUDLayer::cancelButtonAction(Popup_Type type)
{
    removeChildByTag(type);
}

// Runs two sprites side by side: the flash frames at the token box and the white blink over the
// window. Each sprite removes itself at the end of its sequence, so no reference to either is
// kept.
void KRHUDLayer::playGXFlashAnimation()
{
    const float tokenScale = tokenBox ? tokenBox->getScaleY() : 1.0f;
    const eng::Vec2 tokenAt = tokenBox ? tokenBox->getPosition() : eng::Vec2 {};
    const float tokenHeight = tokenBox ? tokenBox->getContentSize().height : 0.0f;
    const std::string firstFrame = flashFrameName(1);
    // The flash hangs half the box's shown height below its position: at y 600, with a height of
    // 80 and a scale of 0.5, that is 600 - 20 = 580.
    BaseSprite* flash = createSprite(firstFrame, 0, { tokenAt.x, tokenAt.y - 0.5f * tokenHeight * tokenScale }, this,
                                     0);
    // This point of the frame stays on the box while fitHeight scales the sprite around it.
    flash->setAnchorPoint(kFlashAnchor);
    HudLayout::fitHeight(flash, winSize.height, firstFrame);

    BaseSprite* white = createSprite(kWhiteImage, 0, { winSize.width / 2, winSize.height / 2 }, this, 0);
    white->setContentSize(winSize);
    white->setVisible(false);

    std::vector<eng::SpriteFrame*> frames;
    frames.reserve(kFlashFrames);
    for (int number = 1; number <= kFlashFrames; ++number) {
        eng::Texture* texture = eng::TextureCache::getInstance().addImage(flashFrameName(number));
        frames.push_back(eng::SpriteFrame::create(texture, kFlashFrameRect, false, {}, kFlashFrameRect.size));
    }
    eng::Animation* animation = eng::Animation::create(frames, kFlashFrameSeconds);
    // The token display is refreshed only after the last frame, at 65 x 0.06 = 3.9 s, and the
    // sprite's removal closes the sequence.
    flash->runAction(eng::Sequence::create({ eng::Animate::create(animation),
                                             eng::CallFunc::create([this] { updateGlinters(); }),
                                             eng::RemoveSelf::create() }));
    white->runAction(eng::Sequence::create({ eng::DelayTime::create(kWhiteDelay), eng::Show::create(),
                                             eng::DelayTime::create(kWhiteSeconds), eng::RemoveSelf::create() }));
    SoundManager::playSoundByTag(SOUND_GLINTER_FLASH, kSoundVolume, false);
}
