/*
 * Lets the player swap the tools in the three quick slots by dragging a picture from the lower
 * list onto an upper cell. showPopUpWith builds the backdrop and setUpUI the panel, after copying
 * the stored slots into savedSlots. A touch on a list cell creates a floating picture, moves shift
 * it, and its release either swaps the two tools through dropOnSlot or puts the list picture back
 * through endDrag. Each swap goes into KRGameState at once, so Done has nothing left to store and
 * the cross writes savedSlots back. Node tags carry the tool ids between these steps.
 */
#include "game/hud/KRToolBoxPopup.h"

#include "game/hud/HudLayout.h"

#include "game/core/GameUtils.h"
#include "game/core/KRGameState.h"
#include "game/core/LayoutScale.h"
#include "game/core/SharedArt.h"

#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Touch.h"
#include "engine/scene/TouchListener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr const char* kAutomaticRemoveKey = "automaticRemove";

// The backdrop.
constexpr const char* kBlockerImage = "PlainBg.jpg";
// An alpha of 170 out of 255 darkens what lies behind by two thirds.
constexpr eng::Color4B kDim { 0, 0, 0, 170 };
constexpr float kDimScale = 6.0f;
constexpr int kDimZ = -1;

// The panel and its pieces, by fractions of the panel.
constexpr const char* kPanelImage = "Popup_Tool.png";
constexpr eng::Vec2 kPanelAt { 0.5f, 0.45f };
constexpr eng::Vec2 kPanelAtTablet { 0.5f, 0.5f };
constexpr float kPanelHeight = 0.75f;
constexpr const char* kTitle = "Quick Selection Panel";
constexpr const char* kHint = "Drag items below over items above to replace";
constexpr eng::Vec2 kTitleAt { 0.5f, 0.83f };
constexpr eng::Vec2 kHintAt { 0.5f, 0.47f };
constexpr const char* kTextFont = "arial.fnt";
constexpr int kTextSize = 30;
constexpr const char* kDoneImage = "Done_Button.png";
constexpr const char* kCrossImage = SharedArt::kCrossImage;
constexpr eng::Vec2 kCrossAt { 0.9f, 0.89f };
constexpr const char* kBagImage = "Open_Bag.png";
constexpr float kBagWidth = 0.25f;
constexpr const char* kBoxImage = "Dark_Box.png";
constexpr eng::Vec2 kUpperBoxAt { 0.5f, 0.65f };
constexpr eng::Vec2 kLowerBoxAt { 0.5f, 0.3f };
constexpr int kListZ = 100;
constexpr float kListSpacing = 1.2f;

// A cell: a blue box with a count badge in its top-right corner and the tool's picture.
constexpr const char* kCellImage = "Bluebox.png";
constexpr const char* kBadgeImage = "toolCountBg.png";
constexpr eng::Vec2 kBadgeAt { 0.95f, 0.95f };
// Of the cell's width.
constexpr float kBadgeHeight = 0.25f;
constexpr float kPictureHeight = 0.85f;
constexpr const char* kCountFont = SharedArt::kFont;
constexpr int kCountSize = 22;
// Also the number of slots: the list is sized for the offered tools less the three that the slots
// hold.
constexpr std::size_t kCellsInBox = 3;

// The dragged picture is drawn larger than the cell's, more so on the widest screens.
constexpr float kDragScaleWide = 1.7f;
constexpr float kDragScale = 1.05f;

// The stored accessors of one quick slot. The index in kSlots matches the index in savedSlots, and
// the cell's name ends in that index plus one.
struct Slot {
    int (*get)();
    void (*set)(int);
};
constexpr std::array<Slot, 3> kSlots {
    Slot { &KRGameState::getFirstToolBoxItem, &KRGameState::setFirstToolBoxItem },
    Slot { &KRGameState::getSecondToolBoxItem, &KRGameState::setSecondToolBoxItem },
    Slot { &KRGameState::getThirdToolBoxItem, &KRGameState::setThirdToolBoxItem },
};

// The x of the index-th of three cells across a box: 1/6, 1/2, 5/6 of its width.
float cellX(float boxWidth, std::size_t index)
{
    // For a box 600 wide, indices 0, 1 and 2 give 100, 300 and 500. Index 3 gives 700, beyond the
    // box, which is how later list cells come to be reached by scrolling.
    return boxWidth * static_cast<float>(index + 1) / 3.0f - boxWidth / 6.0f;
}

