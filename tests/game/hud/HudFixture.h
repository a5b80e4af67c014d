/*
 * Builds a running scene around a KRHUDLayer and drives it by touches. The constructor installs
 * the services, then the view, the image sizes and the scene with its carrier layer; makeHud adds
 * the HUD to that carrier. The touch helpers go through the director's dispatcher, and button ids
 * come back through the delegate into the carrier's list. Services and managers are shared by the
 * whole program, so the destructor clears them for the next test.
 */
#pragma once

#include "tests/support/AssetFolder.h"
#include "tests/support/NodeSearch.h"
#include "tests/support/DummyApiKey.h"

#include "game/hud/KRHUDLayer.h"
#include "game/hud/KRHUDLayerDelegate.h"

#include "game/server/KRServerListener.h"

#include "game/core/BaseLayer.h"
#include "game/core/BaseScene.h"
#include "game/core/MineDataManager.h"
#include "game/core/PlaceholderSizes.h"
#include "game/core/SoundManager.h"
#include "game/core/WBXAppManager.h"

#include "engine/assets/ImageSizeRegistry.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/services/BuildSettings.h"
#include "engine/services/MemoryKeyValueStore.h"
#include "engine/services/MemorySecureStore.h"
#include "engine/services/RecordingAudioEngine.h"
#include "engine/services/RecordingHttpClient.h"
#include "engine/services/RecordingUrlOpener.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Label.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace hudtest {

constexpr float kFrame = 1.0f / 60;

// The scene that carries the HUD, as the town and the mine do: it records every
// id the HUD hands on.
class RecordingScene : public BaseLayer, public KRHUDLayerDelegate {
public:
    static RecordingScene* create()
    {
        auto* layer = new RecordingScene();
        // The layer is handed to autorelease, so it lives on only through the parent it is added
        // to.
        return eng::autoreleaseIfInitialized(layer, layer->init());
    }
    void hudButtonDelegate(int id) override { ids.push_back(id); }

    std::vector<int> ids;
};

// A running scene of the frame size with the HUD's placeholder sizes, in-memory
// storage, and recording audio, HTTP and link services.
class HudFixture : public ::testing::Test {
protected:
    explicit HudFixture(eng::Size frame = { 1136, 640 })
    {
        // The services come first, so that code run while the scene is built finds these and not
        // what an earlier test left.
        eng::Services::setStore(store);
        eng::Services::setSecureStore(secure);
        eng::Services::setHttpClient(http);
        eng::Services::setAudio(audio);
        eng::Services::setUrlOpener(links);
        settings->setServerUrl("http://127.0.0.1:4000");
        settings->setApiKey(test::kDummyApiKey);
        eng::Services::setBuildSettings(settings);
        // Callbacks still queued by an earlier test could otherwise run in this one.
        eng::MainThreadQueue::instance().clear();
        MineDataManager::createInstance();

        director().reset();
        eng::GLView* view = eng::GLView::createWithFrameSize("test", frame);
        view->setDesignResolutionSize(kDesign.width, kDesign.height, eng::ResolutionPolicy::EXACT_FIT);
        director().setOpenGLView(view);
        // The layout is measured from registered sizes, so they must be in place before a HUD is
        // created.
        PlaceholderSizes::registerFor(kDesign);
        BaseScene* scene = BaseScene::create();
        carrier = RecordingScene::create();
        scene->addChild(carrier);
        director().runWithScene(scene);
        // The first step brings the scene on before a test adds to it.
        frames(1);
    }
    ~HudFixture() override
    {
        // The listener outlives the scene, so its delegate is dropped before the reset destroys
        // the nodes it may point to.
        KRServerListener::getInstance()->setKRServerDelegate(nullptr);
        director().reset();
        eng::ImageSizeRegistry::getInstance().clear();
        eng::MainThreadQueue::instance().clear();
        WBXAppManager::sharedInstance()->currentScene = SCENE_START;
        // Services go last, because nodes may still reach for one while they are torn down.
        eng::Services::reset();
    }

