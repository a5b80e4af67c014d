/*
 * Lays out the credits as a column of captions and link cells on the shared information panel. The
 * rows come from one table whose tags also key the link table, so a cell's label and its touch
 * meet at the same setting. The creator's cell is the exception, as its label is taken from
 * another setting than its address.
 */
#include "game/screens/KRCredits.h"

#include "game/screens/InfoScreenFrame.h"

#include "game/core/GameUtils.h"

#include "engine/scene/Factory.h"
#include "engine/ui/Button.h"

namespace {

using Frame = InfoScreenFrame;

// One caption and the cell beneath it; the tag picks the cell's text and, when touched, its
// address.
struct Row {
    const char* caption;
    int tag;
};
constexpr Row kRows[] {
    { "Created by:", KRCredits::TAG_CREATOR },
    { "Music by:", KRCredits::TAG_MUSIC },
    { "Sound effects:", KRCredits::TAG_SOUND_EFFECTS },
    { "Wood Snap:", KRCredits::TAG_WOOD_SNAP },
    { "Bread Sound by:", KRCredits::TAG_BREAD_SOUND },
};
// Captions and cells alternate down the panel in steps of 0.08 of its height.
constexpr float kFirstY = 0.850276f;
constexpr float kStepY = 0.08f;
constexpr float kCaptionX = 0.1f;
constexpr float kCellX = 0.5f;
constexpr const char* kCellBackground = "Link_Base.png";

const Frame::CellStyle kCellStyle { false, 21, eng::Color3B::WHITE, { 0.03f, 0.5f }, 0.8f };

// The full stop is added only to a name that exists, so a build without one shows an empty cell
// and not a lone stop.
std::string labelOf(int tag)
{
    if (tag == KRCredits::TAG_CREATOR)
        return InfoLinks::text(InfoLinks::kCompanyName, "", ".");
    return InfoLinks::text(KRCredits::kLinks, tag);
}

} // namespace

KRCredits* KRCredits::createScreen()
{
    return create();
}

KRCredits* KRCredits::create()
{
    auto* screen = new KRCredits();
    return autoreleaseIfInitialized(screen, screen->init());
}

bool KRCredits::init()
{
    if (!BaseLayer::init())
        return false;
    setupUI();
    return true;
}

void KRCredits::onEnter()
{
    BaseLayer::onEnter();
    GameUtils::popUpAnimation(this);
}

void KRCredits::onExit()
{
    BaseLayer::onExit();
}

void KRCredits::setupUI()
{
    const auto callback = [this](eng::Ref* sender, eng::Widget::TouchEventType type) { buttonCallback(sender, type); };
    dimBehind(addTouchBlocker(TAG_BLOCKER, true));
    panel = Frame::createPanel(*this, TAG_PANEL, 0.475f);
    Frame::addHeading(panel, "Heading_Credits.png", Frame::Fit::WIDTH, 0.55f);

    // Counts places, not rows: each row uses two. The first caption sits at 0.850276 and its cell
    // at 0.770276, the next caption at 0.690276, and the tenth place, the last cell, at 0.130276.
    // A further row would need two more places below that.
    int step = 0;
    for (const Row& row : kRows) {
        createTTFLabel(row.caption, Frame::at(panel, kCaptionX, kFirstY - kStepY * step++), { 0, 0.5f }, panel,
                       Frame::kDarkBrown, Frame::kFont, 25, Frame::TAG_TEXT);
        createCollectionCell(labelOf(row.tag), row.tag, kCellBackground, panel)
            ->setPosition(Frame::at(panel, kCellX, kFirstY - kStepY * step++));
    }

    Frame::finish(*this, panel, callback, 0.9f);
}

eng::Button* KRCredits::createCollectionCell(const std::string& label, int tag, const std::string& background,
                                             eng::Node* parent)
{
    const auto callback = [this](eng::Ref* sender, eng::Widget::TouchEventType type) { buttonCallback(sender, type); };
    return Frame::createCell(label, tag, background, parent, parent->getContentSize().width, kCellStyle, callback);
}

void KRCredits::buttonCallback(eng::Ref* sender, eng::Widget::TouchEventType type)
{
    Frame::handleTouch(*this, sender, type, kLinks, true);
}
