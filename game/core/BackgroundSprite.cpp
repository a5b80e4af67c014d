/*
 * Builds a centred backdrop sprite and hangs it on the caller's node; each call adds another
 * sprite and leaves earlier ones in place.
 */
#include "game/core/BackgroundSprite.h"

#include "engine/ui/Sprite.h"

namespace {

constexpr uint8_t kOpaque = 255;

} // namespace

eng::Sprite* BackgroundSprite::addTo(eng::Node* node, const std::string& image, eng::Size winSize)
{
    eng::Sprite* background = eng::Sprite::create(image);
    background->setPosition(winSize.width / 2, winSize.height / 2);
    background->setOpacity(kOpaque);
    node->addChild(background, kZOrder);
    return background;
}
