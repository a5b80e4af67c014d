/*
 * Builds the invite popup and turns its button releases into messages for the platform side.
 * setupUI() creates the panel first, because createUILayer() and the notice measure themselves
 * against it, and attaches the panel to the popup only when it is complete. The referral code is
 * read from the game state when the label is built and again at each Copy or Share, so the
 * messages do not depend on the label. The server and popup callbacks stop the activity indicator,
 * show an error message and take such a message down again.
 */
#include "game/screens/KRReferralProgram.h"

#include "game/screens/ScreenCommon.h"

#include "game/core/GameUtils.h"
#include "game/core/KRActivityIndicator.h"
#include "game/core/KRGameState.h"
#include "game/core/PopUpFlag.h"

#include "engine/scene/DelayTime.h"
#include "engine/scene/FadeIn.h"
#include "engine/scene/FadeOut.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sequence.h"
#include "engine/services/BuildSettings.h"
#include "engine/services/JavaBridge.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

namespace {

constexpr const char* kPanelImage = "popupInvite.png";
// inviteText() fills the mark in by a plain text search, not by a printf call, so the format must
// contain it: without it find() returns npos and replace() throws std::out_of_range.
constexpr const char* kInviteFormat = "Join me on The Korvel Miner, Enter my code %s to earn 200 coins back on registration! ";
constexpr const char* kCodeMark = "%s";

constexpr eng::Color3B kWhite { 255, 255, 255 };
constexpr eng::Color3B kCream { 250, 249, 246 };
constexpr eng::Color3B kGold { 255, 215, 0 };
constexpr eng::Color3B kNoticeColour { 203, 137, 56 };

// The texts of the content layer: centred ones wrap at a share of its width,
// the others stand on their bottom-left corner.
struct Text {
    const char* text; // null: the stored referral code
    eng::Color3B colour;
    int fontSize;
    eng::Vec2 at;
    float wrap; // 0: not wrapped, anchored bottom left
};
// The caption and the code share y 0.31 and are anchored at their left ends, so a longer code
// grows to the right from 0.57 and does not move the caption.
constexpr Text kTexts[] {
    { "Invite Friends & Earn", kWhite, 34, { 0.5f, 0.54f }, 0.6f },
    { "Receive 1,000 coins for each friend that registers with your invite code!", kCream, 26, { 0.5f, 0.43f },
      0.8f },
    { "SHARE YOUR CODE", kCream, 30, { 0.23f, 0.31f }, 0 },
    { nullptr, kGold, 36, { 0.57f, 0.31f }, 0 },
};

struct ContentButton {
    const char* image;
    int tag;
    float x;
};
constexpr ContentButton kButtons[] {
    { "Copy.png", KRReferralProgram::TAG_COPY, 0.29f },
    { "Share.png", KRReferralProgram::TAG_SHARE, 0.71f },
};
constexpr float kButtonY = 0.2f;
// Centred on 0.29 and 0.71, buttons 0.37 wide cover 0.105 to 0.475 and 0.525 to 0.895 of the
// panel, which leaves a gap of 0.05 between them.
constexpr float kButtonWidth = 0.37f;

// The copied notice: in over a quarter second, held, out again.
constexpr float kNoticeFade = 0.25f;
// With both fades the notice takes 0.25 + 0.5 + 0.25 = 1 second.
constexpr float kNoticeHold = 0.5f;

} // namespace

KRReferralProgram* KRReferralProgram::create()
{
    auto* popup = new KRReferralProgram();
    return eng::autoreleaseIfInitialized(popup, popup->init());
}

bool KRReferralProgram::init()
{
    if (!BaseLayer::init())
        return false;
    setupUI();
    return true;
}

std::string KRReferralProgram::inviteText(const std::string& code)
{
    std::string text = kInviteFormat;
    // Replaces the two characters of the mark: the code AB12 gives "Enter my code AB12 to earn".
    // The format ends in a space, which keeps the store address apart from the text.
    text.replace(text.find(kCodeMark), std::char_traits<char>::length(kCodeMark), code);
    return text + eng::Services::buildSettings().getLink(kStoreLink);
}

void KRReferralProgram::setupUI()
{
    const eng::Size size = getContentSize();
    eng::Button* blocker = addTouchBlocker(TAG_BLOCKER, true);
    blocker->setPosition(ScreenCommon::at(this, 0.5f, 0.455f));
    dimBehind(blocker);

    panel = createSprite(kPanelImage, -1, ScreenCommon::at(this, 0.5f, 0.5f), nullptr, 0);
    const eng::Size panelSize = panel->getContentSize();
    BaseSprite* heading = createSprite("HeadingSendInvite.png", TAG_HEADING, ScreenCommon::at(panel, 0.5f, 0.975f),
                                       panel, 0);
    // Centred at 0.975 and 0.15 high, the heading reaches from 0.9 to 1.05 of the panel's height,
    // so it overhangs the top edge.
    heading->setScale(ScreenCommon::heightScale(heading, 0.15f, panelSize.height, "HeadingSendInvite.png"));
    const auto callback = [this](eng::Ref* sender, eng::Widget::TouchEventType type) { buttonCallback(sender, type); };
    eng::Button* close = createButton("Close_Button_Red.png", TAG_CLOSE_BUTTON, ScreenCommon::at(panel, 0.95f, 0.95f),
                                      panel, callback, 1.0f);
    close->setScale(ScreenCommon::widthScale(close, 0.117f, panelSize.width, "Close_Button_Red.png"));

    createUILayer();

    copiedNotice = createSprite("CopiedCode.png", TAG_COPIED_NOTICE, ScreenCommon::at(panel, 0.5f, 0.0526f), panel, 0);
    copiedNotice->setAnchorPoint({ 0.5f, 0 });
    copiedNotice->setScale(ScreenCommon::widthScale(copiedNotice, 0.93f, panelSize.width, "CopiedCode.png"));
    createTTFLabelWithoutBoundry("LINK HAS BEEN COPIED", ScreenCommon::at(copiedNotice, 0.5f, 0.5f), { 0.5f, 0.5f },
                                 copiedNotice, kNoticeColour, ScreenCommon::kFont, 36, -1);
    // Lets the label inside follow the sprite's opacity; without it the text would stay visible
    // while the notice is faded out.
    copiedNotice->setCascadeOpacityEnabled(true);
    copiedNotice->setOpacity(0);

    panel->setScale(ScreenCommon::heightScale(panel, 0.75f, size.height, kPanelImage));
    addChild(panel);
}

