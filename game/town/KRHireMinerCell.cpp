/*
 * Builds one miner's card as a tree of sprites hanging from a sheet of paper, and animates it.
 * setUpUI has to run first: the other methods look up the paper, picture and button by name or tag
 * and do nothing if they are not there. The card's own tag holds the miner's board index, and a
 * release of Hire passes that index to the delegate. The delegate decides what follows and may
 * later call back to play the hired animation.
 */
#include "game/town/KRHireMinerCell.h"

#include "game/town/KRHireMinerCellDelegate.h"
#include "game/town/MinerAnimations.h"
#include "game/town/TownLayout.h"

#include "game/core/BaseLayer.h"
#include "game/core/MinerData.h"
#include "game/core/SharedArt.h"
#include "game/core/SoundManager.h"

#include "engine/scene/CallFunc.h"
#include "engine/scene/EaseBounceOut.h"
#include "engine/scene/MoveTo.h"
#include "engine/scene/Sequence.h"
#include "engine/ui/Animate.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

#include <cstdio>

namespace {

constexpr const char* kFont = SharedArt::kFont;
constexpr eng::Color3B kTextColour { 50, 50, 50 };
constexpr eng::Vec2 kMiddleLeft { 0, 0.5f };
constexpr eng::Vec2 kMiddleBottom { 0.5f, 0 };
constexpr int kTextSize = 60;
constexpr float kClickVolume = 10.0f;

// Of the paper's own size.
constexpr eng::Vec2 kMinerAt { 0.06f, 0.52f };
constexpr float kMinerHeight = 0.6f;
constexpr float kTextX = 0.5f;
constexpr const char* kUnderline = "T&CText_Underline.png";
constexpr float kUnderlineWidth = 0.4f;
// Both values are fractions of the paper's height, measured from the bottom. Each underline sits
// 0.045 below its text, and the rows are 0.145 apart, so a moved row needs both numbers changed.
struct TextRow {
    float nameY;
    float underlineY;
};
constexpr TextRow kNameRow { 0.7f, 0.655f };
constexpr TextRow kShiftRow { 0.555f, 0.51f };
constexpr TextRow kPriceRow { 0.41f, 0.365f };

constexpr const char* kHireImage = "Hire_Button.png";
constexpr eng::Vec2 kHireAt { 0.5f, 0.2f };
constexpr float kHireWidth = 0.3f;
// A hired miner's button keeps its one picture and is dimmed, as the caravan's bag the player has none of.
constexpr uint8_t kHiredOpacity = 150;
constexpr int kHireTitleSize = 50;
// Of the button's size, and its height.
constexpr eng::Vec2 kHireTitleAt { 0.5f, 0.52f };
constexpr float kHireTitleHeight = 0.85f;

constexpr eng::Color4B kStampColour { 255, 0, 0, 255 };
constexpr int kStampSize = 70;
constexpr int kStampOutline = 5;
// Of the miner picture's size: where the stamp starts, rises to and lands.
constexpr float kStampStartY = 0.5f;
constexpr float kStampTopY = 1.1f;
constexpr float kStampRise = 0.25f;
constexpr float kStampFall = 1.0f;

// The format must take exactly one int. Text beyond 127 characters is cut off, as snprintf keeps
// the last byte for the terminator.
std::string formatted(const char* format, int number)
{
    char text[128];
    std::snprintf(text, sizeof text, format, number);
    return text;
}

} // namespace

KRHireMinerCell* KRHireMinerCell::createCell()
{
    return create();
}

KRHireMinerCell* KRHireMinerCell::create()
{
    auto* cell = new KRHireMinerCell();
    return eng::autoreleaseIfInitialized(cell, cell->init());
}

bool KRHireMinerCell::init()
{
    return Layer::init();
}

std::string KRHireMinerCell::paperImage(int boardIndex)
{
    // The second modulo keeps a negative index in range, because the C++ remainder takes the sign
    // of the dividend: 7 gives page 2, and -1 gives -1 + 5 = 4.
    return formatted(kPaperFormat, (boardIndex % kPapers + kPapers) % kPapers);
}

