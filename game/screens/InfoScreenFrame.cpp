/*
 * Builds the common parts of an information screen in the panel's own unscaled units and scales
 * the panel as a whole at the end. A screen calls createPanel first, hangs the heading, scroll
 * view, cells and pictures on the panel, and calls finish last, which attaches it to the screen.
 * Touches on the close button and the links come back through the screen's callback into
 * handleTouch, which tells them apart by tag alone.
 */
#include "game/screens/InfoScreenFrame.h"

#include "game/core/LayoutScale.h"
#include "game/core/PopUpFlag.h"

#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"

namespace {

constexpr float kScrollViewHeight = 0.8f;
constexpr eng::Vec2 kClosePosition { 0.9313f, 0.95f };
constexpr float kCloseWidth = 0.1167f;
// A cell label wraps at this share of its cell's width.
constexpr float kCellLabelWidth = 0.94f;
constexpr eng::Vec2 kIconAnchor { 0.6f, 0.5f };
constexpr float kIconHeight = 1.1f;

} // namespace

eng::Vec2 InfoScreenFrame::at(const eng::Node* node, float x, float y)
{
    const eng::Size size = node->getContentSize();
    return { x * size.width, y * size.height };
}

// Measures the content size, not the size on screen, so a scale already set on the node is
// replaced and not multiplied. Scales of the node's ancestors still apply on top.
void InfoScreenFrame::fitWidth(eng::Node* node, float width, const std::string& asset)
{
    node->setScale(LayoutScale::fit(width, node->getContentSize().width, asset));
}

void InfoScreenFrame::fitHeight(eng::Node* node, float height, const std::string& asset)
{
    node->setScale(LayoutScale::fit(height, node->getContentSize().height, asset));
}

BaseSprite* InfoScreenFrame::createPanel(const BaseLayer& screen, int tag, float yShare)
{
    const eng::Vec2 position { 0.5f * screen.winSize.width, yShare * screen.winSize.height };
    return BaseLayer::createSprite(kPanelImage, tag, position, nullptr, 0);
}

BaseSprite* InfoScreenFrame::addHeading(BaseSprite* panel, const char* image, Fit fit, float share, float y)
{
    BaseSprite* heading = BaseLayer::createSprite(image, TAG_HEADING, at(panel, 0.5f, y), panel, 0);
    const eng::Size panelSize = panel->getContentSize();
    if (fit == Fit::WIDTH)
        fitWidth(heading, share * panelSize.width, image);
    else
        fitHeight(heading, share * panelSize.height, image);
    return heading;
}

eng::ScrollView* InfoScreenFrame::addScrollView(BaseSprite* panel, float bottomShare, float innerHeightShare)
{
    const eng::Size panelSize = panel->getContentSize();
    eng::ScrollView* view = eng::ScrollView::create();
    view->setPosition(at(panel, 0, bottomShare));
    view->setContentSize({ panelSize.width, kScrollViewHeight * panelSize.height });
    // Its buttons take the touches; a drag that starts on one still scrolls.
    view->setSwallowTouches(false);
    view->setDirection(eng::ScrollView::Direction::VERTICAL);
    view->setInnerContainerSize({ panelSize.width, innerHeightShare * panelSize.height });
    view->setBounceEnabled(true);
    // The top depends on both sizes, so this comes after they are set.
    view->jumpToTop();
    panel->addChild(view);
    return view;
}

// Comes after the content is in place. Everything on the panel was sized against its unscaled
// content size, so this one scale keeps all proportions: with a share of 0.9 and a window 1000
// high the panel ends up 900 high, whatever the size of its art.
void InfoScreenFrame::finish(BaseLayer& screen, BaseSprite* panel, const BaseLayer::TouchCallback& callback,
                             float heightShare)
{
    eng::Button* close = BaseLayer::createButton(kCloseImage, TAG_CLOSE, at(panel, kClosePosition.x, kClosePosition.y),
                                                 panel, callback, 1.0f);
    fitWidth(close, kCloseWidth * panel->getContentSize().width, kCloseImage);
    fitHeight(panel, heightShare * screen.winSize.height, kPanelImage);
    screen.addChild(panel);
}

