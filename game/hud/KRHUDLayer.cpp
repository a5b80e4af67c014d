/*
 * Builds the HUD's widgets from the stored game state and reads that state again at each refresh.
 * init settles the opacity from the current scene, then lays out the bars, the pause button and
 * the tools row, where a running x passes from one builder to the next, so their order decides the
 * places. Refreshes find the tool slots by name and the counter labels by tag, while the bars, the
 * map highlight and the withdraw button are kept as pointers. The bars also write back: their
 * whole percentages go to the store.
 */
#include "game/hud/KRHUDLayer.h"

#include "game/hud/HudLayout.h"
#include "game/hud/HudNumbers.h"

#include "game/server/KRServerListener.h"

#include "game/core/BaseScene.h"
#include "game/core/GameUtils.h"
#include "game/core/KRGameState.h"
#include "game/core/SharedArt.h"
#include "game/core/WBXAppManager.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// takeOpacity applies these as a byte, so both must stay within 0..255.
constexpr int kTownOpacity = 255;
constexpr int kMineOpacity = 240;

constexpr eng::Vec2 kCentre { 0.5f, 0.5f };
constexpr eng::Vec2 kBottomRight { 1.0f, 0.0f };
constexpr eng::Vec2 kMiddleRight { 1.0f, 0.5f };
constexpr eng::Vec2 kTopRight { 1.0f, 1.0f };
constexpr eng::Vec2 kMiddleTop { 0.5f, 1.0f };

// The town's bottom row: the info button in the corner and the others leftwards
// in steps of the info button's width.
constexpr const char* kInfoImage = "info.png";
constexpr eng::Vec2 kInfoAt { 0.98f, 0.02f };
// The step counts unscaled info-button widths, leftwards between right edges: with a width of 100,
// the steps 1.2, 2.4 and 3.6 put the buttons' right edges 120, 240 and 360 left of the info
// button's.
struct RowButton {
    int tag;
    const char* image;
    float step;
};
constexpr RowButton kInviteButton { HUD_INVITE, "inviteIcon.png", 1.2f };
// Sized to the invite button's shown width.
constexpr RowButton kLinkButtons[] {
    { HUD_SOCIAL_PAGE, "Twitter_Button.png", 2.4f },
    { HUD_CHAT_INVITE, "discord_Button.png", 3.6f },
};

// The bars, each a frame with the bar inside at a fraction of the frame.
constexpr const char* kHealthFrameImage = "health_bar_bg.png";
constexpr const char* kHealthBarImage = "health_bar.png";
constexpr eng::Vec2 kHealthFrameAt { 0.88f, 0.92f };
constexpr eng::Vec2 kHealthBarAt { 0.58f, 0.52f };
constexpr const char* kWaterFrameImage = "water_bar_bg.png";
constexpr const char* kWaterBarImage = "water_bar.png";
// Of the health frame's shown size, from its centre.
constexpr eng::Vec2 kWaterFrameOffset { -0.1f, -0.8f };
constexpr eng::Vec2 kWaterBarAt { 0.57f, 0.56f };
constexpr int kBarZ = 1;

constexpr const char* kPauseImage = "pause.png";
constexpr eng::Vec2 kPauseAt { 0.08f, 0.9f };

// The tools row, laid out left to right from a running x at 0.9 of the height.
constexpr float kRowY = 0.9f;
// Gap and start are fractions of the window's width: 15 and 120 in a window 1000 wide.
constexpr float kRowGap = 0.015f;
constexpr float kRowStart = 0.12f;
constexpr const char* kPanelImage = "tools_bg.png";
constexpr const char* kToolBoxImage = "Backpack.png";
constexpr const char* kCartImage = "cart.png";
constexpr const char* kTreasureMapImage = "TreasureMap.png";
constexpr const char* kHighlightImage = "highlight_when_allmapPecesfound.png";
constexpr eng::Vec2 kHighlightAt { 0.82f, 0.82f };
constexpr float kHighlightHeight = 0.45f;

// The counters, each half as high as the panel.
constexpr const char* kCoinBoxImage = "CoinBox.png";
constexpr const char* kTokenBoxImage = "GlinterIconBg.png";
constexpr float kCounterBoxHeight = 0.5f;
constexpr eng::Vec2 kCounterLabelAt { 0.9f, 0.5f };
constexpr const char* kFont = SharedArt::kFont;
constexpr int kCounterFontSize = 60;

