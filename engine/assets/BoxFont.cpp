/*
 * Creates an autoreleased BoxFont with an empty path, marked as a fallback.
 */
#include "engine/assets/BoxFont.h"

namespace eng {

BoxFont* BoxFont::create(const std::string& fileName, float size, Kind kind)
{
    auto* font = new BoxFont(kind, fileName, std::string(), size, false, true);
    font->autorelease();
    return font;
}

} // namespace eng
