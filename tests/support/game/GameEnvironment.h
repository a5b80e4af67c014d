#pragma once

#include "tests/support/AssetFolder.h"
#include "tests/support/DummyApiKey.h"
#include "tests/support/SceneHelpers.h"

#include "game/server/KRServerListener.h"

#include "game/core/MineDataManager.h"
#include "game/core/SoundManager.h"
#include "game/core/WBXAppManager.h"

#include "engine/assets/ImageSizeRegistry.h"
#include "engine/base/Geometry.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/services/BuildSettings.h"
#include "engine/services/MemoryKeyValueStore.h"
#include "engine/services/MemorySecureStore.h"
#include "engine/services/RecordingAudioEngine.h"
#include "engine/services/RecordingHttpClient.h"
#include "engine/services/RecordingUrlOpener.h"
#include "engine/services/Services.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

namespace test {

// The server every game test speaks to; nothing listens there unless a test starts it.
inline const std::string kGameServerUrl = "http://127.0.0.1:4000";

// One clean game for one test, built and torn down the same way for every
// fixture: a fresh asset folder, in-memory storage, recording HTTP, audio and
// link services, the build settings of the test server, and every engine and
// game singleton as a fresh process finds it (no scene, no view, no queued work,
// no registered art sizes, an empty screen factory table, no popup up, the start
// scene, no server or ads delegate). A test that forgets a singleton cannot
// inherit the last test's state. Fixtures add the window and the scene they need.
class GameEnvironment : public ::testing::Test {
protected:
    static constexpr float kStep = 1.0f / 60;

    GameEnvironment();
    ~GameEnvironment() override;

    // The scene helpers, for fixtures and tests of every namespace.
    static eng::Director& director() { return test::director(); }
    static eng::Vec2 centreOf(const eng::Node* node) { return test::centreOf(node); }
    // A view of the frame size over the design area, stretched to fit.
    static void useView(eng::Size frame, eng::Size design);
    static void registerSizes(std::initializer_list<std::pair<const char*, eng::Size>> sizes);
    // Runs that many frames of the engine clock.
    static void frames(int count);
    // How many times the effect of the tag has started.
    int plays(SOUNDENUM tag) const;

    AssetFolder assets;
    std::shared_ptr<eng::MemoryKeyValueStore> store = std::make_shared<eng::MemoryKeyValueStore>();
    std::shared_ptr<eng::MemorySecureStore> secure = std::make_shared<eng::MemorySecureStore>();
    std::shared_ptr<eng::RecordingHttpClient> http = std::make_shared<eng::RecordingHttpClient>();
    std::shared_ptr<eng::BuildSettings> settings = std::make_shared<eng::BuildSettings>();
    std::shared_ptr<eng::RecordingAudioEngine> audio = std::make_shared<eng::RecordingAudioEngine>();
    std::shared_ptr<eng::RecordingUrlOpener> opener = std::make_shared<eng::RecordingUrlOpener>();
};

} // namespace test
