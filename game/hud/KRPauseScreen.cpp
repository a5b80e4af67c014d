/*
 * Builds the pause popup, reacts to its buttons and music slider, and settles coins earned from an
 * ad. init fills a scroll view on the unscaled panel row by row, scales the panel to the window
 * and then sets the slider to match the music status. A released button either resumes the game or
 * opens another screen over the hidden panel, while slider moves go straight to SoundManager. An
 * ad reward is sent to the server as a new coin total; this screen changes the stored coins and
 * refreshes the scene's HUD only when the reply arrives.
 */
#include "game/hud/KRPauseScreen.h"

#include "game/hud/KRCoinsRefreshDelegate.h"
#include "game/hud/HudLayout.h"
#include "game/hud/PopupMessage.h"

#include "game/server/JsonReply.h"
#include "game/server/JsonText.h"
#include "game/server/KRServerListener.h"
#include "game/server/SignedInRequest.h"

#include "game/core/GameUtils.h"
#include "game/core/KRActivityIndicator.h"
#include "game/core/KRAds.h"
#include "game/core/KRGameState.h"
#include "game/core/KRPopUp.h"
#include "game/core/KRSettingsScreenDelegate.h"
#include "game/core/PopUpFlag.h"
#include "game/core/SaturatingCount.h"
#include "game/core/ScreenFactories.h"
#include "game/core/SharedArt.h"
#include "game/core/SoundManager.h"
#include "game/core/WBXAppManager.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Factory.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

const char* const kFont = SharedArt::kFont;
const char* const kBitmapFont = "arial.fnt";
const eng::Color3B kDarkBrown = SharedArt::kDarkBrown;
constexpr int kRowFontSize = 30;
constexpr int TAG_PLAIN = 8;
constexpr int TAG_BITMAP_TEXT = 1111;

const char* const kPanelImage = "popup_setting.png";
const char* const kTitleImage = "PauseTitle.png";
const char* const kSectionImage = "SectionBgPause.png";
const char* const kCellImage = "subSectionBgPause.png";
const char* const kTextFieldImage = "DummyText_Field.png";
const char* const kNoticeImage = "Copied_Link_Bg.png";
const char* const kTrackImage = "Empty_Space.png";
const char* const kThumbImage = "Slide_Bolt.png";
const char* const kFillingImage = "Filling.png";
const char* const kFillingOffImage = "FillingDisable.png";

// Of the window.
constexpr eng::Vec2 kPanelAt { 0.5f, 0.475f };
constexpr float kPanelHeight = 0.9f;

// Of the panel.
constexpr eng::Vec2 kTitleAt { 0.5f, 0.975f };
constexpr float kTitleWidth = 0.65f;
constexpr float kScrollY = 0.04f;
constexpr float kScrollHeight = 0.85f;
constexpr float kInnerHeight = 0.8f;
constexpr float kSectionWidth = 0.9f;
constexpr float kSliderWidth = 0.5f;
constexpr float kSupportButtonWidth = 0.2f;
constexpr float kTextFieldWidth = 0.8f;
constexpr eng::Vec2 kNoticeAt { 0.5f, 0.09f };
constexpr float kNoticeWidth = 0.93f;

// Of the scroll view's width and its inner height.
constexpr float kSectionTop = 0.955f;
constexpr float kRowX = 0.1f;
constexpr float kMusicY = 0.625f;
constexpr float kSupportY = 0.46f;
constexpr float kSupportButtonX = 0.8f;
constexpr float kTextFieldY = 0.325f;
constexpr float kBottomY = 0.145f;

// Of the statistics section.
constexpr eng::Vec2 kHeadingAt { 0.5f, 0.86f };
constexpr eng::Vec2 kRockAt { 0.25f, 0.55f };
constexpr float kDirtX = 0.75f;
constexpr float kRewardY = 0.2f;
constexpr float kCellWidth = 0.46f;

// Of a statistics cell.
constexpr float kIconHeight = 1.2f;
constexpr float kNameGap = 1.05f;
constexpr float kCountX = 0.9f;

// The slider's centre lies right of the Music label by these shares of the two widths.
constexpr float kSliderLabelShare = 1.35f;
constexpr float kSliderOwnShare = 0.55f;

constexpr float kPercent = 100.0f;

// x is a share of the scroll view's width and width a share of the panel's; init gives the two the
// same width.
struct BottomButton {
    const char* image;
    int tag;
    float x;
    float width;
};

