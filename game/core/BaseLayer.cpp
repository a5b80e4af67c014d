/*
 * Gives the game's layers their common ground: init() records the window's size and origin, and a
 * set of factories builds buttons, labels, sprites and captioned text fields, placed and tagged in
 * one call. Factories that take a parent add the new node to it; with a null parent the node stays
 * loose and the caller has to add it. A popup lays a touch blocker with addTouchBlocker(), darkens
 * what is behind with dimBehind() and turns touch events into button tags with
 * releasedButtonTag(). The popup flag is released when the layer leaves the scene and again when
 * it is destroyed.
 */
#include "game/core/BaseLayer.h"

#include "game/core/BackgroundSprite.h"
#include "game/core/LayoutScale.h"
#include "game/core/PopUpFlag.h"
#include "game/core/SoundManager.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/Sprite.h"

namespace {

constexpr uint8_t kOpaque = 255;
constexpr int kOutlineWidth = 3;

// The captioned text field.
constexpr const char* kEditBoxFont = "arial.fnt";
constexpr float kEditBoxFontSize = 28;
constexpr const char* kEditBoxPlaceholder = " ";
constexpr int kEditBoxMaxLength = 60;
// Of the frame's size: the caption's bottom-left corner and the box's width.
constexpr eng::Vec2 kCaptionAt { 0.025f, 1.05f };
constexpr float kEditBoxWidth = 0.9f;

// The popups' backdrop and buttons.
constexpr const char* kBlockerImage = "PlainBg.jpg";
// An alpha of 170 out of 255 is two thirds black, so what lies behind stays faintly visible.
constexpr eng::Color4B kDim { 0, 0, 0, 170 };
constexpr float kDimScale = 3.0f;
// Below zero, so the dim lies under content added to the blocker at depth 0.
constexpr int kDimZ = -1;
constexpr float kClickVolume = 10.0f;

void addTo(eng::Node* parent, eng::Node* child)
{
    if (parent)
        parent->addChild(child);
}

// The shared body of the two TTF label factories, which differ only in the outline that
// createTTFLabel() puts on the result.
eng::Label* ttfLabel(const std::string& text, eng::Vec2 position, eng::Vec2 anchor, eng::Node* parent,
                     eng::Color3B colour, const std::string& fontFile, int fontSize, int tag)
{
    eng::Label* label = eng::Label::createWithTTF(text, fontFile, static_cast<float>(fontSize), {},
                                                  eng::TextHAlignment::Left, eng::TextVAlignment::Top);
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    label->setTextColor(eng::Color4B(colour, kOpaque));
    label->setTag(tag);
    addTo(parent, label);
    return label;
}

} // namespace

BaseLayer* BaseLayer::create()
{
    auto* layer = new BaseLayer();
    return eng::autoreleaseIfInitialized(layer, layer->init());
}

// Covers a layer that is destroyed without ever having been on a running scene, where onExit()
// does not run. For other layers this is a second release, so PopUpFlag::release() has to accept a
// layer that has already let go.
BaseLayer::~BaseLayer() { PopUpFlag::release(*this); }

void BaseLayer::onExit()
{
    PopUpFlag::release(*this);
    Layer::onExit();
}

bool BaseLayer::init()
{
    if (!Layer::init())
        return false;
    // Read once, here: setBackgroundSprite() and addTouchBlocker() lay out by winSize, so a
    // subclass must run this init() before it calls them, and a later change of window size is not
    // followed.
    const eng::Director& director = eng::Director::getInstance();
    winSize = director.getWinSize();
    visibleOrigin = director.getVisibleOrigin();
    return true;
}

void BaseLayer::menuCallBack(eng::Ref* sender)
{
    (void)sender;
    eng::log("Base Layer Called");
}

void BaseLayer::setBackgroundSprite(const std::string& image)
{
    BackgroundSprite::addTo(this, image, winSize);
}

eng::Button* BaseLayer::createButton(const std::string& image, eng::Vec2 position, int tag)
{
    eng::Button* button = eng::Button::create(image);
    button->setPosition(position);
    button->setTag(tag);
    return button;
}

