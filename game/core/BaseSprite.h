#pragma once

#include "engine/ui/Sprite.h"

#include <string>

namespace eng {
class Animation;
}

// The sprite that the widget factories and the miner return: it remembers the
// image it was made from, whatever frame it shows later.
class BaseSprite : public eng::Sprite {
public:
    // Never null for a missing image: the sprite shows the image's placeholder.
    static BaseSprite* createWithFileName(const std::string& fileName);

    const std::string& getFileName() const { return imageFileName; }
    void setFileName(const std::string& fileName) { imageFileName = fileName; }
    int getType() const { return spriteType; }
    void setType(int type) { spriteType = type; }
    bool isReadyForDeletion() const { return readyForDeletion; }
    void setReadyForDeletion(bool ready) { readyForDeletion = ready; }

    // Runs the frames on this sprite, once through the animation's loops or forever.
    void playAnimationForSprite(eng::Animation* animation, bool forever);

protected:
    BaseSprite() = default;

private:
    std::string imageFileName;
    int spriteType { 0 };
    bool readyForDeletion { false };
};
