/*
 * Gives a scene its physics world and the window size that setBackgroundSprite() centres by, so
 * init() has to succeed before a background is set; zero gravity keeps bodies from falling.
 */
#include "game/core/BaseScene.h"

#include "game/core/BackgroundSprite.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Director.h"

BaseScene* BaseScene::create()
{
    auto* scene = new BaseScene();
    return eng::autoreleaseIfInitialized(scene, scene->init());
}

bool BaseScene::init()
{
    if (!Scene::init())
        return false;
    eng::PhysicsWorld::attachTo(this)->setGravity({ 0, 0 });
    winSize = eng::Director::getInstance().getWinSize();
    return true;
}

void BaseScene::setBackgroundSprite(const std::string& image)
{
    BackgroundSprite::addTo(this, image, winSize);
}
