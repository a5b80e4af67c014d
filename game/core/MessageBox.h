#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

#include <string>

namespace eng {
class Sprite;
}

// The in-place toast that reports a form error or a success: a box with an
// icon and the text, shaken into view. A screen shows at most one; it stays
// until hidden, replaced or its parent goes, and swallows no touches.
class MessageBox : public eng::Node {
public:
    // Returns the box; null (and nothing shown or played) without a parent. The
    // last argument is accepted for the callers that pass it and not used.
    static eng::Sprite* showMessage(bool isError, float scale, eng::Vec2 position, const std::string& text,
                                    eng::Node* parent, float unused = 0);
    // Nothing without a parent or a toast.
    static void hideMessage(eng::Node* parent);

    static constexpr const char* kName = "messageBox";
    static constexpr int kZOrder = 2000;

protected:
    MessageBox() = default;
};