// Takes the tag before the position, the reverse of the three-argument overload it builds on. That
// overload neither adds the button to a parent nor gives it a listener.
eng::Button* BaseLayer::createButton(const std::string& image, int tag, eng::Vec2 position, eng::Node* parent,
                                     TouchCallback callback, float scale)
{
    eng::Button* button = createButton(image, position, tag);
    button->setScale(scale);
    addTo(parent, button);
    button->addTouchEventListener(std::move(callback));
    return button;
}

eng::Button* BaseLayer::createButtonWithText(const std::string& title, int tag, eng::Vec2 position,
                                             eng::Node* parent, TouchCallback callback, float fontSize)
{
    eng::Button* button = eng::Button::create();
    button->setTitleText(title);
    button->setTitleFontSize(fontSize);
    button->setPosition(position);
    button->setTag(tag);
    // The button keeps its title's size as its hit area: a fixed 500 x 500 would
    // make two text links laid out close together take each other's touches.
    addTo(parent, button);
    button->addTouchEventListener(std::move(callback));
    return button;
}

BaseSprite* BaseLayer::createSprite(const std::string& image, int tag, eng::Vec2 position, eng::Node* parent,
                                    int zOrder)
{
    BaseSprite* sprite = BaseSprite::createWithFileName(image);
    sprite->setPosition(position);
    sprite->setTag(tag);
    // zOrder counts only together with a parent. Without one it is dropped, and the caller has to
    // pass the depth again in its own addChild().
    if (parent)
        parent->addChild(sprite, zOrder);
    return sprite;
}

eng::Label* BaseLayer::createTTFLabel(const std::string& text, eng::Vec2 position, eng::Vec2 anchor,
                                      eng::Node* parent, eng::Color3B colour, const std::string& fontFile,
                                      int fontSize, int tag)
{
    eng::Label* label = ttfLabel(text, position, anchor, parent, colour, fontFile, fontSize, tag);
    label->enableOutline(eng::Color4B::WHITE, kOutlineWidth);
    return label;
}

eng::Label* BaseLayer::createTTFLabelWithoutBoundry(const std::string& text, eng::Vec2 position, eng::Vec2 anchor,
                                                    eng::Node* parent, eng::Color3B colour,
                                                    const std::string& fontFile, int fontSize, int tag)
{
    return ttfLabel(text, position, anchor, parent, colour, fontFile, fontSize, tag);
}

// Unlike the TTF factories this one takes no parent, so adding the label is always left to the
// caller.
eng::Label* BaseLayer::createBMFLabel(const std::string& text, eng::Vec2 position, eng::Vec2 anchor,
                                      eng::Color3B colour, const std::string& fontFile, int fontSize, int tag)
{
    // Sized before the text is set, so that the text is laid out once, in the font it is shown in.
    eng::Label* label = eng::Label::createWithBMFont(fontFile, std::string(), eng::TextHAlignment::Left);
    label->setPosition(position);
    label->setAnchorPoint(anchor);
    label->setTag(tag);
    label->setBMFontSize(static_cast<float>(fontSize));
    label->setString(text);
    label->setColor(colour);
    return label;
}

