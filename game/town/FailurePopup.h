#pragma once

#include <string>

namespace eng {
class Node;
}
class KRPopUpDelegate;

// How the town's screens tell a failed request: the server's text in a one-button
// "Message" popup over the screen, answered by the screen.
class FailurePopup {
public:
    FailurePopup() = delete;

    static void show(eng::Node* screen, KRPopUpDelegate* delegate, const std::string& message);
};
