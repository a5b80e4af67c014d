#pragma once

#include "engine/ui/Sprite.h"

namespace eng {

// A sprite drawn in nine slices so that panels and field frames stretch without
// smearing their borders: the corners keep their size, the edges stretch along
// one axis and the centre along both.
//
// Cap insets are a rectangle of the image (pixels from its top-left, y down):
// the centre slice. An empty rectangle means the middle third each way. When
// the content size is smaller than the two borders of an axis, both borders
// shrink in proportion and the centre vanishes.
class Scale9Sprite : public Sprite {
public:
    static Scale9Sprite* create();
    static Scale9Sprite* create(const std::string& fileName);
    static Scale9Sprite* create(const std::string& fileName, const Rect& capInsets);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& frameName, const Rect& capInsets = {});

    const Rect& getCapInsets() const { return m_capInsets; }
    void setCapInsets(const Rect& capInsets) { m_capInsets = capInsets; }
    // The image's own size, whatever the content size.
    Size getOriginalSize() const { return getTextureRect().size; }
    void setPreferredSize(Size size) { setContentSize(size); }
    Size getPreferredSize() const { return getContentSize(); }

    // The insets in force: the given ones, or the middle third.
    Rect getEffectiveCapInsets() const;
    // Left, centre and right widths (bottom, centre, top heights) as drawn.
    void getSlices(float columns[3], float rows[3]) const;

    void draw(Renderer& renderer, const DrawCommand& command) override;
    std::optional<Rect> getDrawBounds() const override { return Rect(Vec2(), getContentSize()); }

protected:
    Scale9Sprite() = default;

private:
    Rect m_capInsets;
};

} // namespace eng
