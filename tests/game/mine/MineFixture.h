#pragma once

#include "game/mine/GroundTile.h"
#include "game/mine/KRGamePlay.h"
#include "game/mine/VignetteSprite.h"

#include "game/core/KRPlayerProfileData.h"
#include "game/core/PlaceholderSizes.h"
#include "game/core/ScreenFactories.h"
#include "game/core/SoundManager.h"
#include "game/server/KRServerListener.h"

#include "tests/support/AssetFolder.h"
#include "tests/support/DummyApiKey.h"
#include "tests/support/TilesReplyBuilder.h"

#include "engine/assets/ImageSizeRegistry.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/services/BuildSettings.h"
#include "engine/services/MemoryKeyValueStore.h"
#include "engine/services/MemorySecureStore.h"
#include "engine/services/RecordingAudioEngine.h"
#include "engine/services/RecordingHttpClient.h"
#include "engine/services/Services.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/Label.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace minetest {

constexpr float kFrame = 1.0f / 60;
constexpr float kWinWidth = 960;
constexpr float kWinHeight = 640;
// A 960-wide window makes tiles of 96.
constexpr float kEdge = 96;
inline const std::string kToken = "token-of-a-signed-in-player";

// A clean engine on a 960 x 640 window with the launch's placeholder sizes (tiles
// 128 x 128), in-memory storage, a recording HTTP client and audio, a signed-in
// player and a stand-in town behind the town slot of the factory table.
class MineFixture : public ::testing::Test {
protected:
    MineFixture()
    {
        settings->setServerUrl("http://127.0.0.1:4000");
        settings->setApiKey(test::kDummyApiKey);
        eng::Services::setStore(store);
        eng::Services::setSecureStore(secure);
        eng::Services::setHttpClient(http);
        eng::Services::setBuildSettings(settings);
        eng::Services::setAudio(audio);
        eng::MainThreadQueue::instance().clear();
        director().reset();
        eng::GLView* view = eng::GLView::createWithFrameSize("test", { kWinWidth, kWinHeight });
        view->setDesignResolutionSize(kWinWidth, kWinHeight, eng::ResolutionPolicy::EXACT_FIT);
        director().setOpenGLView(view);
        PlaceholderSizes::registerFor({ kWinWidth, kWinHeight });
        ScreenFactories::setSceneFactory(ScreenFactories::SceneId::TOWN, [this] {
            ++townsMade;
            eng::Scene* town = eng::Scene::create();
            town->setName("town");
            return town;
        });
        KRPlayerProfileData::getInstance()->setPlayerAuthToken(kToken);
    }
    ~MineFixture() override
    {
        director().reset();
        KRServerListener::getInstance()->setKRServerDelegate(nullptr);
        ScreenFactories::clear();
        eng::ImageSizeRegistry::getInstance().clear();
        eng::MainThreadQueue::instance().clear();
        eng::Services::reset();
    }

    static eng::Director& director() { return eng::Director::getInstance(); }
    static void frames(int count)
    {
        for (int i = 0; i < count; ++i)
            director().step(kFrame);
    }

    // Runs a new mine scene and enters it.
    KRGamePlay* enterMine()
    {
        eng::Scene* scene = KRGamePlay::createScene();
        EXPECT_NE(scene, nullptr);
        director().runWithScene(scene);
        frames(1);
        mine = dynamic_cast<KRGamePlay*>(scene->getChildren().at(0));
        // Kept past a way out, so that a test reads the mine it has left.
        keptMine = mine;
        return mine;
    }

    // Answers the index-th request with the body, as the server would, and runs a frame.
    void answer(std::size_t index, const std::string& body)
    {
        ASSERT_TRUE(http->respondWithBody(index, body));
        frames(1);
    }
    // Enters the mine and answers its tiles request with the map's reply.
    KRGamePlay* enterLoaded(const test::TilesReplyBuilder& reply = test::TilesReplyBuilder())
    {
        enterMine();
        EXPECT_EQ(http->requests().size(), 1u);
        answer(0, reply.json());
        return mine;
    }

    std::string requestPath(std::size_t index) const
    {
        const std::string& url = http->requests().at(index).getUrl();
        return url.substr(url.find("/v1/"));
    }

    bool isBusy() const { return mine->getChildByTag(999) != nullptr; }

    // How often the effect was played, and how many requests went to the path.
    int effectPlays(SOUNDENUM tag) const
    {
        int count = 0;
        for (const auto& effect : audio->playedEffects())
            count += effect.file == SoundManager::getSoundName(tag);
        return count;
    }
    std::size_t requestsTo(const std::string& path) const
    {
        std::size_t count = 0;
        for (std::size_t i = 0; i < http->requests().size(); ++i)
            count += requestPath(i) == path;
        return count;
    }

    eng::Node* control(const char* name) const { return mine->getUiLayer()->getChildByName(name); }
    static eng::Vec2 centreOf(const eng::Node* node)
    {
        const eng::Size size = node->getContentSize();
        return node->convertToWorldSpace({ size.width / 2, size.height / 2 });
    }
    // A finger down on the control, then one frame.
    void press(const char* name)
    {
        director().getTouchDispatcher().touchBegan(1, centreOf(control(name)));
        frames(1);
    }
    void release(const char* name)
    {
        director().getTouchDispatcher().touchEnded(1, centreOf(control(name)));
        frames(1);
    }
    // A finger down and up on a point of the grid layer.
    void touchGrid(eng::Vec2 gridPoint)
    {
        const eng::Vec2 at = mine->getGroundLayer()->convertToWorldSpace(gridPoint);
        director().getTouchDispatcher().touchBegan(2, at);
        frames(1);
        director().getTouchDispatcher().touchEnded(2, at);
        frames(1);
    }
    // Runs the engine for that much game time.
    static void run(float seconds) { director().advance(seconds, kFrame); }
    eng::Vec2 miner() const { return mine->getPlayer()->getPosition(); }

    GroundTile* tile(int index) const { return mine->getTileByIndex(index); }

    // Some label under root shows exactly this text.
    static bool showsText(const eng::Node* root, const std::string& text)
    {
        if (auto* label = dynamic_cast<const eng::Label*>(root); label && label->getString() == text)
            return true;
        for (const eng::Node* child : root->getChildren())
            if (showsText(child, text))
                return true;
        return false;
    }

    std::shared_ptr<eng::MemoryKeyValueStore> store = std::make_shared<eng::MemoryKeyValueStore>();
    std::shared_ptr<eng::MemorySecureStore> secure = std::make_shared<eng::MemorySecureStore>();
    std::shared_ptr<eng::RecordingHttpClient> http = std::make_shared<eng::RecordingHttpClient>();
    std::shared_ptr<eng::BuildSettings> settings = std::make_shared<eng::BuildSettings>();
    std::shared_ptr<eng::RecordingAudioEngine> audio = std::make_shared<eng::RecordingAudioEngine>();
    test::AssetFolder assets;
    KRGamePlay* mine { nullptr };
    eng::RefPtr<KRGamePlay> keptMine;
    int townsMade { 0 };
};

} // namespace minetest
