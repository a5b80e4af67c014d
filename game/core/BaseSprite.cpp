/*
 * Builds autoreleased sprites that remember the name of their image file, and runs frame
 * animations on them as actions.
 */
#include "game/core/BaseSprite.h"

#include "engine/assets/Animation.h"
#include "engine/scene/RepeatForever.h"
#include "engine/ui/Animate.h"

BaseSprite* BaseSprite::createWithFileName(const std::string& fileName)
{
    auto* sprite = new BaseSprite();
    sprite->imageFileName = fileName;
    return eng::autoreleaseIfInitialized(sprite, sprite->initWithFile(fileName));
}

void BaseSprite::playAnimationForSprite(eng::Animation* animation, bool forever)
{
    // A null animation does nothing, so an action already running goes on.
    if (!animation)
        return;
    eng::Animate* animate = eng::Animate::create(animation);
    if (forever)
        runAction(eng::RepeatForever::create(animate));
    else
        runAction(animate);
}