// Builds a small tree and returns its root: the frame sprite, with the caption and the edit box as
// children. Moving, scaling or removing the frame therefore takes the whole field along, and the
// typed text is read from the box inside it, not from the returned sprite.
eng::Sprite* BaseLayer::createEditBox(const std::string& image, eng::Vec2 position, eng::Vec2 offset,
                                      const std::string& caption, int tag, eng::Node* parent,
                                      eng::EditBox::InputFlag inputFlag, eng::EditBox::InputMode inputMode,
                                      float scale)
{
    eng::Sprite* frame = eng::Sprite::create(image);
    // The offset is subtracted: position (480, 320) with offset (0, 40) puts the frame at (480,
    // 280).
    frame->setPosition(position - offset);
    frame->setTag(tag);
    frame->setScale(scale);
    frame->setAnchorPoint({ 0.5f, 0.5f });
    addTo(parent, frame);
    // The unscaled size is the right measure for the children, as they live in the frame's own
    // coordinates and get its scale from there. Multiplying by `scale` here would apply it twice.
    const eng::Size size = frame->getContentSize();

    eng::Label* label = eng::Label::createWithBMFont(kEditBoxFont, caption, eng::TextHAlignment::Left);
    label->setAnchorPoint({ 0, 0 });
    label->setScale(1.0f);
    // For a frame of 400 x 60 the caption's corner is at (10, 63), just above the top edge, and
    // the box below is 360 wide.
    label->setPosition(kCaptionAt.x * size.width, kCaptionAt.y * size.height);
    frame->addChild(label);

    // The frame sprite is what shows; the box's own background only gives it its slices.
    eng::Scale9Sprite* background = eng::Scale9Sprite::create(image);
    background->setVisible(false);
    eng::EditBox* box = eng::EditBox::create({ kEditBoxWidth * size.width, size.height }, background);
    box->setPosition(size.width / 2, size.height / 2);
    box->setFont(kEditBoxFont, kEditBoxFontSize);
    box->setFontColor(eng::Color3B::WHITE);
    box->setPlaceHolder(kEditBoxPlaceholder);
    box->setMaxLength(kEditBoxMaxLength);
    box->setInputFlag(inputFlag);
    box->setInputMode(inputMode);
    box->setReturnType(eng::EditBox::KeyboardReturnType::DEFAULT);
    // The name is the image file, so fields drawn with the same image share it; the tag is what
    // tells them apart.
    box->setName(image);
    // The same tag as the frame's. A search from above meets the frame first, while a search among
    // the frame's children finds the box.
    box->setTag(tag);
    frame->addChild(box);
    return frame;
}

// The additional node only selects this overload and is otherwise ignored; the frame still goes
// under `parent`.
eng::Sprite* BaseLayer::createEditBox(const std::string& image, eng::Vec2 position, eng::Vec2 offset,
                                      const std::string& caption, int tag, eng::Node* parent,
                                      eng::EditBox::InputFlag inputFlag, eng::EditBox::InputMode inputMode,
                                      eng::Node* unused, float scale)
{
    (void)unused;
    return createEditBox(image, position, offset, caption, tag, parent, inputFlag, inputMode, scale);
}

eng::Button* BaseLayer::addTouchBlocker(int tag, bool fitWindowWidth)
{
    eng::Button* blocker = createButton(kBlockerImage, { winSize.width / 2, winSize.height / 2 }, tag);
    // Transparent and not hidden, because a hidden widget would take no touches and let them
    // through to the screen behind.
    blocker->setOpacity(0);
    if (fitWindowWidth)
        blocker->setScale(LayoutScale::fit(winSize.width, blocker->getContentSize().width, kBlockerImage));
    // Added at the default depth, so siblings that should stay touchable have to come later or at
    // a higher depth.
    addChild(blocker);
    return blocker;
}

void BaseLayer::dimBehind(eng::Node* blocker)
{
    const eng::Size size = blocker->getContentSize();
    // A layer places itself by its corner yet scales about its centre.
    eng::LayerColor* dim = eng::LayerColor::create(kDim, size.width, size.height);
    dim->setPosition(0, 0);
    // Scaling about the centre makes the dim reach one blocker's size past each edge. For a
    // blocker of 960 x 640 it covers x from -960 to 1920 and y from -640 to 1280, in the blocker's
    // coordinates.
    dim->setScale(kDimScale);
    blocker->addChild(dim, kDimZ);
}

// Meant to be called for each event of a button's touch listener, since the press plays the click
// and only the release yields a tag. A touch that ends as cancelled has clicked but returns
// nothing.
std::optional<int> BaseLayer::releasedButtonTag(eng::Ref* sender, eng::Widget::TouchEventType type)
{
    if (type == eng::Widget::TouchEventType::BEGAN)
        SoundManager::playSoundByTag(SOUND_BUTTON_CLICK, kClickVolume, false);
    auto* button = dynamic_cast<eng::Node*>(sender);
    if (type != eng::Widget::TouchEventType::ENDED || !button)
        return std::nullopt;
    // A tag may be 0, so callers have to test whether the optional holds a value and not whether
    // the number is zero.
    return button->getTag();
}
