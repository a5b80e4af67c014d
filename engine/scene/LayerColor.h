#pragma once

#include "engine/scene/Layer.h"

namespace eng {

// A layer filled with one colour; its alpha is the node's opacity.
class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(Color4B color);
    static LayerColor* create(Color4B color, float width, float height);
    bool initWithColor(Color4B color, float width, float height);

    void draw(Renderer& renderer, const DrawCommand& command) override;
    std::optional<Rect> getDrawBounds() const override { return Rect(Vec2(), getContentSize()); }

protected:
    LayerColor() = default;
};

} // namespace eng