constexpr const char* kWithdrawEnabledImage = "Withdraw_enable.png";
constexpr const char* kWithdrawDisabledImage = "Withdraw_disable.png";
constexpr int kWithdrawZ = 100;
constexpr float kWithdrawWidth = 0.3f;

// The streak button moves to the right edge on screens of about 4:3.
constexpr const char* kStreakImage = "streakIcon.png";
constexpr float kStreakHeight = 1.5f;
// Both bounds are excluded: 1024x768 gives 1.333 and counts as square, while 1280x1024 gives
// exactly 1.25 and 1400x1000 exactly 1.4, and neither does.
constexpr double kSquareRatioLow = 1.25;
constexpr double kSquareRatioHigh = 1.4;
constexpr eng::Vec2 kStreakEdgeAt { 0.99f, 0.75f };

// The quick slots inside the panel, by fractions of its content size.
constexpr eng::Vec2 kSlotAt[] { { 0.2f, 0.54f }, { 0.5f, 0.54f }, { 0.8f, 0.54f } };
constexpr float kSlotHeight = 0.67f;
constexpr const char* kCountBadgeImage = "toolCountBg.png";
// Beyond 1 on both axes, so the badge sits just outside the button's top right corner.
constexpr eng::Vec2 kCountBadgeAt { 1.1f, 1.1f };
constexpr float kCountBadgeHeight = 0.6f;
constexpr int kCountFontSize = 200;
constexpr float kCountHeight = 0.5f;

constexpr const char* kExitMineImage = "exit_mine.png";
constexpr eng::Vec2 kExitMineAt { 0.24f, 0.9f };

using SlotGetter = int (*)();
// Indexed together with kSlotAt and kSlotNames, so the three must keep the same length and order:
// index 0 is the leftmost slot, named FirstTool.
constexpr std::array<SlotGetter, 3> kSlotGetters {
    &KRGameState::getFirstToolBoxItem,
    &KRGameState::getSecondToolBoxItem,
    &KRGameState::getThirdToolBoxItem,
};

// The device frame's width by its height, in double: the streak's bounds are
// compared exactly, and in float 1400/1000 falls below 1.4.
double frameRatio()
{
    // Without a view or a positive height there is no ratio to take. The 0 lies outside the square
    // bounds, so the streak button then stays in the row.
    const eng::GLView* view = eng::Director::getInstance().getOpenGLView();
    if (!view || view->getFrameSize().height <= 0)
        return 0;
    const eng::Size frame = view->getFrameSize();
    return std::round(static_cast<double>(frame.width)) / std::round(static_cast<double>(frame.height));
}

// The mine drains the water bar a little every frame: the store is written only
// when the whole percentage it keeps changes, not sixty times a second. The bar
// starts from the stored value and every change passes here, so while its whole
// percentage stays, the store holds it already and is not even read.
void storePercentage(eng::LoadingBar* bar, float percent, int (*load)(), void (*store)(int))
{
    const float shown = HudNumbers::clampPercent(percent);
    const int whole = HudNumbers::truncatedPercent(shown);
    if (bar) {
        // Read before setPercent, or it would already be the new value and nothing would be
        // stored. A change from 57.8 to 57.2 ends here, as both keep 57; the next one to 56.9 goes
        // on and stores 56.
        const int before = HudNumbers::truncatedPercent(bar->getPercent());
        bar->setPercent(shown);
        if (before == whole)
            return;
    }
    // Also reached when there is no bar; then the stored value alone tells whether a write is
    // needed.
    if (load() != whole)
        store(whole);
}

} // namespace

KRHUDLayer* KRHUDLayer::create()
{
    auto* layer = new KRHUDLayer();
    return eng::autoreleaseIfInitialized(layer, layer->init());
}

KRHUDLayer* KRHUDLayer::createFor(Scene_Type scene)
{
    // Has to come before create, since init reads the scene to choose the opacity, the town row
    // and whether the withdraw button shows.
    WBXAppManager::sharedInstance()->currentScene = scene;
    return create();
}

eng::Scene* KRHUDLayer::createScene()
{
    BaseScene* scene = BaseScene::create();
    if (KRHUDLayer* hud = create())
        scene->addChild(hud);
    return scene;
}