void InfoScreenFrame::handleTouch(BaseLayer& screen, eng::Ref* sender, eng::Widget::TouchEventType type,
                                  std::span<const InfoLinks::Link> links, bool clearsPopUpFlag)
{
    if (clearsPopUpFlag)
        PopUpFlag::lower();
    const std::optional<int> tag = BaseLayer::releasedButtonTag(sender, type);
    if (!tag)
        return;
    // Close is handled before the table is searched, so a link entry with this tag would never
    // open. Removal may destroy the screen, hence the immediate return with no further use of it.
    if (*tag == TAG_CLOSE) {
        eng::Director::getInstance().resume();
        screen.removeFromParentAndCleanup(true);
        return;
    }
    // The result is dropped on purpose: a button whose tag is not in the table, or whose address
    // is missing, simply does nothing.
    InfoLinks::open(links, *tag);
}

// Icon and label are laid out in the cell's unscaled units, and the cell is scaled afterwards, so
// both shrink or grow with it. The cell is left at its default position for the caller to place.
eng::Button* InfoScreenFrame::createCell(const std::string& label, int tag, const std::string& background,
                                         eng::Node* parent, float parentWidth, const CellStyle& style,
                                         const BaseLayer::TouchCallback& callback, const std::string& icon)
{
    eng::Button* cell = eng::Button::create(background);
    cell->setTag(tag);
    cell->addTouchEventListener(callback);
    parent->addChild(cell);

    const eng::Size cellSize = cell->getContentSize();
    if (!icon.empty()) {
        BaseSprite* picture = BaseLayer::createSprite(icon, TAG_HEADING, at(cell, 1, 0.5f), cell, 0);
        // The sprite stands on the cell's right edge, so an anchor of 0.6 leaves 60% of the icon
        // inside and 40% outside: 30 and 20 units for an icon 50 wide.
        picture->setAnchorPoint(kIconAnchor);
        fitHeight(picture, kIconHeight * cellSize.height, icon);
    }
    const eng::Vec2 labelAt = at(cell, style.labelShare.x, style.labelShare.y);
    const eng::Vec2 middleLeft { 0, 0.5f };
    eng::Label* text = style.outlined
        ? BaseLayer::createTTFLabel(label, labelAt, middleLeft, cell, style.colour, kFont, style.fontSize,
                                    TAG_CELL_LABEL)
        : BaseLayer::createTTFLabelWithoutBoundry(label, labelAt, middleLeft, cell, style.colour, kFont,
                                                  style.fontSize, TAG_CELL_LABEL);
    text->setDimensions(kCellLabelWidth * cellSize.width, 0);
    // The width is passed in separately from the parent, so the share can refer to something other
    // than the parent's content width.
    fitWidth(cell, style.widthShare * parentWidth, background);
    return cell;
}

// Only the size of the area counts: the points worked out from it are used as coordinates in the
// parent, so the two should share an origin.
void InfoScreenFrame::addTitles(eng::Node* parent, const eng::Node* area, std::span<const Text> titles, int fontSize)
{
    for (const Text& title : titles)
        BaseLayer::createTTFLabel(title.text, at(area, title.x, title.y), { 0, 0.5f }, parent, kDarkBrown, kFont,
                                  fontSize, TAG_TEXT);
}

void InfoScreenFrame::addPictures(eng::Node* parent, const eng::Node* area, std::span<const Picture> pictures,
                                  float width, const BaseLayer::TouchCallback& callback)
{
    for (const Picture& picture : pictures) {
        eng::Button* button = BaseLayer::createButton(picture.image, picture.tag, at(area, picture.x, picture.y),
                                                      parent, callback, 1.0f);
        // The width is absolute and the same for all pictures of the call; their heights follow
        // from their art.
        fitWidth(button, width, picture.image);
    }
}