// Where the node is drawn, in world coordinates: cells are hit where they show,
// through every scale of the panel above them.
eng::Rect worldBox(const eng::Node* node)
{
    // The bounding box is in the parent's coordinates, so its corners are converted through the
    // parent and not through the node itself.
    const eng::Rect box = node->getBoundingBox();
    const eng::Node* parent = node->getParent();
    if (!parent)
        return box;
    const eng::Vec2 low = parent->convertToWorldSpace(box.origin);
    const eng::Vec2 high = parent->convertToWorldSpace({ box.getMaxX(), box.getMaxY() });
    // The corners may swap sides under a mirroring scale; the minimum and the absolute difference
    // keep the origin at the low corner and the size positive.
    return { { std::min(low.x, high.x), std::min(low.y, high.y) },
             { std::abs(high.x - low.x), std::abs(high.y - low.y) } };
}

// Matches any part of the name, so one prefix finds all numbered slot cells.
bool isNamed(const eng::Node* node, const char* part)
{
    return GameUtils::findSubstrInString(node->getName(), part);
}

// Does nothing for a cell without a count label, as a slot with no known tool has.
void setCount(eng::Node* cell, int id)
{
    if (auto* count = cell->getChildByName<eng::Label>(KRToolBoxPopup::kCountName))
        count->setString(std::to_string(GameUtils::getToolCount(id)));
}

// A cell with its count badge; the tool's picture and count come with showTool.
BaseSprite* addCell(eng::Node* parent, eng::Vec2 at)
{
    BaseSprite* cell = BaseLayer::createSprite(kCellImage, 0, at, parent, 0);
    const float width = cell->getContentSize().width;
    BaseSprite* badge = BaseLayer::createSprite(kBadgeImage, 0, HudLayout::fractionOf(cell, kBadgeAt), cell, 0);
    HudLayout::fitHeight(badge, kBadgeHeight * width, kBadgeImage);
    return cell;
}

// The name given to the label is what setCount finds it by; a cell must get its label here before
// setCount can have an effect.
eng::Label* addCount(eng::Node* cell, int id)
{
    eng::Label* count = BaseLayer::createTTFLabel(std::to_string(GameUtils::getToolCount(id)),
        HudLayout::fractionOf(cell, kBadgeAt), { 0.5f, 0.5f }, cell, eng::Color3B::BLACK, kCountFont, kCountSize,
        KRToolBoxPopup::TAG_COUNT);
    count->setName(KRToolBoxPopup::kCountName);
    return count;
}

} // namespace

KRToolBoxPopup* KRToolBoxPopup::create()
{
    auto* popup = new KRToolBoxPopup();
    return eng::autoreleaseIfInitialized(popup, popup->init());
}

// Takes the title, texts and button choice but uses none of them: the panel's wording is fixed.
// Returns null when the popup could not be initialised.
KRToolBoxPopup* KRToolBoxPopup::showPopUpWith(const std::string& title, const std::string& text, bool twoButtons,
                                              const std::string& okText, const std::string& cancelText)
{
    (void)title;
    (void)text;
    (void)twoButtons;
    (void)okText;
    (void)cancelText;
    KRToolBoxPopup* popup = create();
    if (!popup)
        return nullptr;
    // Must precede setUpUI, which places the panel by fractions of this size and takes the panel's
    // height from it.
    popup->setContentSize(popup->winSize);
    eng::Button* blocker = createButton(kBlockerImage, { popup->winSize.width / 2, popup->winSize.height / 2 }, 0);
    blocker->setOpacity(0);
    popup->addChild(blocker);
    const eng::Size size = blocker->getContentSize();
    eng::LayerColor* dim = eng::LayerColor::create(kDim, size.width, size.height);
    dim->setPosition(0, 0);
    dim->setScale(kDimScale);
    blocker->addChild(dim, kDimZ);
    popup->setUpUI();
    return popup;
}

