/*
 * Adds the hire board or the hired-miners map to a plain screen, passes server replies straight to
 * its response handler and saves a picture of the result. The fixture's constructor starts the
 * program, so each test begins with a running `screen` to attach its popup to.
 */
#include "ShotFixture.h"

#include "game/town/KRHireMiner.h"
#include "game/town/KRMap.h"

#include "game/server/ServerRequest.h"

#include "game/core/BaseLayer.h"
#include "game/core/BaseScene.h"
#include "game/core/KRPopUp.h"
#include "game/core/ResourceSetup.h"

#include "engine/scene/Director.h"
#include "engine/ui/ScrollView.h"

#include <cstdlib>
#include <filesystem>

namespace {

// The hire board and the hired-miners map over a screen, through the desktop
// program with no game art. Set KORVEL_KEEP_SCREENSHOTS to a folder to keep
// the pictures and look at them.
class TownPopupsShotTest : public apptest::ShotFixture {
protected:
    TownPopupsShotTest() { screen = startPlainScreen(); }

    static picojson::object parse(const std::string& text)
    {
        // The parse error is not looked at here: malformed text leaves no object in `value`, and
        // get() then fails instead of returning an empty object.
        picojson::value value;
        picojson::parse(value, text);
        return value.get<picojson::object>();
    }

    BaseLayer* screen = nullptr;
};

TEST_F(TownPopupsShotTest, TheHireBoardShowsOneReadableCardWithAStampedNeighbour)
{
    KRHireMiner* board = KRHireMiner::showShopPopup();
    ASSERT_NE(board, nullptr);
    screen->addChild(board, Z_POPUP);
    // Two miners are offered and the hired list names "p", so the second card is the one already
    // taken.
    board->serverResponseCompletedWithData(REQ_GET_MINERS, parse(R"({"miners":[
        {"name":"Gorvin","_id":"g","price":2500,"hoursToUse":8,"blocksPerHour":17.5},
        {"name":"Pellam","_id":"p","price":3000,"hoursToUse":12,"blocksPerHour":20}],
        "hiredMiners":[{"minerId":"p"}]})"));
    runSeconds(1.5);
    saveShot("hire-board.png");
    // A hired miner keeps its card, so both count.
    EXPECT_EQ(board->scroll()->getChildrenCount(), 2u);
}

TEST_F(TownPopupsShotTest, TheMapShowsTheHiredMinersWithTheirBoards)
{
    KRMap* map = KRMap::showShopPopup();
    ASSERT_NE(map, nullptr);
    screen->addChild(map, Z_POPUP);
    runSeconds(0.5);
    map->serverResponseCompletedWithData(REQ_GET_MINERS, parse(R"({"miners":[
        {"name":"Gorvin","_id":"g","price":2500,"hoursToUse":8,"blocksPerHour":17.5},
        {"name":"Pellam","_id":"p","price":2500,"hoursToUse":8,"blocksPerHour":17.5},
        {"name":"Brisko","_id":"b","price":2500,"hoursToUse":8,"blocksPerHour":17.5}]})"));
    // This reply carries only ids and end times, so the names come from the miners reply before
    // it. Hired are "g" and "b", the first and third of that list, so matching by position instead
    // of id would show the wrong miner.
    map->serverResponseCompletedWithData(REQ_GET_HIRED_MINERS, parse(R"({"serverTime":1000000,
        "hiredMiners":[{"minerId":"g","endTime":10015},{"minerId":"b","endTime":30000}]})"));
    runSeconds(1.2);
    saveShot("hired-map.png");
    // The map's repeating tick must still be scheduled after both replies are in.
    EXPECT_TRUE(map->isScheduled(KRMap::kTickKey));
}

} // namespace
