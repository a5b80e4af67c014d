#pragma once

#include "tests/support/AssetFolder.h"
#include "tests/support/NodeSearch.h"
#include "tests/support/DummyApiKey.h"

#include "game/server/KRServerListener.h"

#include "game/core/MineDataManager.h"
#include "game/core/ScreenFactories.h"
#include "game/core/SoundManager.h"

#include "engine/assets/ImageSizeRegistry.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/services/BuildSettings.h"
#include "engine/services/HttpRequest.h"
#include "engine/services/MemoryKeyValueStore.h"
#include "engine/services/MemorySecureStore.h"
#include "engine/services/RecordingAudioEngine.h"
#include "engine/services/RecordingHttpClient.h"
#include "engine/services/RecordingUrlOpener.h"
#include "engine/services/Services.h"
#include "engine/ui/Label.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace towntest {

constexpr float kFrame = 1.0f / 60;
constexpr float kWinWidth = 1136;
constexpr float kWinHeight = 640;
inline const std::string kServerUrl = "http://127.0.0.1:4000";
inline const std::string kSignedIn = "signed-in-token-0001";

// A running director over a 1136 x 640 design area with art of known sizes, in
// memory storage, the recording HTTP client, audio and link opener, and an empty
// screen factory table (each test installs the scenes it needs).
class TownFixture : public ::testing::Test {
protected:
    TownFixture()
    {
        settings->setServerUrl(kServerUrl);
        settings->setApiKey(test::kDummyApiKey);
        eng::Services::setStore(store);
        eng::Services::setSecureStore(secure);
        eng::Services::setHttpClient(http);
        eng::Services::setBuildSettings(settings);
        eng::Services::setAudio(audio);
        eng::Services::setUrlOpener(opener);
        eng::MainThreadQueue::instance().clear();
        ScreenFactories::clear();
        director().reset();
        useFrame({ kWinWidth, kWinHeight });
        MineDataManager::createInstance();
    }
    ~TownFixture() override
    {
        director().reset();
        KRServerListener::getInstance()->setKRServerDelegate(nullptr);
        eng::MainThreadQueue::instance().clear();
        ScreenFactories::clear();
        eng::ImageSizeRegistry::getInstance().clear();
        eng::Services::reset();
    }

    static eng::Director& director() { return eng::Director::getInstance(); }

    // A frame of this size over the same design area.
    static void useFrame(eng::Size frame)
    {
        eng::GLView* view = eng::GLView::createWithFrameSize("test", frame);
        view->setDesignResolutionSize(kWinWidth, kWinHeight, eng::ResolutionPolicy::EXACT_FIT);
        director().setOpenGLView(view);
    }
    static void registerSizes(std::initializer_list<std::pair<const char*, eng::Size>> sizes)
    {
        for (const auto& [name, size] : sizes)
            eng::ImageSizeRegistry::getInstance().registerSize(name, size);
    }

    // Runs the scene and lets its first frame pass.
    static void run(eng::Scene* scene)
    {
        ASSERT_NE(scene, nullptr);
        director().runWithScene(scene);
        frames(1);
    }
    static void frames(int count)
    {
        for (int i = 0; i < count; ++i)
            director().step(kFrame);
    }
    static eng::Scene* running() { return director().getRunningScene(); }

    // The first node with the tag under root, depth first.
    static eng::Node* find(eng::Node* root, int tag) { return test::findByTag(root, tag); }
    template <class T>
    static T* find(eng::Node* root, int tag) { return dynamic_cast<T*>(find(root, tag)); }

    static eng::Vec2 centreOf(const eng::Node* node)
    {
        const eng::Size size = node->getContentSize();
        return node->convertToWorldSpace({ size.width / 2, size.height / 2 });
    }
    // A press and release on the node's centre through the touch dispatcher.
    static void tap(eng::Node* node)
    {
        ASSERT_NE(node, nullptr);
        const eng::Vec2 at = centreOf(node);
        director().getTouchDispatcher().touchBegan(1, at);
        frames(1);
        director().getTouchDispatcher().touchEnded(1, at);
        frames(1);
    }

    // Answers the index-th request with a body, as the server would, and runs the reply.
    void answer(std::size_t index, const std::string& body)
    {
        ASSERT_TRUE(http->respondWithBody(index, body));
        frames(1);
    }
    // "POST /v1/reset-session" for every request sent, in order.
    std::vector<std::string> sent() const
    {
        std::vector<std::string> lines;
        for (const eng::HttpRequest& request : http->requests())
            lines.push_back(std::string(eng::httpMethodName(request.getMethod())) + " " +
                            request.getUrl().substr(kServerUrl.size()));
        return lines;
    }

    int plays(SOUNDENUM tag) const
    {
        int count = 0;
        for (const auto& effect : audio->playedEffects())
            count += effect.file == SoundManager::getSoundName(tag);
        return count;
    }

    static bool isBusy(eng::Node* node) { return node->getChildByTag(999) != nullptr; }

    // Some label under root shows exactly this text.
    static bool showsText(eng::Node* root, const std::string& text) { return test::showsText(root, text); }

    test::AssetFolder assets;
    std::shared_ptr<eng::MemoryKeyValueStore> store = std::make_shared<eng::MemoryKeyValueStore>();
    std::shared_ptr<eng::MemorySecureStore> secure = std::make_shared<eng::MemorySecureStore>();
    std::shared_ptr<eng::RecordingHttpClient> http = std::make_shared<eng::RecordingHttpClient>();
    std::shared_ptr<eng::BuildSettings> settings = std::make_shared<eng::BuildSettings>();
    std::shared_ptr<eng::RecordingAudioEngine> audio = std::make_shared<eng::RecordingAudioEngine>();
    std::shared_ptr<eng::RecordingUrlOpener> opener = std::make_shared<eng::RecordingUrlOpener>();
};

// A scene that stands in for the town in the factory table; counts how often it was made.
inline eng::Scene* townStandIn(int* made)
{
    eng::Scene* scene = eng::Scene::create();
    scene->setName("townStandIn");
    ++*made;
    return scene;
}

} // namespace towntest