// For a scene other than the town or the mine, opacity keeps its initial 0, and everything passed
// through takeOpacity gets that value.
bool KRHUDLayer::init()
{
    if (!BaseLayer::init())
        return false;
    const int scene = WBXAppManager::sharedInstance()->currentScene;
    if (scene == SCENE_TOWN) {
        buildTownRow();
        opacity = kTownOpacity;
    } else if (scene == SCENE_MINE) {
        opacity = kMineOpacity;
    }
    // The builders from here on read opacity, so it must be settled by now. The town row does not
    // use takeOpacity and can be built earlier.
    buildBars();
    const eng::Vec2 pauseAt { kPauseAt.x * winSize.width, kPauseAt.y * winSize.height };
    takeOpacity(addHudButton(kPauseImage, HUD_PAUSE, pauseAt, this));
    buildToolsRow();
    return true;
}

void KRHUDLayer::onExit()
{
    BaseLayer::onExit();
    KRServerListener* listener = KRServerListener::getInstance();
    // Another object may have registered with the listener since, and its registration must stay.
    // If this HUD is still the one, the raw pointer is cleared so that the listener does not keep
    // it after the HUD has left.
    if (listener->getKRServerDelegate() == static_cast<KRServerDelegate*>(this))
        listener->setKRServerDelegate(nullptr);
}

// The handler holds a bare this pointer, so a button carrying it must not outlive the HUD; the
// buttons built here are all added beneath it.
KRHUDLayer::TouchCallback KRHUDLayer::buttonHandler()
{
    return [this](eng::Ref* sender, eng::Widget::TouchEventType type) { buttonCallback(sender, type); };
}

eng::Button* KRHUDLayer::addHudButton(const std::string& image, int tag, eng::Vec2 position, eng::Node* parent)
{
    // The game's scale factor is only a starting size: callers that need a button to match its
    // neighbours replace it through fitHeight or fitWidth.
    return createButton(image, tag, position, parent, buttonHandler(), GameUtils::getScaleFactor());
}

// Cascading lets the value set on a frame or button reach what is placed inside it, such as the
// bar in its frame.
void KRHUDLayer::takeOpacity(eng::Node* node) const
{
    node->setCascadeOpacityEnabled(true);
    node->setOpacity(static_cast<uint8_t>(opacity));
}

void KRHUDLayer::buildTownRow()
{
    eng::Button* info = addHudButton(kInfoImage, HUD_INFO, { kInfoAt.x * winSize.width, kInfoAt.y * winSize.height },
                                     this);
    info->setAnchorPoint(kBottomRight);
    const eng::Vec2 infoAt = info->getPosition();
    const float step = info->getContentSize().width;

    eng::Button* invite = addHudButton(kInviteButton.image, kInviteButton.tag,
                                       { infoAt.x - kInviteButton.step * step, infoAt.y }, this);
    invite->setAnchorPoint(kBottomRight);
    // Measured once the button has its scale; the link buttons are then fitted to this width
    // whatever the size of their own pictures.
    const float inviteWidth = HudLayout::shownSize(invite).width;
    for (const RowButton& link : kLinkButtons) {
        eng::Button* button = addHudButton(link.image, link.tag, { infoAt.x - link.step * step, infoAt.y }, this);
        button->setAnchorPoint(kBottomRight);
        HudLayout::fitWidth(button, inviteWidth, link.image);
    }
}

void KRHUDLayer::buildBars()
{
    const float scale = GameUtils::getScaleFactor();
    BaseSprite* healthFrame = createSprite(kHealthFrameImage, 0,
        { kHealthFrameAt.x * winSize.width, kHealthFrameAt.y * winSize.height }, this, 0);
    healthFrame->setScale(scale);
    // The store holds whole percentages and the fraction lives only in the bar, so a HUD left at
    // 57.8 is rebuilt at 57.
    healthBar = eng::LoadingBar::create(kHealthBarImage, static_cast<float>(KRGameState::getHealthPercentage()));
    healthBar->setPosition(HudLayout::fractionOf(healthFrame, kHealthBarAt));
    healthFrame->addChild(healthBar, kBarZ);
    takeOpacity(healthFrame);

    // The water frame is placed from the health frame's shown size, so that frame must be scaled
    // and positioned first. A shown size of 200 by 50 puts the water frame 20 to the left and 40
    // down.
    const eng::Size healthShown = HudLayout::shownSize(healthFrame);
    const eng::Vec2 waterAt = healthFrame->getPosition()
        + eng::Vec2 { kWaterFrameOffset.x * healthShown.width, kWaterFrameOffset.y * healthShown.height };
    BaseSprite* waterFrame = createSprite(kWaterFrameImage, 0, waterAt, this, 0);
    waterFrame->setScale(scale);
    waterBar = eng::LoadingBar::create(kWaterBarImage, static_cast<float>(KRGameState::getWaterPercentage()));
    waterBar->setPosition(HudLayout::fractionOf(waterFrame, kWaterBarAt));
    waterFrame->addChild(waterBar, kBarZ);
    takeOpacity(waterFrame);
}

