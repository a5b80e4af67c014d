#pragma once

#include "engine/assets/Texture.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Widget.h"

#include <string>

namespace eng {

// A bar that shows a share of its image: from the left edge, or from the right
// edge when its direction is RIGHT. The percent is a float clamped to 0..100 and
// otherwise kept exactly as given. The content size is the image's. Anchored at
// its centre; takes no touches.
class LoadingBar : public Widget {
public:
    enum class Direction { LEFT, RIGHT };

    static LoadingBar* create();
    static LoadingBar* create(const std::string& textureName, float percent = 0);
    static LoadingBar* create(const std::string& textureName, Direction direction, float percent = 0);
    bool init() override;

    void loadTexture(const std::string& fileName);
    Texture* getTexture() const { return m_texture; }
    Direction getDirection() const { return m_direction; }
    void setDirection(Direction direction) { m_direction = direction; }
    float getPercent() const { return m_percent; }
    void setPercent(float percent);
    // The part of the content rectangle the bar fills now.
    Rect getFilledRect() const;

    void draw(Renderer& renderer, const DrawCommand& command) override;

    static constexpr float kFullPercent = 100;

protected:
    LoadingBar() = default;

private:
    RefPtr<Texture> m_texture;
    Direction m_direction { Direction::LEFT };
    float m_percent { 0 };
};

} // namespace eng
