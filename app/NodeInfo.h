#pragma once

#include "engine/base/Geometry.h"

#include <optional>
#include <set>
#include <string>

namespace eng {
class Node;
class Scene;
}

namespace korvel {

// What the play scripts and the tree dump read off a node.
namespace NodeInfo {

// The node's most derived class without its namespace ("Button", "DemoScene").
std::string kind(const eng::Node& node);
// The same, worked out once a class: demangling costs more than a frame's step,
// for callers that ask after every frame.
const std::string& cachedKind(const eng::Node& node);
// The classes of the game's own screens, popups and layers ("KR...") shown in
// the node's tree, the node's own included.
void collectShownScreens(const eng::Node* node, std::set<std::string>& names);
// The text a person sees on it: a label's string, a button's title, an edit box's
// text (a password box's bullets); none for nodes that show no text of their own.
std::optional<std::string> text(const eng::Node& node);
// The image a sprite or button shows ("" when it shows none); none for other nodes.
std::optional<std::string> image(const eng::Node& node);
// Whether it reacts to touch at all; none for nodes that are not widgets.
std::optional<bool> enabled(const eng::Node& node);
// The content rectangle in world space (design units, y up), axis-aligned.
eng::Rect worldRect(const eng::Node& node);
// The node and all its ancestors are visible.
bool isShown(const eng::Node& node);
// The scene scripts and the keyboard work on: the running scene, or during a
// transition the scene it brings in (the transition itself has no tree).
eng::Scene* currentScene();

} // namespace NodeInfo

} // namespace korvel
