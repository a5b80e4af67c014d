#pragma once

#include "game/core/BaseSprite.h"

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Widget.h"
#include "engine/ui/EditBox.h"

#include <optional>
#include <string>

namespace eng {
class Button;
class Label;
class Sprite;
} // namespace eng

// Widget tags that popup screens share.
// The invisible full-window touch blocker behind a popup's panel.
constexpr int TAG_BLOCKER = 6000;
// A popup screen's main panel; screens opened over the pause screen hide and show it by this tag.
constexpr int TAG_PANEL = 9000007;
// The common close button.
constexpr int TAG_CLOSE = 13000;

// The base of every screen and popup layer, and the one set of widget factories
// that fixes how buttons, sprites, labels and edit boxes are made everywhere.
// The factories are static, so the overlays that have no layer of their own use
// them too. "Added" means added to the given parent (a null parent leaves the
// widget unparented).
class BaseLayer : public eng::Layer {
public:
    using TouchCallback = eng::Widget::TouchEventCallback;

    static BaseLayer* create();
    ~BaseLayer() override;
    bool init() override;
    // A popup the flag was raised for takes it down as it leaves (PopUpFlag).
    void onExit() override;
    virtual void menuCallBack(eng::Ref* sender);

    // Centred on the window at local z -1000, fully opaque.
    void setBackgroundSprite(const std::string& image);

    // The image as the only texture, at the position, with the tag; not added, no callback.
    static eng::Button* createButton(const std::string& image, eng::Vec2 position, int tag);
    // The same, uniformly scaled, added to the parent, the callback as its touch listener.
    static eng::Button* createButton(const std::string& image, int tag, eng::Vec2 position, eng::Node* parent,
                                     TouchCallback callback, float scale);
    // A button of the title alone at the font size.
    static eng::Button* createButtonWithText(const std::string& title, int tag, eng::Vec2 position,
                                             eng::Node* parent, TouchCallback callback, float fontSize);
    static BaseSprite* createSprite(const std::string& image, int tag, eng::Vec2 position, eng::Node* parent,
                                    int zOrder);
    // Unwrapped, left and top aligned, opaque text colour, a white outline of width 3.
    static eng::Label* createTTFLabel(const std::string& text, eng::Vec2 position, eng::Vec2 anchor,
                                      eng::Node* parent, eng::Color3B colour, const std::string& fontFile,
                                      int fontSize, int tag);
    // The same without the outline.
    static eng::Label* createTTFLabelWithoutBoundry(const std::string& text, eng::Vec2 position, eng::Vec2 anchor,
                                                    eng::Node* parent, eng::Color3B colour,
                                                    const std::string& fontFile, int fontSize, int tag);
    // Left aligned, no line-width limit, the colour as the node's tint; not added.
    static eng::Label* createBMFLabel(const std::string& text, eng::Vec2 position, eng::Vec2 anchor,
                                      eng::Color3B colour, const std::string& fontFile, int fontSize, int tag);

    // A captioned text field. Returns the frame sprite; its children are the
    // caption and the edit box, which callers find by the frame's tag or by the
    // image name.
    static eng::Sprite* createEditBox(const std::string& image, eng::Vec2 position, eng::Vec2 offset,
                                      const std::string& caption, int tag, eng::Node* parent,
                                      eng::EditBox::InputFlag inputFlag, eng::EditBox::InputMode inputMode,
                                      float scale);
    // The same; the node before the scale is not used.
    static eng::Sprite* createEditBox(const std::string& image, eng::Vec2 position, eng::Vec2 offset,
                                      const std::string& caption, int tag, eng::Node* parent,
                                      eng::EditBox::InputFlag inputFlag, eng::EditBox::InputMode inputMode,
                                      eng::Node* unused, float scale);

    // The click sound when a touch on a popup button begins; the button's tag when the touch ends there.
    static std::optional<int> releasedButtonTag(eng::Ref* sender, eng::Widget::TouchEventType type);

    // Taken at initialisation: a layer keeps them when the window changes later.
    eng::Size winSize;
    eng::Vec2 visibleOrigin;

protected:
    BaseLayer() = default;

    // What every popup screen shares.
    // The invisible touch blocker: "PlainBg.jpg" centred on the window, opacity 0, added to this layer
    // before the panel so that the panel lies above it. Scaled to the window's width when asked;
    // otherwise the art itself is expected to cover the window.
    eng::Button* addTouchBlocker(int tag, bool fitWindowWidth);
    // Dims the screen behind the blocker: a black layer of alpha 170 as large as its image, under it,
    // scaled by 3 about its centre.
    static void dimBehind(eng::Node* blocker);
};
