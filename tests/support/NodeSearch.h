#pragma once

#include <string>

namespace eng {
class Node;
}

namespace test {

// The first node with the tag under root, depth first in arrival order; null when none.
eng::Node* findByTag(eng::Node* root, int tag);
// Some label under root shows exactly this text.
bool showsText(eng::Node* root, const std::string& text);

} // namespace test