// In the row, x holds the right edge of the widget placed last. Each widget first gets its final
// scale, then x grows by its shown width and the gap, and only then is it placed; measuring before
// the scaling would leave overlaps or holes.
void KRHUDLayer::buildToolsRow()
{
    const float y = kRowY * winSize.height;
    const float gap = kRowGap * winSize.width;

    BaseSprite* panel = createSprite(kPanelImage, TAG_TOOLS_PANEL, {}, this, 0);
    panel->setScale(GameUtils::getScaleFactor());
    panel->setAnchorPoint(kMiddleRight);
    takeOpacity(panel);
    const float rowHeight = HudLayout::shownSize(panel).height;
    // The panel's right edge: with a shown width of 300 in a window 1000 wide, 300 + 15 + 120 =
    // 435, so its left edge is at 135.
    float x = HudLayout::shownSize(panel).width + gap + kRowStart * winSize.width;
    panel->setPosition(x, y);

    eng::Button* toolBox = addHudButton(kToolBoxImage, HUD_TOOL_BOX, {}, this);
    toolBox->setAnchorPoint(kMiddleRight);
    HudLayout::fitHeight(toolBox, rowHeight, kToolBoxImage);
    takeOpacity(toolBox);
    x += HudLayout::shownSize(toolBox).width + gap;
    toolBox->setPosition(x, y);

    eng::Button* cart = addHudButton(kCartImage, HUD_MINED_ITEMS, {}, this);
    cart->setAnchorPoint(kMiddleRight);
    HudLayout::fitHeight(cart, rowHeight, kCartImage);
    takeOpacity(cart);
    x += HudLayout::shownSize(cart).width + gap;
    cart->setPosition(x, y);
    // Half a width back from the right edge is the centre: an edge at 600 and a shown width of 80
    // give 560.
    minedItemsButtonPos = { x - HudLayout::shownSize(cart).width / 2, y };

    buildTreasureMapButton(x, rowHeight, gap);
    buildCounters(x, rowHeight, gap);
    buildStreakButton(x, rowHeight, gap);
    // The slots are placed in the panel's own space and leave x alone.
    buildToolSlots(panel);
}

// Takes x by reference and moves it on, so that the counters start to the right of the map button.
void KRHUDLayer::buildTreasureMapButton(float& x, float rowHeight, float gap)
{
    const float y = kRowY * winSize.height;
    eng::Button* map = addHudButton(kTreasureMapImage, HUD_TREASURE_MAP, {}, this);
    mapHighlight = createSprite(kHighlightImage, 0, HudLayout::fractionOf(map, kHighlightAt), map, 0);
    // Measured against the map's unscaled height, because the highlight is its child and takes on
    // the scale the map gets below.
    HudLayout::fitHeight(mapHighlight, kHighlightHeight * map->getContentSize().height, kHighlightImage);
    updateTresureNotification();

    map->setAnchorPoint(kMiddleRight);
    HudLayout::fitHeight(map, rowHeight, kTreasureMapImage);
    takeOpacity(map);
    x += HudLayout::shownSize(map).width + gap;
    map->setPosition(x, y);
    treasureMapButtonPos = { x - HudLayout::shownSize(map).width / 2, y };
}

