/*
 * Dirties the process-wide singletons inside one test environment, destroys it, then builds a
 * second one and checks that they read as untouched. The first environment's scope has to close
 * before the second opens, since the clean-up under test happens between the two. Work left in the
 * main-thread queue is checked last, by running whatever is still pending.
 */
#include "tests/support/game/GameEnvironment.h"

#include "game/server/KRServerDelegate.h"

#include "game/core/ScreenFactories.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// One environment's lifetime, as a fixture gets it.
struct Lifetime : test::GameEnvironment {
    // The test base class leaves TestBody pure virtual, so it needs a body here before a Lifetime
    // can be created directly.
    void TestBody() override { }
    using GameEnvironment::useView;
};

struct SilentDelegate : KRServerDelegate {
    void serverResponseComplete(int) override { }
    void serverListenerResponseFaliure(int, std::string) override { }
    void serverResponseCompletedWithData(int, picojson::object) override { }
};

// Whatever one test leaves in the singletons, the next one starts from what a fresh process finds.
TEST(GameEnvironmentTest, TheNextTestInheritsNothing)
{
    // Outlives the inner scope, so the pointer handed to the listener stays valid while the first
    // environment is torn down.
    SilentDelegate delegate;
    {
        auto first = std::make_unique<Lifetime>();
        first->useView({ 960, 640 }, { 960, 640 });
        eng::Director::getInstance().runWithScene(eng::Scene::create());
        MineDataManager::getInstance()->isPopUpOpen = true;
        WBXAppManager::sharedInstance()->currentScene = SCENE_MINE;
        KRServerListener::getInstance()->setKRServerDelegate(&delegate);
        ScreenFactories::setSceneFactory(ScreenFactories::SceneId::TOWN, [] { return eng::Scene::create(); });
        eng::ImageSizeRegistry::getInstance().registerSize("left.png", { 10, 10 });
        // Fails only if the closure is still queued when runPending is called under the second
        // environment.
        eng::MainThreadQueue::instance().post([] { FAIL() << "work queued by the last test ran"; });
    }
    Lifetime next;
    EXPECT_EQ(eng::Director::getInstance().getRunningScene(), nullptr);
    EXPECT_FALSE(MineDataManager::getInstance()->isPopUpOpen);
    EXPECT_EQ(WBXAppManager::sharedInstance()->currentScene, SCENE_START);
    EXPECT_EQ(KRServerListener::getInstance()->getKRServerDelegate(), nullptr);
    EXPECT_EQ(ScreenFactories::createScene(ScreenFactories::SceneId::TOWN), nullptr);
    EXPECT_FALSE(eng::ImageSizeRegistry::getInstance().getSize("left.png").has_value());
    eng::MainThreadQueue::instance().runPending();
}

} // namespace
