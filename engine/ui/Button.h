#pragma once

#include "engine/assets/Texture.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Widget.h"
#include "engine/ui/Label.h"

#include <string>

namespace eng {

// A pressable widget with up to three images and an optional title.
//
// - Images: normal, pressed and disabled, each optional. The content size (and so
//   the hit area) is the normal image's size; with no image it is the title's
//   size; a size the caller sets wins over both and stretches the images.
// - Look: a disabled or not-bright button shows its disabled image, or the normal
//   one when it has none; a pressed button shows its pressed image, or the normal
//   one, grown by the zoom scale when pressing zooms (off by default). Zooming
//   changes only the drawing, never the hit area or the node's scale.
// - Touch: enabled and touch-enabled from creation; the Widget rules apply.
// - Title: a label centred on the button when it is made and whenever the
//   button's size changes, made on first use; a label child like any other, so
//   callers can style and move it through getTitleLabel. A ".fnt" font name makes
//   it a bitmap-font title at the title size.
// Anchored at its centre.
class Button : public Widget {
public:
    static Button* create();
    static Button* create(const std::string& normalImage, const std::string& pressedImage = {},
        const std::string& disabledImage = {});

    bool init() override;

    // Empty names leave that look without an image.
    void loadTextures(const std::string& normalImage, const std::string& pressedImage = {},
        const std::string& disabledImage = {});
    void loadTextureNormal(const std::string& fileName);
    void loadTexturePressed(const std::string& fileName);
    void loadTextureDisabled(const std::string& fileName);
    Texture* getNormalTexture() const { return m_normal; }
    Texture* getPressedTexture() const { return m_pressed; }
    Texture* getDisabledTexture() const { return m_disabled; }
    // The image the button shows in its present state (null when it has none).
    Texture* getDisplayedTexture() const;

    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleFontName(const std::string& fontFile);
    std::string getTitleFontName() const;
    void setTitleFontSize(float size);
    float getTitleFontSize() const;
    void setTitleColor(Color3B color);
    Color3B getTitleColor() const;
    // Made on first use.
    Label* getTitleLabel();
    Label* getTitleRenderer() { return getTitleLabel(); }

    bool isBright() const { return m_bright; }
    void setBright(bool bright) { m_bright = bright; }
    bool isPressedActionEnabled() const { return m_zoomOnPress; }
    void setPressedActionEnabled(bool enabled) { m_zoomOnPress = enabled; }
    // How much a pressed button grows when zooming: 0.1 draws it at 110 %.
    float getZoomScale() const { return m_zoomScale; }
    void setZoomScale(float scale) { m_zoomScale = scale; }

    void setContentSize(Size size) override;
    // Back to the size of the normal image (or of the title).
    void resetContentSize();
    bool isContentSizeSet() const { return m_customSize; }

    void collectDraws(DrawList& list, const AffineTransform& parentTransform, uint8_t parentOpacity,
        Color3B parentColor) override;
    void draw(Renderer& renderer, const DrawCommand& command) override;

    static constexpr float kDefaultTitleFontSize = 14;
    static constexpr float kDefaultZoomScale = 0.1f;

protected:
    Button() = default;

private:
    void adaptSize();
    void centreTitle();

    RefPtr<Texture> m_normal;
    RefPtr<Texture> m_pressed;
    RefPtr<Texture> m_disabled;
    Label* m_title { nullptr }; // a child, kept alive by the tree
    bool m_bright { true };
    bool m_zoomOnPress { false };
    float m_zoomScale { kDefaultZoomScale };
    bool m_customSize { false };
};

} // namespace eng
