#pragma once

#include "engine/scene/Node.h"

namespace eng {

// A full-window node: the window's size, placed by its lower-left corner, and
// scaled and rotated about its centre.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

protected:
    Layer() = default;
};

} // namespace eng
