/*
 * Answers questions about a live scene node by inspecting its dynamic type and walking its parents
 * or children. The functions change nothing in the tree; the only state kept between calls is the
 * class-name cache. Optional results separate "this sort of node has no such property" from a
 * property that is merely empty.
 */
#include "app/NodeInfo.h"

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/TransitionScene.h"
#include "engine/scene/Widget.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace korvel::NodeInfo {

// Works from the run-time type, so a node passed as its base class still gives its own class:
// "eng::Button" becomes "Button". If demangling fails, the raw type name is used instead.
std::string kind(const eng::Node& node)
{
    const char* mangled = typeid(node).name();
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so it has to be released with free, not
    // delete.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    const auto colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

// The returned reference stays valid as further classes are added, because an unordered_map does
// not move its elements when it rehashes.
const std::string& cachedKind(const eng::Node& node)
{
    static std::unordered_map<std::type_index, std::string> kinds;
    const std::type_index type(typeid(node));
    auto found = kinds.find(type);
    if (found == kinds.end())
        found = kinds.emplace(type, kind(node)).first;
    return found->second;
}

void collectShownScreens(const eng::Node* node, std::set<std::string>& names)
{
    // A hidden node cuts off its whole subtree, even children whose own flag is visible. `names`
    // is added to, not cleared, so a caller can gather over several calls.
    if (!node->isVisible())
        return;
    if (const std::string& name = cachedKind(*node); name.rfind("KR", 0) == 0)
        names.insert(name);
    for (const eng::Node* child : node->getChildren())
        collectShownScreens(child, names);
}

std::optional<std::string> text(const eng::Node& node)
{
    if (const auto* label = dynamic_cast<const eng::Label*>(&node))
        return label->getString();
    // An empty password box gives an empty string instead of whatever the box displays while
    // empty.
    if (const auto* box = dynamic_cast<const eng::EditBox*>(&node)) {
        // A password never leaves the box: dumps and scripts see its bullets.
        if (box->getInputFlag() == eng::EditBox::InputFlag::PASSWORD)
            return box->getText().empty() ? std::string() : box->getDisplayedText();
        return box->getText();
    }
    if (const auto* button = dynamic_cast<const eng::Button*>(&node))
        return button->getTitleText();
    return std::nullopt;
}

std::optional<std::string> image(const eng::Node& node)
{
    if (const auto* sprite = dynamic_cast<const eng::Sprite*>(&node))
        return sprite->getFileName();
    if (const auto* button = dynamic_cast<const eng::Button*>(&node)) {
        const eng::Texture* shown = button->getDisplayedTexture();
        // A button without a texture gives "", not nullopt, which is kept for nodes that are
        // neither sprite nor button.
        return shown ? shown->getFileName() : std::string();
    }
    return std::nullopt;
}

std::optional<bool> enabled(const eng::Node& node)
{
    if (const auto* widget = dynamic_cast<const eng::Widget*>(&node))
        return widget->isEnabled();
    return std::nullopt;
}

eng::Rect worldRect(const eng::Node& node)
{
    const eng::Size size = node.getContentSize();
    return node.getNodeToWorldTransform().applyToRect({ 0, 0, size.width, size.height });
}

// Only the visible flags count: a fully transparent or off-screen node is still shown.
bool isShown(const eng::Node& node)
{
    for (const eng::Node* at = &node; at; at = at->getParent())
        if (!at->isVisible())
            return false;
    return true;
}

// With no running scene the cast of null gives null, so the result is null and callers have to
// check it.
eng::Scene* currentScene()
{
    eng::Scene* running = eng::Director::getInstance().getRunningScene();
    if (auto* transition = dynamic_cast<eng::TransitionScene*>(running))
        return transition->getInScene();
    return running;
}

} // namespace korvel::NodeInfo
