/*
 * These tests follow the way from a death in the mine through the hospital cut scene to the town.
 * After about 17 seconds the scene asks the server to restore the bars, and the town follows once
 * the reply, or the player's OK on an error, has arrived. Without a login there is no request, yet
 * the player still recovers and moves on. Time is stepped by hand, with one check just before a
 * deadline and one just after.
 */
#include "MineFixture.h"

#include "game/mine/KRHospitalScene.h"

#include "game/hud/KRHUDLayer.h"

#include "game/core/KRGameState.h"
#include "game/core/KRPopUp.h"
#include "game/core/WBXAppManager.h"

using namespace minetest;

namespace {

class KRHospitalSceneTest : public MineFixture {
protected:
    KRHospitalScene* enterHospital()
    {
        eng::Scene* scene = KRHospitalScene::createScene();
        director().replaceScene(scene);
        frames(1);
        // The hospital is expected to be the scene's last child, and the cast gives null if it is
        // something else. The extra reference keeps it alive after the town has replaced its
        // scene.
        hospital = dynamic_cast<KRHospitalScene*>(scene->getChildren().back());
        kept = hospital;
        return hospital;
    }
    bool inTown() const { return director().getRunningScene() && director().getRunningScene()->getName() == "town"; }

    KRHospitalScene* hospital { nullptr };
    eng::RefPtr<KRHospitalScene> kept;
};

} // namespace

TEST_F(KRHospitalSceneTest, TheDeathInTheMineEndsInTheHospital)
{
    enterLoaded();
    mine->runHospitalScene();
    // Brackets the switch: still the mine at 2.2 s, the hospital by 2.4 s.
    run(2.2f);
    EXPECT_EQ(WBXAppManager::sharedInstance()->currentScene, SCENE_MINE);
    run(0.2f);
    EXPECT_EQ(WBXAppManager::sharedInstance()->currentScene, SCENE_HOSPITAL);
    EXPECT_TRUE(mine->isLeaving());
}

TEST_F(KRHospitalSceneTest, AfterTheCutSceneTheServerRestoresTheMinerAndTheTownFollows)
{
    KRGameState::setHealthPercentage(0);
    enterHospital();
    ASSERT_NE(hospital, nullptr);
    EXPECT_NE(hospital->getChildByTag(KRHospitalScene::kStretcherTag), nullptr);
    // Nothing has been sent at 16.9 s, and exactly one request by 17.1 s.
    run(16.9f);
    EXPECT_TRUE(http->requests().empty());
    run(0.2f);
    ASSERT_EQ(http->requests().size(), 1u);
    EXPECT_EQ(requestPath(0), "/v1/user-stats");
    EXPECT_EQ(http->requests()[0].getBody(), R"({"progressBar":{"health":"100","water":"100"},"type":1})");
    EXPECT_NE(hospital->getChildByTag(KRActivityIndicator::TAG_OVERLAY), nullptr);
    answer(0, R"({"statusCode":200,"stats":{"coins":12}})");
    EXPECT_FLOAT_EQ(KRGameState::getCoins(), 12);
    EXPECT_EQ(KRGameState::getHealthPercentage(), 100);
    run(0.2f);
    EXPECT_TRUE(inTown());
}

TEST_F(KRHospitalSceneTest, AFailureStillLeadsToTheTownOnOk)
{
    KRGameState::setCoins(5);
    enterHospital();
    run(17.1f);
    answer(0, R"({"statusCode":500,"msg":"Closed"})");
    ASSERT_NE(hospital->getChildByTag(POPUP_MESSAGE), nullptr);
    hospital->okButtonAction(POPUP_MESSAGE);
    // The bars are restored locally even though the server refused, while the coins keep their old
    // value of 5.
    EXPECT_EQ(KRGameState::getWaterPercentage(), 100);
    EXPECT_FLOAT_EQ(KRGameState::getCoins(), 5);
    run(0.2f);
    EXPECT_TRUE(inTown());
}

TEST_F(KRHospitalSceneTest, TheHospitalNeverKeepsThePlayer)
{
    for (const bool signedIn : { false, true }) {
        // Both rounds share the request list and the town counter, so they start from zero each
        // time.
        http->clear();
        townsMade = 0;
        KRPlayerProfileData::getInstance()->setPlayerAuthToken(signedIn ? kToken : "");
        enterHospital();
        run(17.1f);
        // Only a signed-in player has a request waiting to be answered.
        if (signedIn)
            answer(0, R"({"statusCode":200})");
        run(0.2f);
        EXPECT_EQ(townsMade, 1) << signedIn;
        EXPECT_EQ(KRGameState::getHealthPercentage(), 100) << signedIn;
    }
}

TEST_F(KRHospitalSceneTest, ADeathBeforeTheTilesNamesTheStartTile)
{
    enterMine();
    mine->runHospitalScene();
    frames(1);
    // Stays empty if no such request was sent, so the comparison below fails in that case too.
    std::string body;
    for (std::size_t i = 0; i < http->requests().size(); ++i)
        if (requestPath(i) == "/v1/die-user")
            body = http->requests()[i].getBody();
    EXPECT_EQ(body, R"({"index":1564})");
    mine->checkForLastTile();
    EXPECT_EQ(mine->getUiLayer()->getChildByTag(POPUP_LAST_TILE), nullptr);
}
