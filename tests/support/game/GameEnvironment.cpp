/*
 * Surrounds each test with a full reset of the process-wide state. The constructor installs the
 * fixture's own service objects and then resets the singletons; the destructor undoes this in
 * reverse. In between, the helpers set up a view, register image sizes, step the director and
 * count played effects.
 */
#include "tests/support/game/GameEnvironment.h"

#include "tests/support/DummyApiKey.h"

#include "game/server/KRServerListener.h"

#include "game/core/KRAds.h"
#include "game/core/MineDataManager.h"
#include "game/core/ScreenFactories.h"
#include "game/core/WBXAppManager.h"

#include "engine/assets/ImageSizeRegistry.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/services/Services.h"

namespace test {
namespace {

// Every singleton back to what a fresh process finds. The director goes first:
// leaving scenes may still clear delegates and queue work.
void resetSingletons()
{
    director().reset();
    eng::MainThreadQueue::instance().clear();
    eng::ImageSizeRegistry::getInstance().clear();
    ScreenFactories::clear();
    MineDataManager::createInstance();
    WBXAppManager::sharedInstance()->currentScene = SCENE_START;
    KRServerListener::getInstance()->setKRServerDelegate(nullptr);
    // Unlike the singletons above, the ads object may not exist yet, and then there is no delegate
    // to clear.
    if (KRAds* ads = KRAds::existingInstance())
        ads->setAdsDelegate(nullptr);
}

} // namespace

GameEnvironment::GameEnvironment()
{
    // Drops whatever was installed before, so the services set below start from a clean slate.
    eng::Services::reset();
    settings->setServerUrl(kGameServerUrl);
    settings->setApiKey(kDummyApiKey);
    eng::Services::setStore(store);
    eng::Services::setSecureStore(secure);
    eng::Services::setHttpClient(http);
    eng::Services::setBuildSettings(settings);
    eng::Services::setAudio(audio);
    eng::Services::setUrlOpener(opener);
    resetSingletons();
}

GameEnvironment::~GameEnvironment()
{
    // The singletons go first, so that scenes being left still find this test's services; the
    // members holding them outlive this body.
    resetSingletons();
    eng::Services::reset();
}

void GameEnvironment::useView(eng::Size frame, eng::Size design)
{
    eng::GLView* view = eng::GLView::createWithFrameSize("test", frame);
    view->setDesignResolutionSize(design.width, design.height, eng::ResolutionPolicy::EXACT_FIT);
    director().setOpenGLView(view);
}

void GameEnvironment::registerSizes(std::initializer_list<std::pair<const char*, eng::Size>> sizes)
{
    for (const auto& [name, size] : sizes)
        eng::ImageSizeRegistry::getInstance().registerSize(name, size);
}

void GameEnvironment::frames(int count)
{
    for (int i = 0; i < count; ++i)
        director().step(kStep);
}

int GameEnvironment::plays(SOUNDENUM tag) const
{
    int count = 0;
    // The comparison adds 1 or 0, so files a, b, a give 2 for a's tag. Tags that share a file name
    // are counted together.
    for (const auto& effect : audio->playedEffects())
        count += effect.file == SoundManager::getSoundName(tag);
    return count;
}

} // namespace test
