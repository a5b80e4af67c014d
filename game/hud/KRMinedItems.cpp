/*
 * Builds the popup that lists the player's gold, silver and coal and closes it again. init lays
 * the panel out in its unscaled size, addCells walks a fixed table and has createCollectionCell
 * make one cell per entry, and the finished panel is scaled to the window last. itemsPanel links
 * these steps and has to be set before a cell is made. After that the popup waits for its cross,
 * which resumes the director and removes the popup.
 */
#include "game/hud/KRMinedItems.h"

#include "game/hud/HudLayout.h"

#include "game/core/GameUtils.h"
#include "game/core/KRGameState.h"
#include "game/core/PopUpFlag.h"
#include "game/core/SharedArt.h"

#include "engine/scene/Director.h"
#include "engine/scene/Factory.h"
#include "engine/ui/Button.h"
#include "engine/ui/Scale9Sprite.h"

#include <array>

namespace {

const char* const kFont = SharedArt::kFont;
const char* const kPanelImage = "Popup_Tool.png";
const char* const kCellImage = "Collection_count_BG.png";
const char* const kCloseImage = SharedArt::kCrossImage;
const char* const kCartImage = "CollectionCart.png";
constexpr int TAG_TEXT = 987;

// Of the window.
constexpr float kPanelHeight = 0.65f;
constexpr float kPanelY = 0.45f;
constexpr float kPanelYTablet = 0.5f;

// Of the panel.
constexpr eng::Vec2 kTitleAt { 0.27f, 0.55f };
constexpr eng::Vec2 kFirstCellAt { 0.63f, 0.71f };
constexpr eng::Vec2 kCloseAt { 0.9f, 0.89f };
constexpr float kCloseHeight = 0.19f;
constexpr eng::Vec2 kCartAt { 0.15f, 0.15f };
constexpr float kCartHeight = 0.4f;
constexpr float kCellHeight = 0.15f;
// Each cell below the one before, by this many of that cell's heights.
constexpr float kCellPitch = 1.55f;

// Of a cell's background.
constexpr eng::Vec2 kItemAt { 0.159f, 0.542f };
constexpr float kItemHeight = 0.75f;
constexpr float kTextX = 0.68544f;

// count is a function, not a value, so the number is read when the popup is built rather than when
// the table is set up.
struct Collection {
    const char* name;
    int (*count)();
    const char* image;
};

constexpr std::array<Collection, 3> kCollections { {
    { "Gold", KRGameState::getGoldCount, "GoldenOre.png" },
    { "Silver", KRGameState::getSilverCount, "SilverOreLarge.png" },
    { "Coal", KRGameState::getCoalCount, "Coal.png" },
} };

} // namespace

KRMinedItems* KRMinedItems::createScreen()
{
    auto* popup = new KRMinedItems();
    return eng::autoreleaseIfInitialized(popup, popup->init());
}

bool KRMinedItems::init()
{
    if (!BaseLayer::init())
        return false;
    dimBehind(addTouchBlocker(TAG_BLOCKER, true));

    eng::Scale9Sprite* panel = eng::Scale9Sprite::create(kPanelImage);
    const float panelY = GameUtils::ipad ? kPanelYTablet : kPanelY;
    panel->setPosition(0.5f * winSize.width, panelY * winSize.height);
    panel->setTag(TAG_PANEL);
    itemsPanel = panel;
    const eng::Size panelSize = panel->getContentSize();

    createTTFLabel("COLLECTED\nITEMS", HudLayout::fractionOf(panel, kTitleAt), { 0.5f, 0.5f }, panel,
                   eng::Color3B::BLACK, kFont, 40, TAG_TEXT);
    addCells();

    const auto callback = [this](eng::Ref* sender, eng::Widget::TouchEventType type) { buttonCallback(sender, type); };
    eng::Button* close = createButton(kCloseImage, TAG_CLOSE, HudLayout::fractionOf(panel, kCloseAt),
                                      panel, callback, 1.0f);
    HudLayout::fitHeight(close, kCloseHeight * panelSize.height, kCloseImage);

    BaseSprite* cart = createSprite(kCartImage, 0, HudLayout::fractionOf(panel, kCartAt), panel, 0);
    HudLayout::fitHeight(cart, kCartHeight * panelSize.height, kCartImage);

    // Cells, cross and cart were fitted to the panel's own size, which scaling leaves unchanged,
    // so they shrink and grow with it.
    HudLayout::fitHeight(panel, kPanelHeight * winSize.height, kPanelImage);
    addChild(panel);
    return true;
}

void KRMinedItems::addCells()
{
    eng::Vec2 at = HudLayout::fractionOf(itemsPanel, kFirstCellAt);
    for (std::size_t i = 0; i < kCollections.size(); ++i) {
        const Collection& collection = kCollections[i];
        eng::Node* cell = createCollectionCell(collection.name, collection.count(), collection.image);
        cell->setTag(static_cast<int>(i));
        cell->setPosition(at);
        itemsPanel->addChild(cell);
        // Uses the scaled height: a cell is 0.15 of the panel, so the step is 1.55 x 0.15 = 0.2325
        // and the three cells lie at 0.71, 0.4775 and 0.245 of the panel's height.
        at.y -= kCellPitch * cell->getBoundingBox().size.height;
    }
}

// Returns a cell without a parent or position; addCells gives it both. Needs itemsPanel, whose
// height sets the final scale.
eng::Node* KRMinedItems::createCollectionCell(std::string name, int count, std::string image)
{
    BaseSprite* background = createSprite(kCellImage, 0, {}, nullptr, 0);
    const eng::Size size = background->getContentSize();

    BaseSprite* item = createSprite(image, 0, HudLayout::fractionOf(background, kItemAt), background, 0);
    HudLayout::fitHeight(item, kItemHeight * size.height, image);

    // Anchored by its bottom at the cell's full height, the name stands on top of the cell, while
    // the count is centred inside its height.
    createTTFLabel(name, { kTextX * size.width, size.height }, { 0.5f, 0 }, background, eng::Color3B::BLACK, kFont,
                   18, TAG_TEXT);
    createTTFLabel(std::to_string(count), HudLayout::fractionOf(background, { kTextX, 0.5f }), { 0.5f, 0.5f }, background,
                   eng::Color3B::BLACK, kFont, 30, TAG_TEXT);

    HudLayout::fitHeight(background, kCellHeight * itemsPanel->getContentSize().height, kCellImage);
    return background;
}

void KRMinedItems::onEnter()
{
    BaseLayer::onEnter();
    GameUtils::popUpAnimation(this);
}

void KRMinedItems::onExit()
{
    BaseLayer::onExit();
}

void KRMinedItems::buttonCallback(eng::Ref* sender, eng::Widget::TouchEventType type)
{
    // Runs for every touch phase, not just for a release of the cross.
    PopUpFlag::lower();
    // Without a released button there is no tag, which also differs from TAG_CLOSE and returns
    // here.
    if (releasedButtonTag(sender, type) != TAG_CLOSE)
        return;
    eng::Director::getInstance().resume();
    // Kept last, since leaving the parent may free this popup.
    removeFromParent();
}
