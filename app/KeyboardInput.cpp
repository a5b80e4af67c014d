#include "app/KeyboardInput.h"

namespace korvel {

namespace {

enum class Key { Backspace, Enter };

struct KeyName {
    const char* name;
    Key key;
};
const KeyName kKeys[] = { { "Backspace", Key::Backspace }, { "Enter", Key::Enter }, { "Return", Key::Enter } };

const KeyName* findKey(const std::string& name)
{
    for (const KeyName& key : kKeys)
        if (name == key.name)
            return &key;
    return nullptr;
}

const char* const kNoEditBox = "no edit box is being edited";

} // namespace

bool KeyboardInput::type(const std::string&, std::string& error)
{
    error = kNoEditBox;
    return false;
}

bool KeyboardInput::press(const std::string& keyName, std::string& error)
{
    if (!findKey(keyName)) {
        error = "unknown key '" + keyName + "' (Backspace, Enter)";
        return false;
    }
    error = kNoEditBox;
    return false;
}

} // namespace korvel
