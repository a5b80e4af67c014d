/*
 * Fills a scrolling page with reward rules, a table of ten shares and a footnote, built from
 * constant tables. Positions are shares of the inner container, which is much taller than the
 * visible view, and y falls from near 1 at the top towards 0 at the foot. setupUI() puts the
 * texts, rows and footnote into the view one after another, and the footnote hangs from the last
 * row's position. The panel, the logo and the handling of touches are left to InfoScreenFrame.
 */
#include "game/screens/KRRewardInfo.h"

#include "game/screens/InfoScreenFrame.h"

#include "game/core/GameUtils.h"

#include "engine/scene/Factory.h"
#include "engine/ui/Button.h"
#include "engine/ui/DrawNode.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"

#include <array>

namespace {

using Frame = InfoScreenFrame;

// x, y and width are shares of the inner container, while fontSize is not scaled with them.
struct Text {
    const char* text;
    bool outlined;
    int fontSize;
    float x;
    float y;
    eng::Vec2 anchor;
    float width;
    eng::TextHAlignment alignment;
};
constexpr eng::Vec2 kMiddle { 0.5f, 0.5f };
constexpr eng::Vec2 kMiddleLeft { 0, 0.5f };
constexpr float kLeft = 0.1f;
constexpr auto kCentred = eng::TextHAlignment::Center;
constexpr auto kLeftAligned = eng::TextHAlignment::Left;

// Anchored at mid-height, a text grows both up and down from its y as it wraps, so the distance to
// its neighbours must leave room for half of each one's lines.
const Text kTexts[] {
    { "Monthly Leaderboard Reward", true, 30, 0.5f, 0.98f, kMiddle, 0.9f, kCentred },
    { "Each month the top 10 players earn some Bitcoin for their mining efforts!", false, 26, kLeft, 0.94f,
      kMiddleLeft, 0.8f, kLeftAligned },
    { "How to Receive a Bitcoin Reward", true, 30, 0.5f, 0.9f, kMiddle, 0.8f, kCentred },
    { "1. At midnight (UTC) on the last day of each month the total blocks a player mined is recorded. Within 24 "
      "hours of the month close our Support Team will contact winners via email.",
      false, 26, kLeft, 0.84f, kMiddleLeft, 0.8f, kLeftAligned },
    { "2. The Support team will notify the winner how many satoshi\u2019s the player has won and instructions how to "
      "claim their reward using an external Bitcoin Lightning Wallet.",
      false, 26, kLeft, 0.76f, kMiddleLeft, 0.8f, kLeftAligned },
    { "3. The Korvel Miner Team will never ask for a player to send funds.", false, 26, kLeft, 0.70f, kMiddleLeft,
      0.8f, kLeftAligned },
    { "4. Rewards must be claimed within 48 hours after the initial reward email is sent. If a reward is not claimed "
      "the reward will be cycled into the following month\u2019s reward allocation.",
      false, 26, kLeft, 0.64f, kMiddleLeft, 0.8f, kLeftAligned },
    { "Monthly Leaderboard Reward: (% of Total Monthly Reward)", true, 30, 0.5f, 0.56f, kMiddle, 0.8f, kCentred },
};

struct Share {
    const char* rank;
    const char* share;
};
// Shown as written: "15%" and "10%" without a decimal, "5.0%" with one.
constexpr std::array<Share, 10> kShares { {
    { "1st", "21.7%" },
    { "2nd", "16.7%" },
    { "3rd", "15%" },
    { "4th", "11.7%" },
    { "5th", "10%" },
    { "6th", "8.3%" },
    { "7th", "6.7%" },
    { "8th", "5.0%" },
    { "9th", "3.3%" },
    { "10th", "1.6%" },
} };
// The rows touch: each is this share of the inner height, from 0.52 down.
constexpr float kFirstRowTop = 0.52f;
// Ten rows of 0.04 take 0.4, so the table runs from 0.52 down to 0.12. The last row's top is 0.16,
// which puts the footnote at 0.06; another row would push both down by 0.04.
constexpr float kRowHeight = 0.04f;
constexpr float kRowWidth = 0.8f;
// The footnote sits this far below the last row's top.
constexpr float kFootnoteGap = 0.1f;

constexpr float kScrollViewHeight = 0.65f;
// In panel heights: 3.0 against a view of 0.65 makes about 4.6 views of content, and one step of
// 0.04 in the inner container is 0.12 of the panel.
constexpr float kInnerHeight = 3.0f;
constexpr float kScrollViewBottom = 0.07f;
constexpr float kPanelHeight = 0.95f;

constexpr float kTableLineWidth = 2;
constexpr float kBoxOutlineWidth = 1;
// Opaque and almost black.
constexpr eng::Color4F kTableInk { 1 / 255.0f, 1 / 255.0f, 1 / 255.0f, 1 };
// The fill of a row's box, so that just its outline is drawn and the labels, added before the
// lines, stay readable.
constexpr eng::Color4F kTransparent { 0, 0, 0, 0 };

eng::Label* addText(eng::Node* parent, const std::string& text, bool outlined, const char* font, int fontSize,
                    eng::Vec2 position, eng::Vec2 anchor)
{
    return outlined ? BaseLayer::createTTFLabel(text, position, anchor, parent, Frame::kDarkBrown, font, fontSize,
                                                Frame::TAG_CELL_LABEL)
                    : BaseLayer::createTTFLabelWithoutBoundry(text, position, anchor, parent, Frame::kDarkBrown, font,
                                                              fontSize, Frame::TAG_CELL_LABEL);
}

eng::ScrollView* addScrollView(BaseSprite* panel)
{
    const eng::Size panelSize = panel->getContentSize();
    eng::ScrollView* view = eng::ScrollView::create();
    view->setAnchorPoint({ 0.5f, 0 });
    view->setPosition(Frame::at(panel, 0.5f, kScrollViewBottom));
    view->setContentSize({ panelSize.width, kScrollViewHeight * panelSize.height });
    view->setSwallowTouches(false);
    view->setDirection(eng::ScrollView::Direction::VERTICAL);
    view->setInnerContainerSize({ panelSize.width, kInnerHeight * panelSize.height });
    view->setBounceEnabled(true);
    // Follows the two size calls, since the top position depends on both sizes.
    view->jumpToTop();
    panel->addChild(view);
    return view;
}

} // namespace

