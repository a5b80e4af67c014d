/*
 * Creates a root node that takes the director's window size once, at init, with its anchor at the
 * centre.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/Director.h"
#include "engine/scene/Factory.h"

namespace eng {

Scene* Scene::create()
{
    auto* scene = new Scene();
    return autoreleaseIfInitialized(scene, scene->init());
}

bool Scene::init()
{
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({ 0.5f, 0.5f });
    setContentSize(Director::getInstance().getWinSize());
    return true;
}

} // namespace eng