// Taken around their x, the buttons cover 0.08 to 0.26, 0.3 to 0.7 and 0.74 to 0.92 of the width,
// so a wider one soon meets its neighbour.
constexpr BottomButton kBottomRow[] {
    { "Leaderboard.png", KRPauseScreen::TAG_PAUSE_LEADERBOARD, 0.17f, 0.18f },
    { "Play_Button.png", KRPauseScreen::TAG_PAUSE_RESUME, 0.5f, 0.4f },
    { "Settings_Icon.png", KRPauseScreen::TAG_PAUSE_SETTINGS, 0.83f, 0.18f },
};

// createBMFLabel is given no parent, so the label is added here; rowLabel hands its parent to
// createTTFLabel instead.
eng::Label* bitmapText(const std::string& text, eng::Vec2 at, eng::Vec2 anchor, int size, eng::Node* parent)
{
    eng::Label* label = BaseLayer::createBMFLabel(text, at, anchor, eng::Color3B::WHITE, kBitmapFont, size,
                                                  TAG_BITMAP_TEXT);
    parent->addChild(label);
    return label;
}

eng::Label* rowLabel(const std::string& text, eng::Vec2 at, int tag, eng::Node* parent)
{
    return BaseLayer::createTTFLabel(text, at, { 0, 0.5f }, parent, kDarkBrown, kFont, kRowFontSize, tag);
}

// The stored slider position as a whole percent, clamped before the cast: the
// settings hold whatever was written to them.
int storedPercent()
{
    const float value = SoundManager::getMusicSoundValue();
    // NaN is caught first because clamp would let it through and casting it to int is undefined. A
    // stored 42.7 gives 42 and 130 gives 100.
    return std::isnan(value) ? 0 : static_cast<int>(std::clamp(value, 0.0f, kPercent));
}

} // namespace

KRPauseScreen* KRPauseScreen::createScreen()
{
    auto* screen = new KRPauseScreen();
    return eng::autoreleaseIfInitialized(screen, screen->init());
}

// The order matters: pausePanel must exist before the rows, which take their widths from it, and
// updateSliders can find the slider only once the scroll view is in the panel and the music row in
// the scroll view.
bool KRPauseScreen::init()
{
    if (!BaseLayer::init())
        return false;
    dimBehind(addTouchBlocker(TAG_BLOCKER, true));

    pausePanel = createSprite(kPanelImage, TAG_PANEL, { kPanelAt.x * winSize.width, kPanelAt.y * winSize.height },
                           nullptr, 0);
    const eng::Size panelSize = pausePanel->getContentSize();

    BaseSprite* title = createSprite(kTitleImage, TAG_PAUSE_TITLE, HudLayout::fractionOf(pausePanel, kTitleAt),
                                     pausePanel, 0);
    HudLayout::fitWidth(title, kTitleWidth * panelSize.width, kTitleImage);

    eng::ScrollView* scroll = eng::ScrollView::create();
    scroll->setTag(TAG_PAUSE_SCROLL);
    scroll->setPosition(0, kScrollY * panelSize.height);
    scroll->setContentSize({ panelSize.width, kScrollHeight * panelSize.height });
    // The rows read the inner height back from the scroll view instead of using this value, so
    // their fractions follow whatever size the view settles on.
    scroll->setInnerContainerSize({ panelSize.width, kInnerHeight * panelSize.height });
    scroll->setDirection(eng::ScrollView::Direction::VERTICAL);
    scroll->setBounceEnabled(true);
    scroll->setSwallowTouches(false);
    pausePanel->addChild(scroll);

    addStatistics(scroll);
    addMusicRow(scroll);
    addSupportRow(scroll);
    addBottomRow(scroll);
    addNotice();

    HudLayout::fitHeight(pausePanel, kPanelHeight * winSize.height, kPanelImage);
    addChild(pausePanel);
    updateSliders(pausePanel);
    return true;
}