// The order matters: the saved slots feed both the upper cells and the choice of candidates, and
// the upper cells set the picture scale that the list cells then use.
void KRToolBoxPopup::setUpUI()
{
    for (std::size_t slot = 0; slot < kSlots.size(); ++slot)
        savedSlots[slot] = kSlots[slot].get();

    const eng::Vec2 at = HudLayout::fractionOf(this, GameUtils::ipad ? kPanelAtTablet : kPanelAt);
    BaseSprite* panel = createSprite(kPanelImage, TAG_PANEL, at, this, 0);
    for (const auto& [text, where] : { std::pair { kTitle, kTitleAt }, std::pair { kHint, kHintAt } }) {
        eng::Label* label = createBMFLabel(text, HudLayout::fractionOf(panel, where), { 0.5f, 0.5f }, eng::Color3B::WHITE,
                                          kTextFont, kTextSize, TAG_TEXT);
        panel->addChild(label);
    }

    const TouchCallback callback = [this](eng::Ref* sender, eng::Widget::TouchEventType type) {
        buttonCallback(sender, type);
    };
    eng::Button* done = createButton(kDoneImage, TAG_DONE, { 0.5f * panel->getContentSize().width, 0 }, panel,
                                     callback, 1.0f);
    done->setAnchorPoint({ 0.5f, 0.0f });
    createButton(kCrossImage, TAG_CROSS, HudLayout::fractionOf(panel, kCrossAt), panel, callback, 1.0f);

    BaseSprite* bag = createSprite(kBagImage, 0, { 0, 0 }, panel, 0);
    bag->setAnchorPoint({ 0, 0 });
    HudLayout::fitWidth(bag, kBagWidth * panel->getContentSize().width, kBagImage);

    BaseSprite* upper = createSprite(kBoxImage, TAG_UPPER_BOX, HudLayout::fractionOf(panel, kUpperBoxAt), panel, 0);
    BaseSprite* lower = createSprite(kBoxImage, TAG_LOWER_BOX, HudLayout::fractionOf(panel, kLowerBoxAt), panel, 0);
    for (std::size_t slot = 0; slot < kSlots.size(); ++slot)
        addSlotCell(upper, static_cast<int>(slot));

    // Offered tools that are in no slot, in their offered order, so that a tool does not show both
    // above and below.
    std::vector<int> candidates;
    for (int id : kOfferedTools)
        if (std::find(savedSlots.begin(), savedSlots.end(), id) == savedSlots.end())
            candidates.push_back(id);

    const eng::Size lowerSize = lower->getContentSize();
    const eng::Size cellSize = eng::Sprite::create(kCellImage)->getContentSize();
    eng::ScrollView* list = eng::ScrollView::create();
    list->setTag(TAG_LIST);
    list->setPosition(0, 0);
    list->setDirection(eng::ScrollView::Direction::HORIZONTAL);
    list->setContentSize(lowerSize);
    list->setScrollBarEnabled(false);
    // The touch must also reach the listener on the lower box, or a drag could not start from
    // inside the list.
    list->setSwallowTouches(false);
    // The subtraction is unsigned, so at least three tools must be offered. With ten offered the
    // list has room for seven cells.
    const float listCells = static_cast<float>(kOfferedTools.size() - kCellsInBox);
    // The room is counted as 1.2 cell widths for each cell, while cellX sets cells a third of the
    // box apart. The two agree when a cell is about 0.28 of the box wide, so a change of either
    // picture affects how far the list scrolls.
    list->setInnerContainerSize({ cellSize.width * listCells * kListSpacing, cellSize.height });
    lower->addChild(list, kListZ);
    // Bounded by both counts: slots holding a repeated or unknown tool leave more candidates than
    // cells, and the surplus is not listed.
    for (std::size_t index = 0; index < kOfferedTools.size() - kCellsInBox && index < candidates.size(); ++index)
        addOptionCell(list, lowerSize, static_cast<int>(index), candidates[index]);

    // Fitted last: everything above was measured in the panel's own units and scales with it.
    HudLayout::fitHeight(panel, kPanelHeight * getContentSize().height, kPanelImage);
    addTouchListener(lower);
}

void KRToolBoxPopup::addSlotCell(eng::Node* upper, int slot)
{
    const eng::Size upperSize = upper->getContentSize();
    BaseSprite* cell = addCell(upper, { cellX(upperSize.width, static_cast<std::size_t>(slot)), 0.5f * upperSize.height });
    // Named before the early return below, so that a slot without a known tool is still found as a
    // place to drop on. dropOnSlot reads the slot number from this name.
    cell->setName(kSlotCellName + std::to_string(slot + 1));
    const int id = savedSlots[static_cast<std::size_t>(slot)];
    const std::string image = GameUtils::getImageForToolBox(id);
    if (image.empty())
        return;
    BaseSprite* picture = createSprite(image, id, HudLayout::fractionOf(cell, { 0.5f, 0.5f }), cell, 0);
    picture->setName(kSlotPictureName);
    cell->setTag(id);
    addCount(cell, id);
    // Kept in a member and overwritten by each slot with a picture, so the last one decides the
    // scale for the list, the dragged picture and later swaps.
    pictureScale = LayoutScale::fit(kPictureHeight * cell->getContentSize().width, picture->getContentSize().height,
                                      image);
    picture->setScale(pictureScale);
}

