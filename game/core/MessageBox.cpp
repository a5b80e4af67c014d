/*
 * Builds a toast as a small tree: the box sits under the caller's parent, with the icon and the
 * label as its children. showMessage removes the parent's earlier box, plays the alert sound,
 * places the icon, has addText set the text beside it and starts the shake. No pointer to the box
 * is kept here; the child name is the link by which hideMessage finds it again.
 */
#include "game/core/MessageBox.h"

#include "game/core/SoundManager.h"

#include "engine/scene/Repeat.h"
#include "engine/scene/RotateTo.h"
#include "engine/scene/Sequence.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

namespace {

constexpr float kSoundVolume = 10.0f;

constexpr const char* kBoxImage = "error.png";
constexpr const char* kIconImage = "error_icon.png";
constexpr int kIconZ = 1;
// Of the box's size.
constexpr eng::Vec2 kIconAt { 0.05f, 0.5f };
constexpr eng::Vec2 kMiddleLeft { 0, 0.5f };

constexpr const char* kFont = "arial.fnt";
constexpr int kTextZ = 2;
constexpr float kTextGap = 40;
// Of the box's size: where the text wraps and the most it may fill.
constexpr float kTextWidth = 0.75f;
constexpr float kTextMaxHeight = 0.95f;
constexpr float kTextSize = 60;
constexpr eng::Color3B kErrorTint { 255, 0, 0 };
constexpr eng::Color3B kSuccessTint { 0, 255, 0 };

// Three rounds of a small rock, 0.9 s in all, ending upright.
constexpr float kShakeStep = 0.1f;
constexpr float kShakeAngle = 3;
constexpr unsigned kShakeRounds = 3;

void addText(eng::Sprite* box, const eng::Sprite* icon, const std::string& text, bool isError)
{
    const eng::Size boxSize = box->getContentSize();
    eng::Label* label = eng::Label::createWithBMFont(kFont, text, eng::TextHAlignment::Left);
    // The icon is anchored at its left edge, so its x plus its width is its right edge. On a box
    // 900 wide with an icon 80 wide, the text starts at 45 + 80 + 40 = 165. The icon must
    // therefore be placed before this runs.
    label->setPosition(icon->getPositionX() + icon->getContentSize().width + kTextGap, boxSize.height / 2);
    label->setAnchorPoint(kMiddleLeft);
    label->setDimensions(kTextWidth * boxSize.width, 0);
    // Measured at the font's own size; the size set next scales the glyphs from there.
    const float height = label->getContentSize().height;
    // Only text taller than the whole box is shrunk, and then to 0.95 of the box's height. In a
    // box 140 high, text 280 high gets the scale 0.95 * 140 / 280 = 0.475, while text 138 high is
    // left alone.
    if (height > boxSize.height)
        label->setScale(kTextMaxHeight * boxSize.height / height);
    label->setBMFontSize(kTextSize);
    box->addChild(label, kTextZ);
    label->setColor(isError ? kErrorTint : kSuccessTint);
}

eng::Action* shake()
{
    eng::Action* round = eng::Sequence::create({ eng::RotateTo::create(kShakeStep, kShakeAngle),
        eng::RotateTo::create(kShakeStep, -kShakeAngle), eng::RotateTo::create(kShakeStep, 0) });
    return eng::Repeat::create(round, kShakeRounds);
}

} // namespace

eng::Sprite* MessageBox::showMessage(bool isError, float scale, eng::Vec2 position, const std::string& text,
                                     eng::Node* parent, float unused)
{
    (void)unused;
    if (!parent)
        return nullptr;
    // Clearing first keeps one toast per parent. hideMessage looks up a single child by name, so a
    // second box would outlive it.
    hideMessage(parent);
    SoundManager::playSoundByTag(SOUND_POP_ALERT, kSoundVolume, false);

    eng::Sprite* box = eng::Sprite::create(kBoxImage);
    box->setScale(scale);
    box->setPosition(position);
    box->setName(kName);
    parent->addChild(box, kZOrder);

    const eng::Size boxSize = box->getContentSize();
    eng::Sprite* icon = eng::Sprite::create(kIconImage);
    icon->setPosition(kIconAt.x * boxSize.width, kIconAt.y * boxSize.height);
    icon->setAnchorPoint(kMiddleLeft);
    box->addChild(icon, kIconZ);

    addText(box, icon, text, isError);
    box->runAction(shake());
    return box;
}

void MessageBox::hideMessage(eng::Node* parent)
{
    if (!parent)
        return;
    if (eng::Node* box = parent->getChildByName(kName))
        parent->removeChild(box, true);
}
