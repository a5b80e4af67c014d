#pragma once

#include <string>

namespace picojson {
class value;
}

namespace eng {
class Node;
}

namespace korvel {

// The running scene's tree as JSON, for scripts, tests and people: for each node
// its kind, name, tag, local and global z, world rectangle, visible, opacity, and
// where they apply enabled, text and image, then its children in drawing order.
// Coordinates are design units rounded to 1/16, so a dump is short, exact and the
// same on every run.
namespace SceneDump {

picojson::value toJson(const eng::Node& root);
std::string toText(const eng::Node& root);
// False with `error` set when the file cannot be written.
bool write(const eng::Node& root, const std::string& path, std::string& error);

} // namespace SceneDump

} // namespace korvel
