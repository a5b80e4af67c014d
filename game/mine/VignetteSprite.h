#pragma once

#include "engine/ui/Sprite.h"

#include <string>

// The dimming picture round the miner: the picture cut down to a working square,
// or while it is missing a black square fading in from a clear middle. Once
// lanterns shine it is drawn inside the lantern clipper, which leaves their
// circles out of it.
class VignetteSprite : public eng::Sprite {
public:
    // The picture, or while it is missing a black square fading in from a clear middle.
    static VignetteSprite* create(const std::string& image);

protected:
    VignetteSprite() = default;

private:
    bool initWithPicture(const std::string& image);
};
