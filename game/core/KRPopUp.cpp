/*
 * Builds a modal box and turns its button releases into delegate calls. showPopUpWith creates the
 * popup, stores its type as the node tag and lays out the panel; the caller then sets a delegate
 * and adds it to a screen, and entering the scene plays the opening animation and sound. On a
 * release the type is read back from the tag and handed to the delegate, or the popup removes
 * itself if there is none. A timed removal can be scheduled as well and is cancelled when the
 * popup leaves the scene.
 */
#include "game/core/KRPopUp.h"

#include "game/core/GameUtils.h"
#include "game/core/LayoutScale.h"
#include "game/core/SharedArt.h"
#include "game/core/SoundManager.h"

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace {

constexpr float kSoundVolume = 10.0f;
constexpr const char* kAutomaticRemoveKey = "automaticRemove";

// The panel, placed by fractions of the popup and sized to half its height.
constexpr const char* kPanelImage = "popup.png";
constexpr float kPanelX = 0.5f;
constexpr float kPanelY = 0.45f;
constexpr float kPanelYTablet = 0.5f;
constexpr float kPanelHeight = 0.5f;

// Texts, placed by fractions of the panel.
constexpr const char* kFont = SharedArt::kFont;
constexpr eng::Vec2 kCentred { 0.5f, 0.5f };
constexpr eng::Vec2 kTitleAt { 0.5f, 0.84f };
constexpr eng::Color3B kTitleColour { 90, 9, 0 };
constexpr int kTitleSize = 44;
constexpr eng::Vec2 kMessageAt { 0.5f, 0.55f };
constexpr eng::Color3B kMessageColour { 130, 9, 0 };
constexpr int kMessageSize = 32;
constexpr float kMessageWidth = 0.9f;
constexpr int kOutlineWidth = 3;
constexpr eng::Vec2 kShadowOffset { 2, -2 };
// Not the size seen on screen: the caption is a child of the button, so the button's scale and
// then the panel's apply to it.
constexpr int kCaptionSize = 100;

// Buttons, by fractions of the panel.
constexpr float kButtonY = 0.18f;
constexpr float kButtonHeight = 0.18f;
struct ButtonPlace {
    int tag;
    const char* image;
    float x;
};
constexpr ButtonPlace kOkOfTwo { TAG_POPUP_OK, "Button_Greenbg.png", 0.3f };
constexpr ButtonPlace kCancelOfTwo { TAG_POPUP_CANCEL, "Button_Orangebg.png", 0.7f };
// Uses the same tag as the first of two buttons, so a single button is answered through
// okButtonAction.
constexpr ButtonPlace kOkAlone { TAG_POPUP_OK, "Button_Greenbg.png", 0.5f };

void addShadow(eng::Label* label)
{
    label->enableShadow(eng::Color4B::BLACK, kShadowOffset, 0);
}

// A captioned button on the panel, sized to its fraction of the panel's height.
void addButton(eng::Node* panel, const ButtonPlace& place, const std::string& caption,
               const BaseLayer::TouchCallback& callback)
{
    const eng::Size panelSize = panel->getContentSize();
    eng::Button* button = BaseLayer::createButton(place.image, place.tag,
        { place.x * panelSize.width, kButtonY * panelSize.height }, panel, callback, 1.0f);
    // The caption is centred in the button's own unscaled coordinates, so it stays centred
    // whatever scale the button gets below.
    const eng::Size buttonSize = button->getContentSize();
    BaseLayer::createTTFLabelWithoutBoundry(caption, { buttonSize.width / 2, buttonSize.height / 2 }, kCentred,
        button, eng::Color3B::WHITE, kFont, kCaptionSize, KRPopUp::TAG_LABEL);
    // Measured against the unscaled panel: for a panel 600 high the target is 0.18 * 600 = 108, so
    // art 216 high gets scale 0.5. The panel's own scale comes on top and keeps the proportion.
    button->setScale(LayoutScale::fit(kButtonHeight * panelSize.height, buttonSize.height, place.image));
}

} // namespace

KRPopUp* KRPopUp::create()
{
    auto* popup = new KRPopUp();
    return eng::autoreleaseIfInitialized(popup, popup->init());
}

