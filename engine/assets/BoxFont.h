#pragma once

#include "engine/assets/Font.h"

namespace eng {

// The last resort when not even the fallback TTF is installed: fixed advances
// and line height from the size, and nothing drawn, so layouts stay sane.
class BoxFont : public Font {
public:
    static BoxFont* create(const std::string& fileName, float size, Kind kind);

    float getLineHeight() const override { return getSize() * kLineHeightPerSize; }
    float getAdvance(char32_t, char32_t) const override { return getSize() * kAdvancePerSize; }
    Image renderLine(const std::string&, Color4B) const override { return {}; }

    static constexpr float kLineHeightPerSize = 1.2f;
    static constexpr float kAdvancePerSize = 0.6f;

protected:
    using Font::Font;
};

} // namespace eng
