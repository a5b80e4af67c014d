#pragma once

#include "RecordingStore.h"

#include "game/core/BaseScene.h"
#include "game/core/SoundManager.h"

#include "tests/support/game/GameEnvironment.h"

#include "engine/scene/Director.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// The game environment running a BaseScene, with a recording settings store in
// place of the plain one; touches go through the director's dispatcher and take
// effect in the next frame.
class ScreenFixture : public test::GameEnvironment {
protected:
    static constexpr float kFrame = kStep;

    ScreenFixture()
    {
        scene = BaseScene::create();
        director().runWithScene(scene);
        director().step(0);
    }

    void began(eng::Vec2 at, int id = 1) { send(&eng::TouchDispatcher::touchBegan, id, at); }
    void moved(eng::Vec2 at, int id = 1) { send(&eng::TouchDispatcher::touchMoved, id, at); }
    void ended(eng::Vec2 at, int id = 1) { send(&eng::TouchDispatcher::touchEnded, id, at); }
    void tap(eng::Vec2 at)
    {
        began(at);
        ended(at);
    }

    // The asset folder, by the name these tests give it.
    test::AssetFolder& folder = assets;
    // Installed over the environment's plain store, which it hides.
    StoreScope store;
    BaseScene* scene = nullptr;

private:
    static void send(void (eng::TouchDispatcher::*phase)(int, eng::Vec2), int id, eng::Vec2 at)
    {
        (director().getTouchDispatcher().*phase)(id, at);
        director().step(kFrame);
    }
};
