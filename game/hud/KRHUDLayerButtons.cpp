// The HUD's button handling: its own actions, the town's info pop-out and the
// outbound links.
#include "game/hud/KRHUDLayer.h"

#include "game/hud/KRToolBoxPopup.h"

#include "game/core/GameUtils.h"
#include "game/core/PopUpFlag.h"
#include "game/core/SoundManager.h"

#include "engine/base/Log.h"
#include "engine/scene/EaseElasticOut.h"
#include "engine/scene/ScaleTo.h"
#include "engine/scene/Sequence.h"
#include "engine/services/BuildSettings.h"
#include "engine/services/Services.h"
#include "engine/services/UrlOpener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"

#include <iterator>

namespace {

constexpr float kSoundVolume = 10.0f;
constexpr int kToolPanelZ = 10000;

// The info pop-out: an invisible closer over the screen around the corner, and a
// column of link buttons rising from the info button's top-right corner.
constexpr const char* kCloserImage = "StartSceneBG.png";
constexpr float kCloserScale = 5.0f;
constexpr int kCloserZ = -1;
constexpr const char* kBaseImage = "Info_Base.png";
constexpr float kPopOutStepSeconds = 0.3f;
constexpr float kPopOutStretchY = 1.1f;
constexpr float kPopOutElasticPeriod = 0.3f;
struct PopOutRow {
    int tag;
    const char* image;
};
// Listed from the bottom up, since addSubInfoPopOut raises each row above the one before;
// reordering the entries reorders the column.
constexpr PopOutRow kPopOutRows[] {
    { HUD_BITCOIN_INFO, "Bitcoin_Button.png" },
    { HUD_BUY_EARN, "Buy_Earn.png" },
    { HUD_CRYPTO_MINING, "Crypto_Mining.png" },
    { HUD_GLINTER_INFO, "glinters_info.png" },
    { HUD_NFT_INFO, "NFTInfoImg.png" },
    { HUD_CREDITS, "Credits_Button.png" },
    { HUD_LEARN_MORE, "LearnMore.png" },
};

struct LinkButton {
    int tag;
    const char* link;
};
// A tag without an entry here, such as HUD_CREDITS, opens nothing in this layer and only reaches
// the delegate.
constexpr LinkButton kLinks[] {
    { HUD_LEARN_MORE, KRHUDLayer::kVideoChannelLink },
    { HUD_SOCIAL_PAGE, KRHUDLayer::kSocialPageLink },
    { HUD_CHAT_INVITE, KRHUDLayer::kChatInviteLink },
};

} // namespace

// A press only plays the click; the action waits for ENDED, so a touch that finishes in another
// phase does nothing more. The HUD acts first and the delegate hears the tag afterwards, even for
// buttons the switch has handled.
void KRHUDLayer::buttonCallback(eng::Ref* sender, eng::Widget::TouchEventType type)
{
    // Tested before the phase, so a raised flag also silences the click and keeps the tag from the
    // delegate.
    if (PopUpFlag::isRaised())
        return;
    if (type == eng::Widget::TouchEventType::BEGAN) {
        SoundManager::playSoundByTag(SOUND_BUTTON_CLICK, kSoundVolume, false);
        return;
    }
    auto* button = dynamic_cast<eng::Node*>(sender);
    if (type != eng::Widget::TouchEventType::ENDED || !button)
        return;
    // Copied out before the switch because handling can remove the button itself:
    // HUD_WITHDRAW_CLOSE takes away the popup that holds it. Nothing after the switch may use the
    // button pointer.
    const int tag = button->getTag();
    switch (tag) {
    case TOOL_DYNAMITE: eng::log("tnt"); break;
    case HUD_TOOL_BOX: openToolPanel(); break;
    case HUD_WITHDRAW: onWithdraw(); break;
    case HUD_INFO:
    case HUD_INFO_CLOSE: addSubInfoPopOut(button); break;
    case HUD_WITHDRAW_CONTINUE: onWithdrawContinue(); break;
    case HUD_WITHDRAW_CLOSE: removeAmountPopup(); break;
    default:
        for (const LinkButton& link : kLinks)
            if (link.tag == tag)
                openLink(link.link);
        break;
    }
    if (hudLayerDelegate)
        hudLayerDelegate->hudButtonDelegate(tag);
    else
        eng::log("HUD button %d has no receiver", tag);
}