// The record's boardIndex must already be set. With no record the card stays empty and untagged.
void KRHireMinerCell::setUpUI(const MinerData* miner, eng::Size cardSize, bool)
{
    if (!miner)
        return;
    setContentSize(cardSize);
    const std::string paperFile = paperImage(miner->boardIndex);
    BaseSprite* sheet = BaseLayer::createSprite(paperFile, TAG_PAPER, TownLayout::within(this, 0.5f, 0.5f), this, 0);
    sheet->setName(kPaperName);
    const eng::Size paperSize = sheet->getContentSize();

    BaseSprite* picture = BaseLayer::createSprite(miner->image, TAG_MINER,
                                                  TownLayout::within(sheet, kMinerAt.x, kMinerAt.y), sheet, 0);
    TownLayout::fitHeight(picture, kMinerHeight * paperSize.height, miner->image);
    // With this anchor the position marks the picture's left edge, so pictures of different widths
    // all start 6% in from the paper's left side.
    picture->setAnchorPoint(kMiddleLeft);
    picture->setName(kMinerName);

    addTexts(sheet, *miner);
    addHireButton(sheet);
    // The sheet is scaled only after everything is on it. The children are placed and sized in its
    // unscaled units and then scale with it.
    TownLayout::fitHeight(sheet, cardSize.height, paperFile);
    // The board finds the card by this tag, and buttonCallback reports it as the index.
    setTag(miner->boardIndex);
}

void KRHireMinerCell::addTexts(BaseSprite* sheet, const MinerData& miner)
{
    // The name has its own formatter because formatted() accepts only a number. The three labels
    // share one tag, so a lookup by tag cannot tell them apart.
    const std::pair<TextRow, std::string> rows[] {
        { kNameRow, MinerAnimations::named(kNameFormat, miner.name) },
        { kShiftRow, formatted(kShiftFormat, miner.hoursToUse) },
        { kPriceRow, formatted(kPriceFormat, miner.hirePrice) },
    };
    const float width = sheet->getContentSize().width;
    for (const auto& [row, text] : rows) {
        BaseLayer::createTTFLabelWithoutBoundry(text, TownLayout::within(sheet, kTextX, row.nameY), kMiddleLeft, sheet,
                                                kTextColour, kFont, kTextSize, TAG_TEXT);
        BaseSprite* underline = BaseLayer::createSprite(kUnderline, TAG_UNDERLINE,
                                                        TownLayout::within(sheet, kTextX, row.underlineY), sheet, 0);
        underline->setAnchorPoint(kMiddleLeft);
        TownLayout::fitWidth(underline, kUnderlineWidth * width, kUnderline);
    }
}

void KRHireMinerCell::addHireButton(BaseSprite* sheet)
{
    eng::Button* hire = BaseLayer::createButton(kHireImage, TAG_HIRE, TownLayout::within(sheet, kHireAt.x, kHireAt.y),
        sheet, [this](eng::Ref* sender, eng::Widget::TouchEventType type) { buttonCallback(sender, type); }, 1.0f);
    // The title label that every button of the card carries; the Hire button's is empty.
    eng::Label* title = eng::Label::createWithTTF("", kFont, kHireTitleSize);
    title->setTextColor(eng::Color4B::WHITE);
    title->setTag(TAG_TEXT);
    title->setPosition(TownLayout::within(hire, kHireTitleAt.x, kHireTitleAt.y));
    // The title is fitted to the button's unscaled height, so this precedes the fitWidth call that
    // scales the button and title together.
    TownLayout::fitHeight(title, kHireTitleHeight * hire->getContentSize().height, kFont);
    hire->addChild(title);
    TownLayout::fitWidth(hire, kHireWidth * sheet->getContentSize().width, kHireImage);
    // The button's left edge now falls at half the paper's width, in line with the texts above it.
    hire->setAnchorPoint(kMiddleLeft);
}

