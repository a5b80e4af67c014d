#pragma once

#include <string>

namespace korvel {

// The keyboard as the program hands it to the game: typed text and the few keys
// an edit box understands (Backspace, Enter) go to the edit box being edited.
class KeyboardInput {
public:
    // False with `error` set when no edit box takes the text.
    bool type(const std::string& utf8, std::string& error);
    // "Backspace" or "Enter" ("Return" too); false with `error` set for another
    // name or when no edit box is being edited.
    bool press(const std::string& keyName, std::string& error);
};

} // namespace korvel