    static eng::Director& director() { return eng::Director::getInstance(); }
    static void frames(int count)
    {
        for (int i = 0; i < count; ++i)
            director().step(kFrame);
    }
    // Lets entrance animations finish, so that touches land where the layout says.
    static void settle() { director().advance(1.0f, kFrame); }

    // A HUD for the scene code, carried as the town carries it.
    KRHUDLayer* makeHud(int sceneCode)
    {
        // KRHUDLayer::create takes no argument; the scene code reaches the HUD through this shared
        // field, so it must be set first.
        WBXAppManager::sharedInstance()->currentScene = sceneCode;
        hud = KRHUDLayer::create();
        hud->hudLayerDelegate = carrier;
        hud->setName("HUD_LAYER");
        carrier->addChild(hud, 100);
        frames(1);
        return hud;
    }

    // The first node with the tag under root, depth first.
    static eng::Node* find(eng::Node* root, int tag) { return test::findByTag(root, tag); }
    // Null means either that no node has the tag or that the node is of another type.
    template <class T>
    static T* find(eng::Node* root, int tag) { return dynamic_cast<T*>(find(root, tag)); }

    static eng::Vec2 centreOf(const eng::Node* node)
    {
        const eng::Size size = node->getContentSize();
        return node->convertToWorldSpace({ size.width / 2, size.height / 2 });
    }
    // The touch id is fixed at 1, so the phases of successive calls belong to one touch. The frame
    // step after each lets it take effect.
    static void touch(void (eng::TouchDispatcher::*phase)(int, eng::Vec2), eng::Vec2 at)
    {
        (director().getTouchDispatcher().*phase)(1, at);
        frames(1);
    }
    static void tapAt(eng::Vec2 at)
    {
        touch(&eng::TouchDispatcher::touchBegan, at);
        touch(&eng::TouchDispatcher::touchEnded, at);
    }
    static void tap(eng::Node* widget)
    {
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_NE(widget, nullptr);
        tapAt(centreOf(widget));
    }
    // The search starts at hud, so makeHud has to come first.
    void tap(int tag) { tap(find(hud, tag)); }

    // How many times the effect of the tag has started.
    int plays(SOUNDENUM tag) const
    {
        int count = 0;
        // The record is not cleared between taps, so the count grows over the whole test.
        for (const auto& effect : audio->playedEffects())
            count += effect.file == SoundManager::getSoundName(tag);
        return count;
    }
    // Types into the field of that tag as the keyboard would.
    static void type(eng::Node* root, int tag, const std::string& text) { test::typeInto(root, tag, text); }
    // Some label under root shows exactly this text.
    static bool showsText(eng::Node* root, const std::string& text) { return test::showsText(root, text); }
    static std::string labelText(eng::Node* label)
    {
        auto* text = dynamic_cast<eng::Label*>(label);
        // The fallback covers a null node as well as one of another class, so a comparison fails
        // with readable text.
        return text ? text->getString() : "<no label>";
    }

    static constexpr eng::Size kDesign { 1136, 640 };

    test::AssetFolder assets;
    std::shared_ptr<eng::MemoryKeyValueStore> store = std::make_shared<eng::MemoryKeyValueStore>();
    std::shared_ptr<eng::MemorySecureStore> secure = std::make_shared<eng::MemorySecureStore>();
    std::shared_ptr<eng::RecordingHttpClient> http = std::make_shared<eng::RecordingHttpClient>();
    std::shared_ptr<eng::RecordingAudioEngine> audio = std::make_shared<eng::RecordingAudioEngine>();
    std::shared_ptr<eng::RecordingUrlOpener> links = std::make_shared<eng::RecordingUrlOpener>();
    std::shared_ptr<eng::BuildSettings> settings = std::make_shared<eng::BuildSettings>();
    // Neither pointer owns its layer; both are valid only until the director is reset.
    RecordingScene* carrier { nullptr };
    KRHUDLayer* hud { nullptr };
};

} // namespace hudtest
