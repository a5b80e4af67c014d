#pragma once

#include "tests/game/server/PopUpFixture.h"

#include "game/hud/KRCoinsRefreshDelegate.h"
#include "game/hud/KRStreakDelegate.h"
#include "game/hud/KRTreasureMapHuntDelegate.h"

#include "game/core/BaseLayer.h"
#include "game/core/KRPlayerProfileData.h"
#include "game/core/KRPopUp.h"
#include "game/core/KRSettingsScreenDelegate.h"
#include "game/core/MineDataManager.h"
#include "game/core/PlaceholderSizes.h"
#include "game/core/ScreenFactories.h"
#include "game/core/SoundManager.h"
#include "game/core/WBXAppManager.h"

#include "engine/scene/Factory.h"
#include "engine/scene/Layer.h"
#include "engine/services/RecordingAudioEngine.h"
#include "engine/ui/Sprite.h"

#include <string>
#include <vector>

namespace hudtest {

using servertest::kFrame;
using servertest::kWinHeight;
using servertest::kWinWidth;

inline const std::string kToken = "eyJhbGciOiJIUzI1NiJ9.hud-popups";

// The town or the mine as the HUD's popups see it: a scene layer that takes the
// delegate calls, with an interface layer in front that holds the popups.
class SceneLayerStandIn : public BaseLayer,
                          public KRSettingsScreenDelegate,
                          public KRCoinsRefreshDelegate,
                          public KRStreakDelegate,
                          public KRTreasureMapHuntDelegate {
public:
    static SceneLayerStandIn* create()
    {
        auto* layer = new SceneLayerStandIn();
        return eng::autoreleaseIfInitialized(layer, layer->init());
    }
    bool init() override
    {
        if (!BaseLayer::init())
            return false;
        ui = eng::Layer::create();
        addChild(ui, 1000);
        return true;
    }

    void settingButtonCallback(int code) override { calls.push_back("settings " + std::to_string(code)); }
    void updateHudLayerCoins() override { calls.push_back("coins"); }
    void streakButtonCallback(int result) override { calls.push_back("streak " + std::to_string(result)); }
    void treasureButtonCallback(int result) override { calls.push_back("treasure " + std::to_string(result)); }

    eng::Node* ui { nullptr };
    std::vector<std::string> calls;
};

// A signed-in player in the town, with the launch's placeholder sizes.
class HudPopupFixture : public servertest::PopUpFixture {
protected:
    HudPopupFixture()
    {
        PlaceholderSizes::registerFor({ kWinWidth, kWinHeight });
        sceneLayer = SceneLayerStandIn::create();
        scene->addChild(sceneLayer);
        WBXAppManager::sharedInstance()->currentScene = SCENE_TOWN;
        KRPlayerProfileData::getInstance()->setPlayerAuthToken(kToken);
        ScreenFactories::clear();
    }
    ~HudPopupFixture() override
    {
        ScreenFactories::clear();
        WBXAppManager::sharedInstance()->currentScene = SCENE_START;
        MineDataManager::getInstance()->isPopUpOpen = false;
    }

    // Adds the popup to the scene's interface layer as the HUD's handlers do and
    // lets its entrance finish.
    template <class T>
    T* open(T* popup)
    {
        keep(popup);
        sceneLayer->ui->addChild(popup, 500);
        MineDataManager::getInstance()->isPopUpOpen = true;
        settle();
        return popup;
    }

    // How many times the effect has started.
    static int plays(SOUNDENUM tag)
    {
        int count = 0;
        for (const auto& effect : dynamic_cast<eng::RecordingAudioEngine&>(eng::Services::audio()).playedEffects())
            count += effect.file == SoundManager::getSoundName(tag);
        return count;
    }
    static bool popUpOpen() { return MineDataManager::getInstance()->isPopUpOpen; }
    std::string lastBody() const { return http->requests().empty() ? "<none>" : http->requests().back().getBody(); }
    std::string lastUrl() const { return http->requests().empty() ? "<none>" : http->requests().back().getUrl(); }
    void answerLast(const std::string& reply) { answer(http->requests().size() - 1, reply); }

    // A touch on the widget's centre, one phase a frame.
    void press(eng::Node* widget)
    {
        director().getTouchDispatcher().touchBegan(1, centre(widget));
        frames(1);
    }
    void release(eng::Node* widget)
    {
        director().getTouchDispatcher().touchEnded(1, centre(widget));
        frames(1);
    }
    static eng::Vec2 centre(const eng::Node* widget) { return centreOf(widget); }

    // The name of the image the sprite or button shows.
    static std::string imageOf(const eng::Texture* texture) { return texture ? texture->getFileName() : "<none>"; }

    // The generic popup of that type on the node, if it shows one.
    static eng::Node* messageOn(eng::Node* node, Popup_Type type = POPUP_MESSAGE) { return node->getChildByTag(type); }
    void dismissMessage(eng::Node* node)
    {
        eng::Node* message = messageOn(node);
        ASSERT_NE(message, nullptr);
        tap(message, TAG_POPUP_OK);
    }

    SceneLayerStandIn* sceneLayer { nullptr };
};

} // namespace hudtest