// Shows the total and splits it into rock, dirt and the remainder. Cells are fitted against the
// section's unscaled width, and the section is then fitted to the panel.
void KRPauseScreen::addStatistics(eng::ScrollView* scroll)
{
    const float width = scroll->getContentSize().width;
    const float inner = scroll->getInnerContainerSize().height;
    BaseSprite* section = createSprite(kSectionImage, TAG_PLAIN, { 0.5f * width, kSectionTop * inner }, scroll, 0);
    section->setAnchorPoint({ 0.5f, 1 });
    const eng::Size size = section->getContentSize();

    // With 100 blocks mined, 60 of rock and 30 of dirt, the Reward cell shows 100 - 60 - 30 = 10.
    const int mined = KRGameState::getMinedTilesCount();
    const int rock = KRGameState::getMinedRockCount();
    const int dirt = KRGameState::getMinedDirtCount();
    char heading[64];
    // The fixed text is 21 characters and an int adds at most 11, so 64 bytes never cut it short.
    std::snprintf(heading, sizeof heading, "Total Blocks Mined   %d", mined);
    createTTFLabel(heading, HudLayout::fractionOf(section, kHeadingAt), { 0.5f, 0.5f }, section,
                   kDarkBrown, kFont, 24, 120);

    const eng::Vec2 rockAt = HudLayout::fractionOf(section, kRockAt);
    eng::Node* rockCell = addStatisticsCell(section, rockAt, "Rock_Hit.png", "Rock", rock);
    HudLayout::fitWidth(rockCell, kCellWidth * size.width, kCellImage);
    eng::Node* dirtCell = addStatisticsCell(section, { kDirtX * size.width, rockAt.y }, "Dirt_Hit.png", "Dirt", dirt);
    // Rock and dirt are counted apart from the total, so the rest is what was neither.
    eng::Node* rewardCell = addStatisticsCell(section, { rockAt.x, kRewardY * size.height }, "Resource_Hit.png",
                                              "Reward",
                                              SaturatingCount::difference(SaturatingCount::difference(mined, rock), dirt));
    // All three cells use the same background image, so copying the rock cell's scale makes them
    // equally large.
    dirtCell->setScale(rockCell->getScale());
    rewardCell->setScale(rockCell->getScale());

    // Carries the cells along: on the panel each spans 0.46 x 0.9 = 0.414 of the width.
    HudLayout::fitWidth(section, kSectionWidth * pausePanel->getContentSize().width, kSectionImage);
}

// Returns the cell unscaled; the caller sets its scale, and icon and texts follow as children.
eng::Node* KRPauseScreen::addStatisticsCell(eng::Node* section, eng::Vec2 at, const char* icon, const char* name,
                                            int count)
{
    BaseSprite* cell = createSprite(kCellImage, TAG_PLAIN, at, section, 0);
    const eng::Size size = cell->getContentSize();

    BaseSprite* image = createSprite(icon, TAG_PLAIN, { 0, 0.5f * size.height }, cell, 0);
    image->setAnchorPoint({ 0, 0.5f });
    // At 1.2 of the cell's height and centred on it, the icon stands out by a tenth of that height
    // above and below.
    HudLayout::fitHeight(image, kIconHeight * size.height, icon);

    // Uses the icon's shown width, so the icon must be fitted first; one shown 40 wide puts the
    // name at 42.
    bitmapText(name, { kNameGap * HudLayout::shownSize(image).width, 0.5f * size.height }, { 0, 0.5f }, 22, cell);
    // Anchored on its right edge, so more digits grow leftwards, toward the name.
    bitmapText(std::to_string(count), HudLayout::fractionOf(cell, { kCountX, 0.5f }), { 1, 0.5f }, 22, cell);
    return cell;
}

// Places the slider relative to the label rather than at a fixed share, so its position follows
// the width of the text.
void KRPauseScreen::addMusicRow(eng::ScrollView* scroll)
{
    const float width = scroll->getContentSize().width;
    const float inner = scroll->getInnerContainerSize().height;
    eng::Label* label = rowLabel("Music", { kRowX * width, kMusicY * inner }, 30, scroll);

    openSlider = eng::Slider::create(kTrackImage, kThumbImage);
    openSlider->loadSlidBallTextures(kThumbImage, kThumbImage);
    openSlider->loadProgressBarTexture(kFillingImage);
    openSlider->setMaxPercent(static_cast<int>(kPercent));
    openSlider->setTag(TAG_PAUSE_MUSIC_SLIDER);
    HudLayout::fitWidth(openSlider, kSliderWidth * pausePanel->getContentSize().width, kTrackImage);
    // Set before the listener is attached, so restoring the stored position does not go through
    // sliderCallback and write it back.
    openSlider->setPercent(storedPercent());
    // Both shown widths must be final here. A label at 50, shown 100 wide, and a slider shown 300
    // wide give 50 + 135 + 165 = 350; the slider then starts at 200, 50 past the label's end.
    const float x = label->getPositionX() + kSliderLabelShare * HudLayout::shownSize(label).width +
        kSliderOwnShare * HudLayout::shownSize(openSlider).width;
    openSlider->setPosition(x, label->getPositionY());
    openSlider->addEventListener([this](eng::Ref* sender, eng::Slider::EventType type) { sliderCallback(sender, type); });
    scroll->addChild(openSlider);
}

