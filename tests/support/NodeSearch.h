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
// Types into the captioned field of that tag (its frame and its edit box carry
// the tag) as the keyboard would; fails the test when there is none.
void typeInto(eng::Node* root, int tag, const std::string& text);

} // namespace test