// Null until setUpUI has built the card; the lookups below pass that null on.
BaseSprite* KRHireMinerCell::paper() const
{
    return getChildByName<BaseSprite>(kPaperName);
}

BaseSprite* KRHireMinerCell::minerPicture() const
{
    BaseSprite* sheet = paper();
    return sheet ? sheet->getChildByName<BaseSprite>(kMinerName) : nullptr;
}

eng::Button* KRHireMinerCell::hireButton() const
{
    BaseSprite* sheet = paper();
    return sheet ? sheet->getChildByTag<eng::Button>(TAG_HIRE) : nullptr;
}

// Earlier actions are not stopped here, so this belongs before playHiredMinerAnimation, not after
// it.
void KRHireMinerCell::playMinerIdleAnimation(const MinerData* miner)
{
    BaseSprite* picture = minerPicture();
    if (!miner || !picture)
        return;
    picture->runAction(MinerAnimations::idle(miner->name));
}

// Serves both a miner already hired when the board is filled and a hire that has just gone
// through. Each call adds a new stamp.
void KRHireMinerCell::playHiredMinerAnimation(const MinerData* miner)
{
    BaseSprite* picture = minerPicture();
    if (!miner || !picture)
        return;
    if (eng::Button* hire = hireButton()) {
        hire->setEnabled(false);
        hire->setOpacity(kHiredOpacity);
    }
    // The idle loop has to end first, or both animations would drive the same picture.
    picture->stopAllActions();
    picture->runAction(MinerAnimations::hired(miner->name));
    dropStamp(picture);
}

// The stamp is a child of the picture, so it moves and scales with it, and its positions are in
// the picture's unscaled size. The bottom anchor makes y the stamp's lower edge.
void KRHireMinerCell::dropStamp(BaseSprite* picture)
{
    const eng::Size size = picture->getContentSize();
    eng::Label* stamp = eng::Label::createWithTTF(kHiredText, kFont, kStampSize);
    stamp->setTextColor(kStampColour);
    stamp->setTag(TAG_TEXT);
    stamp->setAnchorPoint(kMiddleBottom);
    stamp->setPosition(0.5f * size.width, kStampStartY * size.height);
    // The negative order draws the stamp behind the picture while it rises.
    picture->addChild(stamp, -1);
    stamp->enableOutline(eng::Color4B::BLACK, kStampOutline);
    // On a picture 200 high the stamp rises from 100 to 220 in a quarter of a second, moves in
    // front of the picture, then falls to 0 and bounces for a second. The switch comes at the top,
    // where the stamp's lower edge has cleared the picture. The captured pointer stays valid
    // because the stamp itself runs the sequence.
    stamp->runAction(eng::Sequence::create({
        eng::MoveTo::create(kStampRise, { 0.5f * size.width, kStampTopY * size.height }),
        eng::CallFunc::create([stamp] { stamp->setLocalZOrder(1); }),
        eng::EaseBounceOut::create(eng::MoveTo::create(kStampFall, { 0.5f * size.width, 0 })),
    }));
}

// The click sounds as the touch begins; only a release on Hire, with a delegate set, goes further.
void KRHireMinerCell::buttonCallback(eng::Ref* sender, eng::Widget::TouchEventType type)
{
    if (type == eng::Widget::TouchEventType::BEGAN)
        SoundManager::playSoundByTag(SOUND_BUTTON_CLICK, kClickVolume, false);
    auto* button = dynamic_cast<eng::Node*>(sender);
    if (type != eng::Widget::TouchEventType::ENDED || !button || button->getTag() != TAG_HIRE || !cellDelegate)
        return;
    // The button's parent is the paper, so the delegate receives the card's index together with
    // its sheet.
    cellDelegate->priceButtonCallback(getTag(), dynamic_cast<BaseSprite*>(button->getParent()));
}
