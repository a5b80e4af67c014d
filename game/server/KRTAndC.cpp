/*
 * Shows the terms popup, sends the player's consent and reacts to the answer. init builds the
 * panel; a press on confirm reaches buttonCallback, which makes the popup the server delegate and
 * sends the update. Success either closes the popup or replaces the panel with a referral message
 * whose Ok closes it. A failure puts a message over the panel, which stays for another try. The
 * indicator started on confirm is stopped in each of the server reply methods.
 */
#include "game/server/KRTAndC.h"

#include "game/server/JsonReply.h"
#include "game/server/KRServerListener.h"

#include "game/core/GameUtils.h"
#include "game/core/KRActivityIndicator.h"
#include "game/core/KRAds.h"
#include "game/core/KRGameState.h"
#include "game/core/KRPopUp.h"
#include "game/core/LayoutScale.h"
#include "game/core/PopUpFlag.h"
#include "game/core/SharedArt.h"

#include "engine/services/BuildSettings.h"
#include "engine/services/Services.h"
#include "engine/services/UrlOpener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

#include <cstdio>

namespace {

const char* const kFont = SharedArt::kFont;
const char* const kUnderlineImage = "T&CText_Underline.png";
const eng::Color3B kDarkBrown = SharedArt::kDarkBrown;
constexpr int kLinkFontSize = 35;
// What the referral pays on top of the coins the player already has.
constexpr double kReferralBonus = 50.0;

// The factor that gives a length its share of the parent. For 0.4 of a parent 1000 units high and
// an image 200 high it is 400 / 200 = 2.
float shareScale(float share, float parentLength, float ownLength, const char* asset)
{
    return LayoutScale::fit(share * parentLength, ownLength, asset);
}

// Turns fractions into the node's own units: 0.5, 0.44 in a panel of 800 by 1000 is 400, 440.
eng::Vec2 within(const eng::Node* node, float x, float y)
{
    const eng::Size size = node->getContentSize();
    return { x * size.width, y * size.height };
}

} // namespace

KRTAndC* KRTAndC::createScene()
{
    auto* popup = new KRTAndC();
    return autoreleaseIfInitialized(popup, popup->init());
}

bool KRTAndC::init()
{
    if (!BaseLayer::init())
        return false;
    const auto callback = [this](eng::Ref* sender, eng::Widget::TouchEventType type) { buttonCallback(sender, type); };

    dimBehind(addTouchBlocker(TAG_BLOCKER, true));

    panel = createSprite("T&CPopup.png", TAG_TERMS_PANEL, eng::Vec2(0.5f * winSize.width, 0.47f * winSize.height),
                           this, 0);
    const eng::Size panelSize = panel->getContentSize();

    BaseSprite* miner = createSprite("T&CMiner.png", 0, within(panel, 0.15f, 0.7f), panel, 0);
    // Anchored at its lower edge, the miner stands on the line at 0.7 of the panel. At 0.4 of the
    // panel's height its top reaches 1.1, so it rises a tenth of the height above the panel.
    miner->setAnchorPoint(eng::Vec2(0.5f, 0));
    miner->setScale(shareScale(0.4f, panelSize.height, miner->getContentSize().height, "T&CMiner.png"));

    createTTFLabel("Hello!", within(panel, 0.33f, 0.9f), eng::Vec2(0, 0.5f), panel, kDarkBrown, kFont, 60, 0);
    eng::Label* request = createTTFLabel("To play korvel miner, Please Cofirm:", within(panel, 0.33f, 0.85f),
                                         eng::Vec2(0, 1), panel, kDarkBrown, kFont, 40, 0);
    // The text starts at 0.33 of the panel's width and may take 0.65, so it ends by 0.98, inside
    // the right edge.
    request->setDimensions(0.65f * panelSize.width, 0);
    request->setHorizontalAlignment(eng::TextHAlignment::Left);

    BaseSprite* area = createSprite("T&CText_area.png", TAG_TERMS_PANEL, within(panel, 0.5f, 0.44f), panel, 0);
    const eng::Size areaSize = area->getContentSize();
    eng::Label* acknowledge = createTTFLabelWithoutBoundry(
        "I Acknowledge that korvel miner may store and process my data in accordance with the", within(area, 0.5f, 0.75f),
        eng::Vec2(0.5f, 0.5f), area, eng::Color3B::WHITE, kFont, kLinkFontSize, 0);
    acknowledge->setDimensions(0.95f * areaSize.width, 0);
    acknowledge->setHorizontalAlignment(eng::TextHAlignment::Center);
    addLink(area, "PRIVACY POLICY", TAG_PRIVACY_LINK, 0.5f, 0.45f, eng::Size(0.42f, 0.011f));

    eng::Label* agree = createTTFLabelWithoutBoundry("I have read and agree to the", within(area, 0.5f, 0.28f),
                                                     eng::Vec2(0.5f, 0.5f), area, eng::Color3B::WHITE, kFont,
                                                     kLinkFontSize, 0);
    agree->setDimensions(0.8f * areaSize.width, 0);
    agree->setHorizontalAlignment(eng::TextHAlignment::Center);
    addLink(area, "TERMS AND SERVICE", TAG_TERMS_LINK, 0.15f, 0.1f, eng::Size(0.52f, 0.01f));
    // The texts and links were placed in the area's own units and are its children, so this single
    // scale resizes them together with it.
    area->setScale(shareScale(0.85f, panelSize.width, areaSize.width, "T&CText_area.png"));

    eng::Button* confirm = createButton("T&CConfirm_Button.png", TAG_CONFIRM, within(panel, 0.5f, 0.12f), panel,
                                        callback, 1.0f);
    confirm->setScale(shareScale(0.13f, panelSize.height, confirm->getContentSize().height, "T&CConfirm_Button.png"));
    // Set last, from the unscaled size read at the start. With a screen 1000 units high and a
    // panel 1700 high the scale is 850 / 1700 = 0.5, for the panel and what it holds.
    panel->setScale(shareScale(0.85f, winSize.height, panelSize.height, "T&CPopup.png"));
    return true;
}

