/*
 * Builds a popup from two small tables of texts and buttons, then settles on button release how
 * the rating question ends. Positions inside the panel are shares of its unscaled content size,
 * and the panel itself is scaled last, so what it holds shrinks or grows with it. Both endings
 * write to the game state before the popup removes itself.
 */
#include "game/screens/KRRateUS.h"

#include "game/screens/ScreenCommon.h"

#include "game/core/GameUtils.h"
#include "game/core/KRGameState.h"
#include "game/core/KRPopUp.h"
#include "game/core/PopUpFlag.h"

#include "engine/services/BuildSettings.h"
#include "engine/services/Services.h"
#include "engine/services/UrlOpener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"

namespace {

struct Line {
    const char* text;
    int fontSize;
    float y;
};
// Each y is a share of the panel's height counted from the bottom, so the question at 0.5 stands
// above the line at 0.4.
constexpr Line kLines[] {
    { "Enjoying Korvel Miner ?", 40, 0.5f },
    { "Rate us on App Store", 25, 0.4f },
};

struct RateButton {
    const char* image;
    int tag;
    float x;
};
constexpr RateButton kButtons[] {
    { "Submit.png", KRRateUS::TAG_SUBMIT, 0.7f },
    { "Cancel.png", KRRateUS::TAG_CANCEL, 0.3f },
};
constexpr float kButtonY = 0.2f;
constexpr float kButtonHeight = 0.19f;

} // namespace

KRRateUS* KRRateUS::createScreen()
{
    auto* popup = new KRRateUS();
    return eng::autoreleaseIfInitialized(popup, popup->init());
}

bool KRRateUS::init()
{
    if (!BaseLayer::init())
        return false;
    setupUI();
    return true;
}

void KRRateUS::setupUI()
{
    const eng::Size size = getContentSize();
    dimBehind(addTouchBlocker(TAG_BLOCKER, true));

    const float panelY = GameUtils::ipad ? 0.5f : 0.45f;
    panel = createSprite("popup.png", TAG_PANEL, { 0.5f * size.width, panelY * size.height }, this, 0);
    const eng::Size panelSize = panel->getContentSize();

    BaseSprite* logo = createSprite("logo.png", -1, ScreenCommon::at(panel, 0.5f, 0.73f), panel, 0);
    ScreenCommon::fitWidth(logo, 0.3f * panelSize.width, "logo.png");
    for (const Line& line : kLines)
        createTTFLabel(line.text, ScreenCommon::at(panel, 0.5f, line.y), { 0.5f, 0.5f }, panel, ScreenCommon::kBrown,
                       ScreenCommon::kFont, line.fontSize, KRPopUp::TAG_LABEL);

    const auto callback = [this](eng::Ref* sender, eng::Widget::TouchEventType type) { buttonCallback(sender, type); };
    for (const RateButton& entry : kButtons) {
        eng::Button* button = createButton(entry.image, entry.tag, ScreenCommon::at(panel, entry.x, kButtonY), panel,
                                           callback, 1.0f);
        ScreenCommon::fitHeight(button, kButtonHeight * panelSize.height, entry.image);
    }
    // Scaled once its children are in place: with a layer 1000 high the panel becomes 650 high,
    // and a button fitted to 0.19 of it shows at 123.5.
    ScreenCommon::fitHeight(panel, 0.65f * size.height, "popup.png");
}

void KRRateUS::onEnter()
{
    BaseLayer::onEnter();
    GameUtils::popUpAnimation(this);
}

void KRRateUS::buttonCallback(eng::Ref* sender, eng::Widget::TouchEventType type)
{
    PopUpFlag::lower();
    const std::optional<int> tag = releasedButtonTag(sender, type);
    // An event that yields no tag leaves the optional empty, which equals neither constant, so
    // both branches are skipped. The && keeps openUrl() from running for anything but Submit, and
    // its result decides whether a rating is recorded.
    const bool reviewShown = tag == TAG_SUBMIT
        && eng::Services::urlOpener().openUrl(eng::Services::buildSettings().getLink(kReviewLink));
    if (reviewShown) {
        KRGameState::setRatingDone(true);
        removeFromParent();
    } else if (tag == TAG_SUBMIT || tag == TAG_CANCEL) {
        // A Submit that could open no review page is no rating: the question comes back as after Cancel.
        KRGameState::setRateReviewCount(1);
        // Comes last, since leaving the parent may release the popup.
        removeFromParent();
    }
}
