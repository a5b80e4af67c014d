/*
 * Names the bag only once its picture has initialised; the counts start at zero.
 */
#include "game/mine/ResourceBag.h"

#include "engine/scene/Factory.h"

ResourceBag* ResourceBag::create(int, eng::Vec2)
{
    auto* bag = new ResourceBag();
    const bool made = bag->initWithFile(kImage);
    if (made)
        bag->setName(kNodeName);
    return eng::autoreleaseIfInitialized(bag, made);
}
