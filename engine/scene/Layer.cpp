/*
 * Sizes the node from the Director during init(); nothing here follows a later change of the
 * window size.
 */
#include "engine/scene/Layer.h"

#include "engine/scene/Director.h"
#include "engine/scene/Factory.h"

namespace eng {

Layer* Layer::create()
{
    auto* layer = new Layer();
    return autoreleaseIfInitialized(layer, layer->init());
}

bool Layer::init()
{
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({ 0.5f, 0.5f });
    setContentSize(Director::getInstance().getWinSize());
    return true;
}

} // namespace eng