void KRHUDLayer::openToolPanel()
{
    KRToolBoxPopup* panel = KRToolBoxPopup::showPopUpWith("Message", "message", true, "Yes", "No");
    if (!panel)
        return;
    // doneButtonAction and cancelButtonAction find the panel again by this tag.
    panel->setTag(TAG_TOOL_PANEL_POPUP);
    panel->setPopUpDelegate(this);
    addChild(panel, kToolPanelZ);
}

void KRHUDLayer::doneButtonAction()
{
    updateToolBox();
    removeChildByTag(TAG_TOOL_PANEL_POPUP);
}

void KRHUDLayer::cancelButtonAction()
{
    removeChildByTag(TAG_TOOL_PANEL_POPUP);
    // A refresh while the panel was open wrote the dropped tools' counts onto
    // these slots; the cross put back their ids, so their counts follow.
    updateToolCount();
}

// name is a key into the build settings, not an address; a key with an empty value is logged and
// opens nothing.
void KRHUDLayer::openLink(const char* name)
{
    const std::string address = eng::Services::buildSettings().getLink(name);
    if (address.empty()) {
        eng::log("No address for the link %s", name);
        return;
    }
    eng::Services::urlOpener().openUrl(address);
}

// Works as a toggle. With the pop-out up, a release of the info button or of the closer takes it
// down; otherwise sender becomes the parent of a new closer and pop-out, and its height sets the
// spacing of the rows.
void KRHUDLayer::addSubInfoPopOut(eng::Node* sender)
{
    SoundManager::playSoundByTag(SOUND_POPUP_SWIPE, kSoundVolume, false);
    if (eng::Node* info = getChildByTag(HUD_INFO); info && info->getChildByTag(TAG_INFO_POP_OUT)) {
        // Both go together: a closer left behind would turn its next release into an opening, with
        // itself as the sender.
        info->removeChildByTag(TAG_INFO_POP_OUT);
        info->removeChildByTag(HUD_INFO_CLOSE);
        return;
    }
    if (!sender)
        return;

    // Under the info button, so that a second release of the info button reaches
    // the info button itself.
    eng::Button* closer = createButton(kCloserImage, HUD_INFO_CLOSE, { 0, 0 }, nullptr, buttonHandler(),
                                       kCloserScale);
    closer->setOpacity(0);
    sender->addChild(closer, kCloserZ);

    const eng::Size senderSize = sender->getContentSize();
    BaseSprite* base = createSprite(kBaseImage, TAG_INFO_POP_OUT, { senderSize.width, senderSize.height }, sender, 0);
    // The base's bottom-right corner is pinned to the sender's top-right corner, so the pop-out
    // extends up and to the left.
    base->setAnchorPoint({ 1.0f, 0.0f });
    // Only the starting scale: the two steps of 0.3 s stretch the height to 1.1 and settle both
    // axes at 1.0.
    base->setScale(GameUtils::getScaleFactor());
    base->setOpacity(0);
    base->runAction(eng::EaseElasticOut::create(
        eng::Sequence::create({ eng::ScaleTo::create(kPopOutStepSeconds, 1.0f, kPopOutStretchY),
                                eng::ScaleTo::create(kPopOutStepSeconds, 1.0f, 1.0f) }),
        kPopOutElasticPeriod));

    const float right = base->getContentSize().width;
    for (std::size_t row = 0; row < std::size(kPopOutRows); ++row) {
        // With an info button 50 high the seven rows sit at 50, 100 and so on up to 350, in the
        // base's own coordinates.
        const float y = senderSize.height * static_cast<float>(row + 1);
        eng::Button* button = addHudButton(kPopOutRows[row].image, kPopOutRows[row].tag, { right, y }, base);
        button->setAnchorPoint({ 1.0f, 0.5f });
    }
}