// The positions and both parts of underlineShare are fractions of the area. Widths and heights get
// separate factors, so the line image is stretched: shares of 0.42 and 0.011 in an area of 1000 by
// 500 give a line of 420 by 5.5.
void KRTAndC::addLink(eng::Node* area, const char* title, int tag, float y, float underlineY, eng::Size underlineShare)
{
    const auto callback = [this](eng::Ref* sender, eng::Widget::TouchEventType type) { buttonCallback(sender, type); };
    createButtonWithText(title, tag, within(area, 0.5f, y), area, callback, kLinkFontSize);

    const eng::Size areaSize = area->getContentSize();
    BaseSprite* underline = createSprite(kUnderlineImage, 0, within(area, 0.5f, underlineY), area, 0);
    // Anchored at its top edge, so the line hangs down from underlineY and a thicker one grows
    // away from the title.
    underline->setAnchorPoint(eng::Vec2(0.5f, 1));
    const eng::Size lineSize = underline->getContentSize();
    underline->setScale(shareScale(underlineShare.width, areaSize.width, lineSize.width, kUnderlineImage),
                        shareScale(underlineShare.height, areaSize.height, lineSize.height, kUnderlineImage));
}

void KRTAndC::onEnter()
{
    BaseLayer::onEnter();
    GameUtils::popUpAnimation(this);
}

void KRTAndC::onExit()
{
    BaseLayer::onExit();
    KRAds::getInstance()->setAdsDelegate(nullptr);
    KRServerListener* listener = KRServerListener::getInstance();
    // Leaves a delegate that has taken over meanwhile in place. A request already sent keeps this
    // popup as its sender in the listener until the popup is destroyed.
    if (listener->getKRServerDelegate() == this)
        listener->setKRServerDelegate(nullptr);
}

void KRTAndC::buttonCallback(eng::Ref* sender, eng::Widget::TouchEventType type)
{
    PopUpFlag::lower();
    const std::optional<int> tag = releasedButtonTag(sender, type);
    if (!tag)
        return;
    switch (*tag) {
    case TAG_TERMS_LINK:
        eng::Services::urlOpener().openUrl(eng::Services::buildSettings().getLink(kTermsLink));
        break;
    case TAG_PRIVACY_LINK:
        eng::Services::urlOpener().openUrl(eng::Services::buildSettings().getLink(kPrivacyLink));
        break;
    case TAG_CONFIRM:
        KRActivityIndicator::startAnimating(this, "");
        // Must come before the request, because the listener notes the current delegate at the
        // moment of sending. In the other order the reply would go to whoever was the delegate
        // before.
        KRServerListener::getInstance()->setKRServerDelegate(this);
        KRServerListener::getInstance()->putRequestToServerWithData(kAcceptBody, REQ_UPDATE_USER);
        break;
    default: break;
    }
}

void KRTAndC::serverResponseCompletedWithData(int tag, picojson::object reply)
{
    KRActivityIndicator::stopAnimating(this);
    // A reply to another request, or one without "user", only stops the indicator; the panel stays
    // and confirm can be pressed again.
    if (tag != REQ_UPDATE_USER || !JsonReply(reply).has("user"))
        return;
    const float coins = KRGameState::getCoins();
    // Without coins there is no referral to announce, so the popup closes at once.
    if (coins <= 0.0f) {
        removeFromParent();
        return;
    }
    // Only the panel goes; the layer stays to carry the message. The pointer is cleared because
    // the panel may be destroyed once it is detached.
    panel->removeFromParent();
    panel = nullptr;
    char text[128];
    // With 100 coins the text says 150. A sum that toInt cannot convert is shown as 0, and
    // snprintf cuts the text to the buffer.
    std::snprintf(text, sizeof text, "\u201c" "Congrats you earned %d coins for your referral!",
                  JsonReply::toInt(coins + kReferralBonus).value_or(0));
    KRPopUp* message = KRPopUp::showPopUpWith("Message", text, false, POPUP_TERMS, "Ok", "");
    message->setPopUpDelegate(this);
    addChild(message, Z_POPUP);
}

void KRTAndC::serverListenerResponseFaliure(int, std::string message)
{
    KRActivityIndicator::stopAnimating(this);
    // Shown as POPUP_MESSAGE, so that okButtonAction removes this message alone and the terms
    // remain.
    KRPopUp* popup = KRPopUp::showPopUpWith("Message", message, false, POPUP_MESSAGE, "Ok", "");
    popup->setPopUpDelegate(this);
    addChild(popup, Z_POPUP);
}

void KRTAndC::serverResponseComplete(int)
{
    KRActivityIndicator::stopAnimating(this);
}

void KRTAndC::okButtonAction(Popup_Type type)
{
    // The popup type doubles as the child's tag, so a message must carry its type as tag to be
    // found here. After the referral message the layer has nothing left to show and removes itself
    // too.
    removeChildByTag(type);
    if (type == POPUP_TERMS)
        removeFromParent();
}

void KRTAndC::cancelButtonAction(Popup_Type type)
{
    removeChildByTag(type);
}
