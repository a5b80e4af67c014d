#pragma once

#include "RecordingStore.h"

#include "game/core/BaseScene.h"
#include "game/core/SoundManager.h"

#include "tests/support/AssetFolder.h"

#include "engine/assets/ImageSizeRegistry.h"
#include "engine/scene/Director.h"
#include "engine/services/RecordingAudioEngine.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

// A clean engine running a BaseScene over an empty asset folder, with a fresh
// settings store and a recording audio player; touches go through the director's
// dispatcher and take effect in the next frame.
class ScreenFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;

    ScreenFixture()
    {
        eng::Services::setAudio(audio);
        director().reset();
        scene = BaseScene::create();
        director().runWithScene(scene);
        director().step(0);
    }
    ~ScreenFixture() override { director().reset(); }

    static eng::Director& director() { return eng::Director::getInstance(); }

    static void registerSizes(std::initializer_list<std::pair<const char*, eng::Size>> sizes)
    {
        for (const auto& [name, size] : sizes)
            eng::ImageSizeRegistry::getInstance().registerSize(name, size);
    }

    // The world point at the centre of the node's content.
    static eng::Vec2 centreOf(const eng::Node* node)
    {
        const eng::Size size = node->getContentSize();
        return node->convertToWorldSpace({ size.width / 2, size.height / 2 });
    }

    void began(eng::Vec2 at, int id = 1) { send(&eng::TouchDispatcher::touchBegan, id, at); }
    void moved(eng::Vec2 at, int id = 1) { send(&eng::TouchDispatcher::touchMoved, id, at); }
    void ended(eng::Vec2 at, int id = 1) { send(&eng::TouchDispatcher::touchEnded, id, at); }
    void tap(eng::Vec2 at)
    {
        began(at);
        ended(at);
    }

    // How many times the effect of the tag has started.
    int plays(SOUNDENUM tag) const
    {
        int count = 0;
        for (const auto& effect : audio->playedEffects())
            count += effect.file == SoundManager::getSoundName(tag);
        return count;
    }

    test::AssetFolder folder;
    StoreScope store;
    std::shared_ptr<eng::RecordingAudioEngine> audio = std::make_shared<eng::RecordingAudioEngine>();
    BaseScene* scene = nullptr;

private:
    static void send(void (eng::TouchDispatcher::*phase)(int, eng::Vec2), int id, eng::Vec2 at)
    {
        (director().getTouchDispatcher().*phase)(id, at);
        director().step(kFrame);
    }
};