// Returns null when the popup could not be created, so callers check before adding it.
KRPopUp* KRPopUp::showPopUpWith(const std::string& title, const std::string& message, bool twoButtons,
                                Popup_Type type, const std::string& okText, const std::string& cancelText)
{
    KRPopUp* popup = create();
    if (!popup)
        return nullptr;
    // The tag is the only place the type is kept. The delegate finds the child by it and
    // buttonCallback casts it back, so giving the popup another tag later would report a wrong
    // type.
    popup->setTag(type);
    popup->build(title, message, twoButtons, okText, cancelText);
    return popup;
}

void KRPopUp::build(const std::string& title, const std::string& message, bool twoButtons,
                    const std::string& okText, const std::string& cancelText)
{
    // The blocker art covers the window as it comes.
    dimBehind(addTouchBlocker(0, false));

    const eng::Size size = getContentSize();
    const float panelY = GameUtils::ipad ? kPanelYTablet : kPanelY;
    BaseSprite* panel = createSprite(kPanelImage, 0, { kPanelX * size.width, panelY * size.height }, this, 0);
    const eng::Size panelSize = panel->getContentSize();
    // Turns a fraction into a point in the panel's unscaled coordinates: on an 800 by 600 panel
    // the title's (0.5, 0.84) becomes (400, 504).
    const auto onPanel = [&](eng::Vec2 fraction) {
        return eng::Vec2 { fraction.x * panelSize.width, fraction.y * panelSize.height };
    };

    eng::Label* titleLabel = createTTFLabel(title, onPanel(kTitleAt), kCentred, panel, kTitleColour, kFont,
                                            kTitleSize, TAG_LABEL);
    addShadow(titleLabel);

    eng::Label* messageLabel = createTTFLabelWithoutBoundry(message, onPanel(kMessageAt), kCentred, panel,
                                                            kMessageColour, kFont, kMessageSize, TAG_LABEL);
    // Only the width is given, 720 on a panel 800 wide; the height is passed as 0 because the
    // length of the message is not known here.
    messageLabel->setDimensions(kMessageWidth * panelSize.width, 0);
    messageLabel->setHorizontalAlignment(eng::TextHAlignment::Center);
    messageLabel->enableOutline(eng::Color4B::WHITE, kOutlineWidth);
    addShadow(messageLabel);

    // Captures the popup without retaining it; the buttons that use the callback sit on the
    // popup's own panel.
    const TouchCallback callback = [this](eng::Ref* sender, eng::Widget::TouchEventType type) {
        buttonCallback(sender, type);
    };
    if (twoButtons) {
        addButton(panel, kOkOfTwo, okText, callback);
        addButton(panel, kCancelOfTwo, cancelText, callback);
    } else {
        addButton(panel, kOkAlone, okText, callback);
    }

    // Scales the texts and buttons along with the panel, which is why they were all placed in its
    // unscaled size. In a popup 1000 high the target is 500, so a panel 400 high gets scale 1.25.
    panel->setScale(LayoutScale::fit(kPanelHeight * size.height, panelSize.height, kPanelImage));
}

void KRPopUp::buttonCallback(eng::Ref* sender, eng::Widget::TouchEventType type)
{
    const std::optional<int> tag = releasedButtonTag(sender, type);
    // An empty tag differs from both codes, so events that yield no tag end here as well.
    if (tag != TAG_POPUP_OK && tag != TAG_POPUP_CANCEL)
        return;
    if (!popUpDelegate) {
        // Freed when the frame ends, not while its own handler still runs.
        eng::FrameGuard guard(this);
        removeFromParentAndCleanup(true);
        return;
    }
    // Read before the delegate is called: the delegate removes the popup, so nothing after the
    // call may touch its members.
    const auto popupType = static_cast<Popup_Type>(getTag());
    if (tag == TAG_POPUP_OK)
        popUpDelegate->okButtonAction(popupType);
    else
        popUpDelegate->cancelButtonAction(popupType);
}

void KRPopUp::scheduleAutomaticRemove(float delay)
{
    // Scheduled under a key so that onExit can cancel this one timer.
    scheduleOnce([this](float) { removeFromParentAndCleanup(true); }, delay, kAutomaticRemoveKey);
}

void KRPopUp::onEnter()
{
    BaseLayer::onEnter();
    GameUtils::popUpAnimation(this);
    SoundManager::playSoundByTag(SOUND_POPUP_OPEN, kSoundVolume, false);
}

void KRPopUp::onExit()
{
    // A popup already taken off by a button or its delegate must not be removed a second time when
    // the delay runs out.
    unschedule(kAutomaticRemoveKey);
    BaseLayer::onExit();
}
