#pragma once

#include "tests/support/NodeSearch.h"
#include "tests/support/game/GameEnvironment.h"

#include "game/hud/KRHUDLayer.h"
#include "game/hud/KRHUDLayerDelegate.h"

#include "game/core/BaseLayer.h"
#include "game/core/BaseScene.h"
#include "game/core/MineDataManager.h"
#include "game/core/PlaceholderSizes.h"
#include "game/core/SoundManager.h"
#include "game/core/WBXAppManager.h"

#include "engine/scene/Director.h"
#include "engine/services/RecordingHttpClient.h"
#include "engine/services/RecordingUrlOpener.h"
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

// The game environment running a scene of the frame size with the HUD's
// placeholder sizes.
class HudFixture : public test::GameEnvironment {
protected:
    explicit HudFixture(eng::Size frame = { 1136, 640 })
    {
        useView(frame, kDesign);
        PlaceholderSizes::registerFor(kDesign);
        BaseScene* scene = BaseScene::create();
        carrier = RecordingScene::create();
        scene->addChild(carrier);
        director().runWithScene(scene);
        frames(1);
    }

    // Lets entrance animations finish, so that touches land where the layout says.
    static void settle() { director().advance(1.0f, kFrame); }

    // A HUD for the scene code, carried as the town carries it.
    KRHUDLayer* makeHud(int sceneCode)
    {
        hud = KRHUDLayer::createFor(static_cast<Scene_Type>(sceneCode));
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
        ASSERT_NE(widget, nullptr);
        tapAt(centreOf(widget));
    }
    void tap(int tag) { tap(find(hud, tag)); }

    // Types into the field of that tag as the keyboard would.
    static void type(eng::Node* root, int tag, const std::string& text) { test::typeInto(root, tag, text); }
    // Some label under root shows exactly this text.
    static bool showsText(eng::Node* root, const std::string& text) { return test::showsText(root, text); }
    static std::string labelText(eng::Node* label)
    {
        auto* text = dynamic_cast<eng::Label*>(label);
        return text ? text->getString() : "<no label>";
    }

    static constexpr eng::Size kDesign { 1136, 640 };

    // The link opener, by the name the HUD's tests give it.
    std::shared_ptr<eng::RecordingUrlOpener>& links = opener;
    RecordingScene* carrier { nullptr };
    KRHUDLayer* hud { nullptr };
};

} // namespace hudtest