KRRewardInfo* KRRewardInfo::createScreen()
{
    return create();
}

KRRewardInfo* KRRewardInfo::create()
{
    auto* screen = new KRRewardInfo();
    return autoreleaseIfInitialized(screen, screen->init());
}

bool KRRewardInfo::init()
{
    if (!BaseLayer::init())
        return false;
    setupUI();
    return true;
}

void KRRewardInfo::onEnter()
{
    BaseLayer::onEnter();
    GameUtils::popUpAnimation(this);
}

void KRRewardInfo::onExit()
{
    BaseLayer::onExit();
}

void KRRewardInfo::setupUI()
{
    const auto callback = [this](eng::Ref* sender, eng::Widget::TouchEventType type) { buttonCallback(sender, type); };
    dimBehind(addTouchBlocker(TAG_BLOCKER, true));
    panel = Frame::createPanel(*this, eng::Node::INVALID_TAG, 0.5f);
    Frame::addHeading(panel, "logo.png", Frame::Fit::HEIGHT, 0.19f, 0.84f);
    eng::ScrollView* view = addScrollView(panel);
    // Positions are measured in the inner container though the nodes are added through the view,
    // because the container is what scrolls.
    const eng::Node* inner = view->getInnerContainer();
    const float innerWidth = inner->getContentSize().width;

    for (const Text& text : kTexts) {
        eng::Label* label = addText(view, text.text, text.outlined, Frame::kFont, text.fontSize,
                                    Frame::at(inner, text.x, text.y), text.anchor);
        // A height of 0 leaves the label free to grow with its wrapped lines.
        label->setDimensions(text.width * innerWidth, 0);
        label->setHorizontalAlignment(text.alignment);
    }

    const eng::Size rowSize { kRowWidth * innerWidth, kRowHeight * inner->getContentSize().height };
    // Declared outside the loop because the footnote needs the last row's top.
    float top = kFirstRowTop;
    for (std::size_t row = 0; row < kShares.size(); ++row) {
        // Worked out from the row number, not by repeated subtraction, so rounding errors do not
        // add up: row 3 gets 0.52 - 0.12 = 0.4.
        top = kFirstRowTop - kRowHeight * static_cast<float>(row);
        createTable(view, Frame::at(inner, kLeft, top), rowSize, kShares[row].rank, kShares[row].share);
    }

    const std::string footnote = InfoLinks::text(
        InfoLinks::kCompanyName, "* Apple is not a sponsor of any rewards or sweepstakes offered by ", ". *");
    eng::Label* note = addText(view, footnote, false, "arial.ttf", 26, Frame::at(inner, kLeft, top - kFootnoteGap),
                               kMiddleLeft);
    note->setDimensions(kRowWidth * innerWidth, 0);
    note->setHorizontalAlignment(kLeftAligned);

    Frame::finish(*this, panel, callback, kPanelHeight);
}

void KRRewardInfo::createTable(eng::ScrollView* view, eng::Vec2 corner, eng::Size size, const std::string& rank,
                               const std::string& share)
{
    eng::DrawNode* lines = eng::DrawNode::create(kTableLineWidth);
    // corner is the row's top left and y grows upward: a corner at y 520 with a height of 40 gives
    // a middle of 500 and a bottom of 480, where the next row's corner lies.
    const float middle = corner.y - 0.5f * size.height;
    // A quarter and three quarters are the centres of the two halves: from x 100 with a width of
    // 800, the rank stands at 300, the share at 700 and the divider at 500.
    addText(view, rank, false, Frame::kFont, 26, { corner.x + 0.25f * size.width, middle }, kMiddle);
    addText(view, share, false, Frame::kFont, 26, { corner.x + 0.75f * size.width, middle }, kMiddle);

    const float divider = corner.x + 0.5f * size.width;
    lines->drawLine({ divider, corner.y }, { divider, corner.y - size.height }, kTableInk);
    const eng::Vec2 box[] {
        corner,
        { corner.x + size.width, corner.y },
        { corner.x + size.width, corner.y - size.height },
        { corner.x, corner.y - size.height },
    };
    lines->drawPolygon(box, std::size(box), kTransparent, kBoxOutlineWidth, kTableInk);
    view->addChild(lines);
}

void KRRewardInfo::buttonCallback(eng::Ref* sender, eng::Widget::TouchEventType type)
{
    // This screen builds no buttons of its own, so the frame's handler decides what a touch does.
    Frame::handleTouch(*this, sender, type, {}, false);
}
