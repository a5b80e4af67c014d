#pragma once

#include "engine/base/Geometry.h"

#include <string>

namespace eng {
class Node;
}
class KRPopUp;
class KRPopUpDelegate;

// The layout arithmetic the HUD's popups share: points and sizes as fractions of
// a parent's content, and the one message box they answer a failure with.
class PopupLayout {
public:
    PopupLayout() = delete;

    // The point at these fractions of the node's content size.
    static eng::Vec2 within(const eng::Node* node, float x, float y);
    // Scales the node uniformly so that its content width (or height) becomes the
    // length; art without size keeps scale 1 (reported under the asset's name).
    static void fitWidth(eng::Node* node, float length, const std::string& asset);
    static void fitHeight(eng::Node* node, float length, const std::string& asset);
    // The content size times the node's own scale.
    static eng::Size scaledSize(const eng::Node* node);

    // "Message" with the text and one "Ok" (POPUP_MESSAGE), answered by the
    // delegate, added to the host at Z_POPUP.
    static KRPopUp* showMessage(eng::Node* host, KRPopUpDelegate* delegate, const std::string& text);
    // A request of the host failed: its busy overlay goes and the text shows.
    static KRPopUp* showFailure(eng::Node* host, KRPopUpDelegate* delegate, const std::string& text);
};