void KRHUDLayer::buildCounters(float& x, float rowHeight, float gap)
{
    const float y = kRowY * winSize.height;
    // The label is a child placed by a fraction of the box's content size, so it follows the scale
    // the box gets afterwards. Both boxes give their label the same tag; the box's own tag tells
    // the counters apart.
    const auto addBox = [&](const char* image, int tag, eng::Vec2 anchor, const std::string& text) {
        BaseSprite* box = createSprite(image, tag, {}, this, 0);
        takeOpacity(box);
        box->setAnchorPoint(anchor);
        createTTFLabelWithoutBoundry(text, HudLayout::fractionOf(box, kCounterLabelAt), kMiddleRight, box,
                                     eng::Color3B::WHITE, kFont, kCounterFontSize, TAG_COUNTER_LABEL);
        HudLayout::fitHeight(box, kCounterBoxHeight * rowHeight, image);
        return box;
    };

    BaseSprite* coinBox = addBox(kCoinBoxImage, TAG_COIN_BOX, kBottomRight,
                                 HudNumbers::coinText(KRGameState::getCoins()));
    // Only the coin box moves x on. It stands on y and the token box hangs from y, so the two
    // half-height boxes together span the panel's height.
    x += HudLayout::shownSize(coinBox).width + gap;
    coinBox->setPosition(x, y);

    // Hangs below the coin box, right-aligned with it.
    tokenBox = addBox(kTokenBoxImage, TAG_TOKEN_BOX, kTopRight, HudNumbers::tokenText(KRGameState::getGlinter()));
    tokenBox->setPosition(x, y);

    const eng::Size tokenShown = HudLayout::shownSize(tokenBox);
    withdrawalButton = createButton(kWithdrawEnabledImage, HUD_WITHDRAW, {}, nullptr, buttonHandler(), 1.0f);
    addChild(withdrawalButton, kWithdrawZ);
    withdrawalButton->setAnchorPoint(kMiddleTop);
    // The button's top middle meets the token box's bottom middle: with x at 900, y at 600 and a
    // shown box of 200 by 60 that is (800, 540), and the button is then fitted to a width of 60.
    withdrawalButton->setPosition(x - tokenShown.width / 2, y - tokenShown.height);
    HudLayout::fitWidth(withdrawalButton, kWithdrawWidth * tokenShown.width, kWithdrawEnabledImage);
    if (WBXAppManager::sharedInstance()->currentScene == SCENE_MINE)
        withdrawalButton->setVisible(false);
    // Sets the button's picture and enabled state from the stored balance. The slots are not built
    // yet, so the tool-count part of this refresh finds no button and changes nothing.
    updateGlinters();
}

// Takes x by value, as nothing in the row is placed after this button.
void KRHUDLayer::buildStreakButton(float x, float rowHeight, float gap)
{
    eng::Button* streak = addHudButton(kStreakImage, HUD_STREAK, {}, this);
    HudLayout::fitHeight(streak, kStreakHeight * rowHeight, kStreakImage);
    takeOpacity(streak);
    streak->setAnchorPoint(kMiddleRight);
    const double ratio = frameRatio();
    if (ratio > kSquareRatioLow && ratio < kSquareRatioHigh)
        streak->setPosition(kStreakEdgeAt.x * winSize.width, kStreakEdgeAt.y * winSize.height);
    else
        streak->setPosition(x + HudLayout::shownSize(streak).width + gap, kRowY * winSize.height);
}

void KRHUDLayer::buildToolSlots(eng::Node* panel)
{
    for (std::size_t slot = 0; slot < kSlotGetters.size(); ++slot)
        addToolSlot(panel, static_cast<int>(slot), kSlotGetters[slot]());
}

eng::Button* KRHUDLayer::addToolSlot(eng::Node* panel, int slot, int id)
{
    const std::string image = GameUtils::getImageForToolBox(id);
    if (image.empty())
        return nullptr;
    const auto index = static_cast<std::size_t>(slot);
    eng::Button* button = addHudButton(image, id, HudLayout::fractionOf(panel, kSlotAt[index]), panel);
    HudLayout::fitHeight(button, kSlotHeight * panel->getContentSize().height, image);
    // The tag changes with the tool shown, so the name is the lasting key by which slotButton
    // finds the slot.
    button->setName(kSlotNames[index]);

    // Badge and count are children of the scaled button and so are sized in its unscaled units: a
    // content height of 100 gives a badge 60 high and a count 50 high.
    const float buttonHeight = button->getContentSize().height;
    const eng::Vec2 badgeAt = HudLayout::fractionOf(button, kCountBadgeAt);
    BaseSprite* badge = createSprite(kCountBadgeImage, 0, badgeAt, button, 0);
    HudLayout::fitHeight(badge, kCountBadgeHeight * buttonHeight, kCountBadgeImage);
    eng::Label* count = createTTFLabel(std::to_string(GameUtils::getToolCount(id)), badgeAt, kCentre, button,
                                       eng::Color3B::BLACK, kFont, kCountFontSize, TAG_TOOL_COUNT);
    count->setName(kToolCountName);
    // The height comes from this scale and not from the font size. It is set once; updateToolCount
    // later replaces only the text.
    HudLayout::fitHeight(count, kCountHeight * buttonHeight, kToolCountName);
    return button;
}

eng::Node* KRHUDLayer::toolsPanel() const
{
    return getChildByTag(TAG_TOOLS_PANEL);
}

