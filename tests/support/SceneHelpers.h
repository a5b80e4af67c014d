#pragma once

#include "engine/base/Geometry.h"

namespace eng {
class Director;
class Node;
}

namespace test {

// The one director every test drives.
eng::Director& director();
// The world point at the centre of the node's content: where a finger lands to touch it.
eng::Vec2 centreOf(const eng::Node* node);

} // namespace test
