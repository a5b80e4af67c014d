#pragma once

#include "TownFixture.h"

#include "game/town/KRAuthenticationScene.h"

#include "game/core/KRGameState.h"
#include "game/core/KRPlayerProfileData.h"
#include "game/core/PlaceholderSizes.h"

#include "engine/scene/LayerColor.h"
#include "engine/scene/TouchDispatcher.h"

#include <cmath>
#include <string>

namespace towntest {

// The town on a 1136 x 640 window with the launch's placeholder sizes (so the
// street has the shape players see without the art) and a signed-in player
// unless a test enters otherwise.
class TownSceneFixture : public TownFixture {
protected:
    static constexpr float kStreetWidth = 2 * kWinWidth;
    static constexpr float kTile = kWinWidth / 20;

    TownSceneFixture() { PlaceholderSizes::registerFor({ kWinWidth, kWinHeight }); }

    // Enters a new town with the stored token and "ExitMine" flag.
    KRAuthenticationScene* enter(const std::string& token = kSignedIn, bool fromMine = false)
    {
        // A town still running would clear "ExitMine" when it leaves, after this one has stored it.
        if (running()) {
            director().replaceScene(eng::Scene::create());
            frames(1);
        }
        KRPlayerProfileData::getInstance()->setPlayerAuthToken(token);
        KRGameState::setMineExited(fromMine);
        run(KRAuthenticationScene::createScene());
        return town();
    }
    static KRAuthenticationScene* town()
    {
        eng::Scene* scene = running();
        return scene ? scene->getChildByName<KRAuthenticationScene>(KRAuthenticationScene::kLayerName) : nullptr;
    }
    static eng::Node* street(const char* name) { return town()->getWorldLayer()->getChildByName(name); }
    static eng::Node* onStreet(const char* building, int tag) { return street(building)->getChildByTag(tag); }
    static eng::Node* arrow(const char* name) { return town()->getUiLayer()->getChildByName(name); }

    static void seconds(float time) { frames(static_cast<int>(std::ceil(time / kFrame))); }

    // Puts the miner there, the camera after him, and lets the tick see it.
    static void standAt(float x)
    {
        BaseSprite* miner = town()->getPlayer();
        miner->setPositionX(x);
        town()->moveScreenPosition();
        frames(2);
    }

    static eng::TouchDispatcher& touches() { return director().getTouchDispatcher(); }
    static void press(eng::Node* node, int finger = 1)
    {
        touches().touchBegan(finger, centreOf(node));
        frames(1);
    }
    static void release(eng::Node* node, int finger = 1)
    {
        touches().touchEnded(finger, centreOf(node));
        frames(1);
    }
    // Slides off the node before lifting: the widget hears a cancel.
    static void slideOff(eng::Node* node, int finger = 1)
    {
        const eng::Vec2 away = centreOf(node) + eng::Vec2(0, 300);
        touches().touchMoved(finger, away);
        frames(1);
        touches().touchEnded(finger, away);
        frames(1);
    }

    // Effects started and never stopped, of that sound.
    int looping(SOUNDENUM tag) const
    {
        int count = 0;
        for (const auto& effect : audio->playedEffects())
            count += effect.file == SoundManager::getSoundName(tag) && audio->activeEffects().count(effect.id);
        return count;
    }
};

} // namespace towntest