// The slot must be 0 to 2, as the name table is indexed without a check. Null means the panel is
// absent or the slot has no button yet.
eng::Button* KRHUDLayer::slotButton(int slot) const
{
    eng::Node* panel = toolsPanel();
    return panel ? panel->getChildByName<eng::Button>(kSlotNames[slot]) : nullptr;
}

eng::Label* KRHUDLayer::counterLabel(int boxTag) const
{
    eng::Node* box = getChildByTag(boxTag);
    return box ? box->getChildByTag<eng::Label>(TAG_COUNTER_LABEL) : nullptr;
}

eng::Button* KRHUDLayer::withdrawButton() const
{
    return withdrawalButton;
}

void KRHUDLayer::updateToolBox()
{
    for (std::size_t slot = 0; slot < kSlotGetters.size(); ++slot) {
        eng::Button* button = slotButton(static_cast<int>(slot));
        const int id = kSlotGetters[slot]();
        const std::string image = GameUtils::getImageForToolBox(id);
        // A slot that held no known tool gets its button once it holds one.
        if (!button && toolsPanel())
            addToolSlot(toolsPanel(), static_cast<int>(slot), id);
        // A button just made by addToolSlot is not in this variable and needs no more here: it
        // already has its picture and tag.
        if (!button || image.empty())
            continue;
        button->loadTextureNormal(image);
        button->loadTexturePressed(image);
        // The tag is the id a release hands on, so it has to change along with the picture, or the
        // slot would still report its former tool.
        button->setTag(id);
    }
    updateToolCount();
}

void KRHUDLayer::updateToolCount()
{
    for (std::size_t slot = 0; slot < kSlotGetters.size(); ++slot) {
        eng::Button* button = slotButton(static_cast<int>(slot));
        auto* count = button ? button->getChildByName<eng::Label>(kToolCountName) : nullptr;
        // The tool id is read from the store again, not from the button's tag.
        if (count)
            count->setString(std::to_string(GameUtils::getToolCount(kSlotGetters[slot]())));
    }
}

void KRHUDLayer::updateCoins()
{
    if (eng::Label* label = counterLabel(TAG_COIN_BOX))
        label->setString(HudNumbers::coinText(KRGameState::getCoins()));
    updateToolCount();
}

void KRHUDLayer::updateGlinters()
{
    const float balance = KRGameState::getGlinter();
    if (eng::Label* label = counterLabel(TAG_TOKEN_BOX))
        label->setString(HudNumbers::tokenText(balance));
    updateToolCount();
    if (eng::Button* button = withdrawButton()) {
        const bool enabled = balance >= 0.0f;
        button->loadTextureNormal(enabled ? kWithdrawEnabledImage : kWithdrawDisabledImage);
        button->setEnabled(enabled);
    }
}

void KRHUDLayer::coinsCountChanged()
{
    updateCoins();
    updateGlinters();
}

void KRHUDLayer::updateTresureNotification()
{
    // A single zero among the five hides the highlight; holding a piece more than once makes no
    // difference.
    const bool allPieces = KRGameState::getTL_MapCount() != 0 && KRGameState::getBL_MapCount() != 0
        && KRGameState::getM_MapCount() != 0 && KRGameState::getTR_MapCount() != 0
        && KRGameState::getBR_MapCount() != 0;
    if (mapHighlight)
        mapHighlight->setVisible(allPieces);
}

void KRHUDLayer::setHealthPercentage(float percent)
{
    // The value is held to the range before it is shown or stored: 103.5 becomes 100, and NaN
    // becomes 0.
    storePercentage(healthBar, percent, &KRGameState::getHealthPercentage, &KRGameState::setHealthPercentage);
}

void KRHUDLayer::setWaterPercentage(float percent)
{
    storePercentage(waterBar, percent, &KRGameState::getWaterPercentage, &KRGameState::setWaterPercentage);
}

// Small steps must start from this value and not from the stored one: taking 0.01 from a stored 57
// gives 56.99 and stores 56, so each step would cost a whole percent.
float KRHUDLayer::getHealthPercentage() const
{
    return healthBar ? healthBar->getPercent() : 0.0f;
}

float KRHUDLayer::getWaterPercentage() const
{
    return waterBar ? waterBar->getPercent() : 0.0f;
}

// Not part of init, so the scene decides whether the button exists. Call it once per HUD, since
// each call adds another button with the same id.
void KRHUDLayer::addExitMineButton()
{
    addHudButton(kExitMineImage, HUD_EXIT_MINE, { kExitMineAt.x * winSize.width, kExitMineAt.y * winSize.height },
                 this);
}