void KRPauseScreen::addSupportRow(eng::ScrollView* scroll)
{
    const float width = scroll->getContentSize().width;
    const float inner = scroll->getInnerContainerSize().height;
    const eng::Size panelSize = pausePanel->getContentSize();
    rowLabel("Miner Support", { kRowX * width, kSupportY * inner }, 987, scroll);

    const auto callback = [this](eng::Ref* sender, eng::Widget::TouchEventType type) { buttonCallback(sender, type); };
    eng::Button* support = createButton("Customer_Care.png", TAG_PAUSE_SUPPORT,
                                        { kSupportButtonX * width, kSupportY * inner }, scroll, callback, 1.0f);
    HudLayout::fitWidth(support, kSupportButtonWidth * panelSize.width, "Customer_Care.png");

    BaseSprite* field = createSprite(kTextFieldImage, TAG_PLAIN, { kRowX * width, kTextFieldY * inner }, scroll, 0);
    field->setAnchorPoint({ 0, 0.5f });
    bitmapText("In case of any issue or bug report mail us.", HudLayout::fractionOf(field, { 0.01f, 0.5f }), { 0, 0.5f },
               65, field);
    HudLayout::fitWidth(field, kTextFieldWidth * panelSize.width, kTextFieldImage);
}

void KRPauseScreen::addBottomRow(eng::ScrollView* scroll)
{
    const float width = scroll->getContentSize().width;
    const float y = kBottomY * scroll->getInnerContainerSize().height;
    const auto callback = [this](eng::Ref* sender, eng::Widget::TouchEventType type) { buttonCallback(sender, type); };
    for (const BottomButton& row : kBottomRow) {
        eng::Button* button = createButton(row.image, row.tag, { row.x * width, y }, scroll, callback, 1.0f);
        HudLayout::fitWidth(button, row.width * pausePanel->getContentSize().width, row.image);
    }
}

void KRPauseScreen::addNotice()
{
    BaseSprite* notice = createSprite(kNoticeImage, TAG_PAUSE_NOTICE,
                                      HudLayout::fractionOf(pausePanel, kNoticeAt), pausePanel, 0);
    HudLayout::fitWidth(notice, kNoticeWidth * pausePanel->getContentSize().width, kNoticeImage);
    bitmapText("LINK HAS BEEN COPIED", HudLayout::fractionOf(notice, { 0.5f, 0.5f }), { 0.5f, 0.5f }, 90, notice);
    // Makes the label follow its background's opacity, so that hiding the notice hides its text as
    // well.
    notice->setCascadeOpacityEnabled(true);
    notice->setOpacity(0);
}

// Matches the slider to the music status. It searches the given panel by tag instead of using
// openSlider, and a missing panel, scroll view or slider is logged and changes nothing.
void KRPauseScreen::updateSliders(eng::Node* panel)
{
    eng::Node* scroll = panel ? panel->getChildByTag(TAG_PAUSE_SCROLL) : nullptr;
    auto* slider = scroll ? scroll->getChildByTag<eng::Slider>(TAG_PAUSE_MUSIC_SLIDER) : nullptr;
    if (!slider) {
        eng::log("No music slider in the given panel");
        return;
    }
    // Enabled and touch-enabled together, so that whichever a caller tests agrees.
    const bool on = SoundManager::getMusicStatus();
    slider->setEnabled(on);
    slider->setTouchEnabled(on);
    slider->loadProgressBarTexture(on ? kFillingImage : kFillingOffImage);
}

void KRPauseScreen::onEnter()
{
    BaseLayer::onEnter();
    GameUtils::popUpAnimation(this);
}

void KRPauseScreen::onExit()
{
    BaseLayer::onExit();
    // The ad and server singletons are told to drop this screen as it leaves, so that a late
    // result is not delivered to it.
    KRAds::getInstance()->clearAdsDelegate(this);
    KRServerListener::getInstance()->clearKRServerDelegate(this);
}