// The cell is positioned by the box's size, not the list's inner size, so it lines up with the
// slot cells above. The count label comes before showTool, which updates it.
void KRToolBoxPopup::addOptionCell(eng::Node* list, eng::Size lowerSize, int index, int id)
{
    BaseSprite* cell = addCell(list, { cellX(lowerSize.width, static_cast<std::size_t>(index)), 0.5f * lowerSize.height });
    BaseSprite* picture = createSprite(GameUtils::getImageForToolBox(id), 0, HudLayout::fractionOf(cell, { 0.5f, 0.5f }), cell, 0);
    picture->setName(kOptionPictureName);
    addCount(cell, id);
    cell->setName(kOptionCellName);
    showTool(cell, picture, id);
}

// The list cell offers the tool; a tool without a picture is not offered (a
// stored slot of no known tool that was swapped into the list).
void KRToolBoxPopup::showTool(eng::Node* cell, eng::Node* picture, int id)
{
    const std::string image = GameUtils::getImageForToolBox(id);
    // onTouchBegan reads the tool from this tag, so it has to change together with the picture.
    cell->setTag(id);
    setCount(cell, id);
    // Hiding the cell also takes it out of the touch test. If a later swap brings a tool with a
    // picture, the cell shows again.
    cell->setVisible(!image.empty());
    if (auto* sprite = dynamic_cast<eng::Sprite*>(picture); sprite && !image.empty())
        sprite->setTexture(image);
    picture->setScale(pictureScale);
    picture->setVisible(!image.empty());
}

eng::Node* KRToolBoxPopup::panel() const
{
    return getChildByTag(TAG_PANEL);
}

// Returns true only when a drag starts; otherwise the touch is not claimed and no moves or end
// follow for it.
bool KRToolBoxPopup::onTouchBegan(eng::Touch* touch)
{
    eng::Node* root = panel();
    eng::Node* lower = root ? root->getChildByTag(TAG_LOWER_BOX) : nullptr;
    eng::Node* list = lower ? lower->getChildByTag(TAG_LIST) : nullptr;
    // A drag already under way refuses a second finger, which would otherwise overwrite the
    // picture being dragged.
    if (!list || dragPicture)
        return false;
    const eng::Vec2 at = touch->getLocation();
    for (eng::Node* cell : list->getChildren()) {
        if (!isNamed(cell, kOptionCellName) || !cell->isVisible() || !worldBox(cell).containsPoint(at))
            continue;
        eng::Node* picture = cell->getChildByName(kOptionPictureName);
        if (!picture)
            return false;
        // The original is hidden, not removed, so that endDrag can bring it back if the drop
        // misses.
        picture->setVisible(false);
        pickedOptionPicture = picture;
        dragPicture = eng::Sprite::create(GameUtils::getImageForToolBox(cell->getTag()));
        // The picture is a child of the popup and not of the scaled panel, so the touch is
        // converted to the popup's space.
        dragPicture->setPosition(convertToNodeSpace(at));
        // Carries the tool id to dropOnSlot, which knows the dragged tool by this tag alone.
        dragPicture->setTag(cell->getTag());
        // With a picture scale of 0.5 the dragged picture gets 0.525, or 0.85 on the widest
        // screens.
        dragPicture->setScale(pictureScale * (GameUtils::iphoneUHD ? kDragScaleWide : kDragScale));
        addChild(dragPicture, std::numeric_limits<int>::max());
        return true;
    }
    return false;
}

void KRToolBoxPopup::onTouchMoved(eng::Touch* touch)
{
    if (dragPicture)
        dragPicture->setPosition(dragPicture->getPosition() + touch->getDelta());
}

// A release over a slot cell swaps the tools; anywhere else, including the gaps between slots, it
// cancels the drag.
void KRToolBoxPopup::onTouchEnded(eng::Touch* touch)
{
    eng::Node* root = panel();
    eng::Node* upper = root ? root->getChildByTag(TAG_UPPER_BOX) : nullptr;
    if (upper && dragPicture) {
        const eng::Vec2 at = touch->getLocation();
        for (eng::Node* cell : upper->getChildren()) {
            if (isNamed(cell, kSlotCellName) && worldBox(cell).containsPoint(at)) {
                dropOnSlot(cell);
                // dropOnSlot has already ended the drag and cleared its pointers.
                return;
            }
        }
    }
    endDrag();
}

