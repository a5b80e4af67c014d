#pragma once

#include "engine/base/Geometry.h"

#include <optional>
#include <string>
#include <vector>

namespace eng {

// One frame as a sprite-sheet property list describes it (see SpriteFrame for the
// meaning of each field).
struct SpriteSheetFrame {
    std::string name;
    Rect rect;
    bool rotated { false };
    Vec2 offset;
    Size originalSize;
    // Further names for the same frame (format 3 "aliases").
    std::vector<std::string> aliases;
};

// The parsed contents of a sprite-sheet plist, independent of any texture.
struct SpriteSheet {
    int format { 0 };
    // From the metadata ("realTextureFileName", else "textureFileName"); may be empty.
    std::string textureFileName;
    std::vector<SpriteSheetFrame> frames;

    // Null when the text is not a plist with a "frames" dictionary.
    static std::optional<SpriteSheet> parse(const std::string& xml);
};

} // namespace eng