void KRPauseScreen::buttonCallback(eng::Ref* sender, eng::Widget::TouchEventType type)
{
    // Cleared at every phase: the screens opened from here take touches while the flag is down.
    PopUpFlag::lower();
    const std::optional<int> tag = releasedButtonTag(sender, type);
    if (!tag)
        return;
    switch (*tag) {
    case TAG_PAUSE_RESUME:
        eng::Director::getInstance().resume();
        // Nothing may touch the screen's members after this, as leaving the parent may free it.
        removeFromParent();
        break;
    case TAG_PAUSE_SETTINGS:
        // The scene layer becomes the settings delegate; null is passed on outside the town and
        // the mine, or when the layer lacks the interface.
        openOverPanel(ScreenFactories::createSettingsScreen(sceneLayerAs<KRSettingsScreenDelegate>("settings delegate")),
                      "settings screen");
        break;
    case TAG_PAUSE_SUPPORT:
        openOverPanel(ScreenFactories::createLayer(ScreenFactories::LayerId::SUPPORT), "support form");
        break;
    case TAG_PAUSE_LEADERBOARD:
        openOverPanel(ScreenFactories::createLayer(ScreenFactories::LayerId::LEADERBOARD), "leaderboard");
        break;
    default: break;
    }
}

void KRPauseScreen::openOverPanel(BaseLayer* screen, const char* what)
{
    // Tested before the panel is hidden, so a screen that could not be made leaves the player with
    // the pause panel.
    if (!screen) {
        eng::log("The pause screen could not open the %s", what);
        return;
    }
    pausePanel->setVisible(false);
    addChild(screen, kOverlayZ);
}

// Returns the node two levels above this screen as the wanted interface, or null. Scenes other
// than the town and the mine give null without a log line; in those two a missing layer or
// interface is logged.
template <class Interface>
Interface* KRPauseScreen::sceneLayerAs(const char* what) const
{
    const int scene = WBXAppManager::sharedInstance()->currentScene;
    if (scene != SCENE_TOWN && scene != SCENE_MINE)
        return nullptr;
    eng::Node* sceneLayer = getParent() ? getParent()->getParent() : nullptr;
    auto* found = dynamic_cast<Interface*>(sceneLayer);
    if (!found)
        eng::log("The pause screen's scene layer has no %s", what);
    return found;
}

void KRPauseScreen::sliderCallback(eng::Ref* sender, eng::Slider::EventType type)
{
    auto* slider = dynamic_cast<eng::Slider*>(sender);
    if (type != eng::Slider::EventType::ON_PERCENTAGE_CHANGED || !slider || slider->getTag() != TAG_PAUSE_MUSIC_SLIDER)
        return;
    const int percent = slider->getPercent();
    // The volume is passed as a fraction and the position as a percent: 40 gives 0.4 and 40.
    // storedPercent takes the position back up when the screen is next built.
    SoundManager::setMusicVolume(static_cast<float>(percent) / kPercent);
    SoundManager::setMusicSoundValue(static_cast<float>(percent));
}

void KRPauseScreen::adsDidFinish(int reward)
{
    updateCoinsByAmount(static_cast<float>(reward));
}

// Sends the new total, not the gain, and leaves the stored coins alone until the reply. The
// fraction is dropped first: 120.75 coins plus a reward of 50 send 170.
void KRPauseScreen::updateCoinsByAmount(float amount)
{
    const float total = std::trunc(KRGameState::getCoins()) + amount;
    SignedInRequest::put(this, this, "{\"coins\":" + JsonText::fixed(total) + "}", REQ_UPDATE_USER_STATS);
}

// A reply without a stats object changes nothing. Coins are stored ahead of the HUD refresh; if
// stats lacks them the stored amount stays, but the HUD is still refreshed.
void KRPauseScreen::serverResponseCompletedWithData(int tag, picojson::object reply)
{
    KRActivityIndicator::stopAnimating(this);
    if (tag != REQ_UPDATE_USER_STATS)
        return;
    const std::optional<JsonReply> stats = JsonReply(reply).getObject("stats");
    if (!stats)
        return;
    if (const std::optional<double> coins = stats->getNumber("coins"))
        KRGameState::setCoins(static_cast<float>(*coins));
    if (auto* sceneLayer = sceneLayerAs<KRCoinsRefreshDelegate>("coin refresh"))
        sceneLayer->updateHudLayerCoins();
}

void KRPauseScreen::serverListenerResponseFaliure(int, std::string message)
{
    PopupMessage::showFailure(this, this, message);
}

void KRPauseScreen::serverResponseComplete(int)
{
    KRActivityIndicator::stopAnimating(this);
}

// The popup's type value doubles as its child tag.
void KRPauseScreen::okButtonAction(Popup_Type type)
{
    removeChildByTag(type);
}

void KRPauseScreen::cancelButtonAction(Popup_Type type)
{
    removeChildByTag(type);
}