// Swaps the dragged tool with the slot's. If slot 2 holds tool 5 and tool 9 is dropped on it, the
// second setter stores 9, the slot cell is tagged 9 and the list cell that 9 came from now offers
// 5. Needs a drag in progress.
void KRToolBoxPopup::dropOnSlot(eng::Node* cell)
{
    const int dropped = dragPicture->getTag();
    // Read before the cell is retagged below; the list cell receives this id.
    const int old = cell->getTag();
    for (std::size_t slot = 0; slot < kSlots.size(); ++slot) {
        // Looks for the digit anywhere in the name, so kSlotCellName itself must not contain 1, 2
        // or 3, or the wrong slot would be stored.
        if (isNamed(cell, std::to_string(slot + 1).c_str())) {
            kSlots[slot].set(dropped);
            break;
        }
    }

    // A slot that held no known tool has neither picture nor count yet.
    auto* picture = cell->getChildByName<eng::Sprite>(kSlotPictureName);
    if (!picture) {
        picture = createSprite(GameUtils::getImageForToolBox(dropped), 0, HudLayout::fractionOf(cell, { 0.5f, 0.5f }), cell, 0);
        picture->setName(kSlotPictureName);
    }
    if (!cell->getChildByName(kCountName))
        addCount(cell, dropped);
    setCount(cell, dropped);
    picture->setTexture(dragPicture->getTexture());
    picture->setTag(dropped);
    // A picture created just above has no fitted scale yet.
    picture->setScale(pictureScale);

    if (pickedOptionPicture)
        if (eng::Node* option = pickedOptionPicture->getParent())
            showTool(option, pickedOptionPicture, old);
    cell->setTag(dropped);
    // Cleared before endDrag, which would otherwise show the list picture again even where
    // showTool has hidden it because the old tool has no image.
    pickedOptionPicture = nullptr;
    endDrag();
}

// Puts the list picture back and drops the floating one. Each pointer is tested, so a call with no
// drag under way changes nothing; clearing dragPicture is what allows the next drag.
void KRToolBoxPopup::endDrag()
{
    if (pickedOptionPicture)
        pickedOptionPicture->setVisible(true);
    pickedOptionPicture = nullptr;
    if (dragPicture)
        dragPicture->removeFromParent();
    dragPicture = nullptr;
}

// The callbacks hold this popup's address, so each listener is recorded with its node for onExit
// to detach.
void KRToolBoxPopup::addTouchListener(eng::Node* node)
{
    if (!node)
        return;
    eng::TouchListener* listener = eng::TouchListener::create();
    listener->onTouchBegan = [this](eng::Touch* touch) { return onTouchBegan(touch); };
    listener->onTouchMoved = [this](eng::Touch* touch) { onTouchMoved(touch); };
    listener->onTouchEnded = [this](eng::Touch* touch) { onTouchEnded(touch); };
    // A drag the system takes away ends like a drop outside the slots.
    listener->onTouchCancelled = [this](eng::Touch*) { endDrag(); };
    node->addTouchListener(listener);
    listeners.emplace_back(node, listener);
}

void KRToolBoxPopup::buttonCallback(eng::Ref* sender, eng::Widget::TouchEventType type)
{
    // Empty unless a button was released; an empty value equals neither tag, so such events leave
    // here.
    const std::optional<int> tag = releasedButtonTag(sender, type);
    if (tag != TAG_DONE && tag != TAG_CROSS)
        return;
    // All three slots are written back whatever was swapped, which undoes any number of drops in
    // one go.
    if (tag == TAG_CROSS)
        for (std::size_t slot = 0; slot < kSlots.size(); ++slot)
            kSlots[slot].set(savedSlots[slot]);
    // Without a delegate the popup closes itself. With one, closing is left to the delegate, and
    // nothing follows the call because it may remove this popup.
    if (!toolBoxDelegate) {
        removePopUp();
        return;
    }
    if (tag == TAG_DONE)
        toolBoxDelegate->doneButtonAction();
    else
        toolBoxDelegate->cancelButtonAction();
}

// A timed removal does not call the delegate and does not restore savedSlots, so swaps made until
// then stay stored.
void KRToolBoxPopup::scheduleAutomaticRemove(float delay)
{
    scheduleOnce([this](float) { removePopUp(); }, delay, kAutomaticRemoveKey);
}

void KRToolBoxPopup::removePopUp()
{
    removeFromParentAndCleanup(true);
}

void KRToolBoxPopup::onEnter()
{
    BaseLayer::onEnter();
    GameUtils::popUpAnimation(this);
}

// Listeners are attached in setUpUI and not in onEnter, so a popup that has left the scene would
// not take drags if it were added again.
void KRToolBoxPopup::onExit()
{
    // The timer's callback uses this popup, so it must not fire after the popup has left.
    unschedule(kAutomaticRemoveKey);
    // A drag held through the removal has had its cancel by now; a node that
    // outlives the panel must not call into it afterwards.
    for (auto& [node, listener] : listeners)
        node->removeTouchListener(listener.get());
    listeners.clear();
    BaseLayer::onExit();
}
