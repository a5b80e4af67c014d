#pragma once

#include <string>

namespace eng {
class Node;
}
class KRPopUp;
class KRPopUpDelegate;

// The one message box the HUD's popups answer with: "Message", the text and one
// "Ok" (POPUP_MESSAGE), answered by the delegate, added to the host at Z_POPUP.
class PopupMessage {
public:
    PopupMessage() = delete;

    static KRPopUp* show(eng::Node* host, KRPopUpDelegate* delegate, const std::string& text);
    // A request of the host failed: its busy overlay goes and the text shows.
    static KRPopUp* showFailure(eng::Node* host, KRPopUpDelegate* delegate, const std::string& text);
};
