/*
 * Routes typed text and named keys to the edit box being edited in the current scene. Both entry
 * points search the tree afresh on each call, so no box pointer is kept that a scene change could
 * leave dangling.
 */
#include "app/KeyboardInput.h"

#include "app/NodeInfo.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EditBox.h"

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

// The topmost edit box being edited (the last one drawn), if any.
eng::EditBox* editingBox(eng::Node* node)
{
    // Later siblings overwrite earlier finds, so the last one in drawing order wins.
    eng::EditBox* found = nullptr;
    for (eng::Node* child : node->getSortedChildren())
        if (eng::EditBox* inner = editingBox(child))
            found = inner;
    if (found)
        return found;
    // The node itself counts only when nothing below it is being edited.
    auto* box = dynamic_cast<eng::EditBox*>(node);
    return box && box->isEditing() ? box : nullptr;
}

// A missing scene and a scene without an active box give the same error.
eng::EditBox* editingBox(std::string& error)
{
    eng::Node* scene = korvel::NodeInfo::currentScene();
    eng::EditBox* box = scene ? editingBox(scene) : nullptr;
    if (!box)
        error = "no edit box is being edited";
    return box;
}

} // namespace

bool KeyboardInput::type(const std::string& utf8, std::string& error)
{
    eng::EditBox* box = editingBox(error);
    if (box)
        box->insertText(utf8);
    return box;
}

bool KeyboardInput::press(const std::string& keyName, std::string& error)
{
    // The name is checked before the box, so a misspelt key is reported even when nothing is being
    // edited.
    const KeyName* key = findKey(keyName);
    if (!key) {
        error = "unknown key '" + keyName + "' (Backspace, Enter)";
        return false;
    }
    eng::EditBox* box = editingBox(error);
    if (!box)
        return false;
    if (key->key == Key::Backspace)
        box->deleteBackward();
    else
        box->pressReturn();
    return true;
}

} // namespace korvel
