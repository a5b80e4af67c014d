#pragma once

#include <string>

namespace eng {
class Node;
}
class BaseLayer;

// The busy overlay a screen puts on itself while a request is out: a turning
// loader over a transparent blocker that takes every touch under it. Each start
// adds an overlay and each stop takes one away.
class KRActivityIndicator {
public:
    KRActivityIndicator() = delete;

    // Returns the overlay; null (and nothing added) without a node.
    static BaseLayer* startAnimating(eng::Node* node, const std::string& text);
    // Removes the node's first overlay; nothing when it has none.
    static void stopAnimating(eng::Node* node);

    static constexpr int TAG_OVERLAY = 999;
    static constexpr int kOverlayZ = 5000;
    static constexpr int TAG_LABEL = 1111;
};
