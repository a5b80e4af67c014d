#pragma once

#include "game/mine/GroundTile.h"
#include "game/mine/KRGamePlay.h"
#include "game/mine/VignetteSprite.h"

#include "game/core/KRActivityIndicator.h"
#include "game/core/KRPlayerProfileData.h"
#include "game/core/PlaceholderSizes.h"
#include "game/core/ScreenFactories.h"
#include "game/core/SoundManager.h"

#include "tests/support/TilesReplyBuilder.h"
#include "tests/support/game/GameEnvironment.h"

#include "engine/base/RefPtr.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/RecordingHttpClient.h"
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

// The game environment on a 960 x 640 window with the launch's placeholder sizes
// (tiles 128 x 128), a signed-in player and a stand-in town behind the town slot
// of the factory table.
class MineFixture : public test::GameEnvironment {
protected:
    MineFixture()
    {
        useView({ kWinWidth, kWinHeight }, { kWinWidth, kWinHeight });
        PlaceholderSizes::registerFor({ kWinWidth, kWinHeight });
        ScreenFactories::setSceneFactory(ScreenFactories::SceneId::TOWN, [this] {
            ++townsMade;
            eng::Scene* town = eng::Scene::create();
            town->setName("town");
            return town;
        });
        KRPlayerProfileData::getInstance()->setPlayerAuthToken(kToken);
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

    bool isBusy() const { return mine->getChildByTag(KRActivityIndicator::TAG_OVERLAY) != nullptr; }

    // How often the effect was played, and how many requests went to the path.
    int effectPlays(SOUNDENUM tag) const { return plays(tag); }
    std::size_t requestsTo(const std::string& path) const
    {
        std::size_t count = 0;
        for (std::size_t i = 0; i < http->requests().size(); ++i)
            count += requestPath(i) == path;
        return count;
    }

    eng::Node* control(const char* name) const { return mine->getUiLayer()->getChildByName(name); }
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

    KRGamePlay* mine { nullptr };
    eng::RefPtr<KRGamePlay> keptMine;
    int townsMade { 0 };
};

} // namespace minetest