void KRReferralProgram::createUILayer()
{
    const eng::Size panelSize = panel->getContentSize();
    // An alpha of 0 makes the layer itself invisible, so it serves just as a container of the
    // panel's size.
    eng::LayerColor* content = eng::LayerColor::create({ 90, 90, 90, 0 }, panelSize.width, panelSize.height);

    // Carries the same tag as the heading, but under another parent: a tag lookup on the panel
    // finds the heading, one on this layer the icon.
    BaseSprite* icon = createSprite("invite_icon.png", TAG_HEADING, ScreenCommon::at(content, 0.5f, 0.71f), content, 0);
    icon->setScale(ScreenCommon::widthScale(icon, 0.33f, panelSize.width, "invite_icon.png"));
    for (const Text& entry : kTexts) {
        const std::string text = entry.text ? entry.text : KRGameState::getReferralCode();
        const eng::Vec2 anchor = entry.wrap > 0 ? eng::Vec2(0.5f, 0.5f) : eng::Vec2(0, 0);
        eng::Label* label = createTTFLabelWithoutBoundry(text, ScreenCommon::at(content, entry.at.x, entry.at.y),
                                                         anchor, content, entry.colour, ScreenCommon::kFont,
                                                         entry.fontSize, -1);
        if (entry.wrap > 0) {
            label->setWidth(entry.wrap * panelSize.width);
            label->setHorizontalAlignment(eng::TextHAlignment::Center);
        }
    }
    const auto callback = [this](eng::Ref* sender, eng::Widget::TouchEventType type) { buttonCallback(sender, type); };
    for (const ContentButton& entry : kButtons) {
        eng::Button* button = createButton(entry.image, entry.tag, ScreenCommon::at(content, entry.x, kButtonY), content,
                                           callback, 1.0f);
        button->setScale(ScreenCommon::widthScale(button, kButtonWidth, panelSize.width, entry.image));
    }
    panel->addChild(content);
}

void KRReferralProgram::onEnter()
{
    BaseLayer::onEnter();
    GameUtils::popUpAnimation(this);
}

void KRReferralProgram::showCopiedNotice()
{
    // Ends at opacity 0, the state setupUI() leaves the notice in, so a later Copy can play it
    // again.
    copiedNotice->runAction(eng::Sequence::create({ eng::FadeIn::create(kNoticeFade), eng::DelayTime::create(kNoticeHold),
                                                    eng::FadeOut::create(kNoticeFade) }));
}

void KRReferralProgram::buttonCallback(eng::Ref* sender, eng::Widget::TouchEventType type)
{
    const std::optional<int> tag = releasedButtonTag(sender, type);
    if (!tag)
        return;
    eng::JavaBridge& bridge = eng::Services::javaBridge();
    switch (*tag) {
    case TAG_COPY:
        showCopiedNotice();
        // Copy sends the bare code, while Share sends the whole sentence with the store address.
        bridge.sendMessage(kCopyMessage, { { kTextParameter, KRGameState::getReferralCode() } });
        break;
    case TAG_SHARE:
        bridge.sendMessage(kShareMessage, { { kTextParameter, inviteText(KRGameState::getReferralCode()) } });
        break;
    case TAG_CLOSE_BUTTON:
        PopUpFlag::lower();
        // Nothing may touch the popup's members after this, as it may already be released.
        removeFromParent();
        break;
    default: break;
    }
}

void KRReferralProgram::serverResponseComplete(int)
{
    KRActivityIndicator::stopAnimating(this);
}

void KRReferralProgram::serverListenerResponseFaliure(int, std::string message)
{
    KRActivityIndicator::stopAnimating(this);
    ScreenCommon::showMessage(this, this, message);
}

void KRReferralProgram::serverResponseCompletedWithData(int, picojson::object)
{
    KRActivityIndicator::stopAnimating(this);
}

void KRReferralProgram::okButtonAction(Popup_Type type)
{
    // The popup's type doubles as its child tag, so this finds a message only if it was added
    // directly to this popup under that tag.
    removeChildByTag(type);
}

void KRReferralProgram::cancelButtonAction(Popup_Type type)
{
    removeChildByTag(type);
}
