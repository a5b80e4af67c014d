#pragma once

#include "engine/base/Geometry.h"

#include "game/core/SharedArt.h"
#include "engine/scene/Widget.h"

#include <string>

namespace eng {
class Button;
class Node;
} // namespace eng
class KRPopUpDelegate;
class KRServerDelegate;

// What the settings, social and support screens share beyond the base layer.
class ScreenCommon {
public:
    using TouchCallback = eng::Widget::TouchEventCallback;

    ScreenCommon() = delete;

    // The point at fractions (x, y) of the node's content size, in its own space.
    static eng::Vec2 at(const eng::Node* node, float x, float y);
    // The uniform scale that makes `node`'s width (or height) `share` of `length`.
    static float widthScale(const eng::Node* node, float share, float length, const std::string& asset);
    static float heightScale(const eng::Node* node, float share, float length, const std::string& asset);
    // Scales the node uniformly so that its shown width (or height) is `length`.
    static void fitWidth(eng::Node* node, float length, const std::string& asset);
    static void fitHeight(eng::Node* node, float length, const std::string& asset);

    // The panel's close cross (SharedArt::kCrossImage) with the tag, on the panel's
    // top-right corner (a fifth of its own size inside it), 0.13 of the panel wide.
    static eng::Button* addCornerClose(eng::Node* panel, int tag, TouchCallback callback);

    // The one-button "Message" popup with the text, answered by the delegate,
    // added to the screen at the popups' depth.
    static void showMessage(eng::Node* screen, KRPopUpDelegate* delegate, const std::string& text);
    // A screen that leaves stops taking replies, unless another has taken over.
    static void releaseServer(KRServerDelegate* screen);

    // The dark brown of the panels' texts and the font they are set in.
    static constexpr eng::Color3B kBrown = SharedArt::kDarkBrown;
    static constexpr const char* kFont = SharedArt::kFont;
};
