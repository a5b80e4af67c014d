#pragma once

#include "TownSceneFixture.h"

#include "game/town/KRHireMiner.h"

#include "game/screens/KRBuyBitcoin.h"
#include "game/screens/KRCredits.h"
#include "game/screens/KRCryptoMining.h"
#include "game/screens/KRGlinter.h"
#include "game/screens/KRNFTDetails.h"
#include "game/screens/KRReferralProgram.h"
#include "game/screens/KRSettingsScreen.h"
#include "game/screens/KRVisitLinks.h"

#include "game/shop/KRBackPack.h"

#include "game/hud/HUDButton.h"
#include "game/hud/KRHUDLayer.h"
#include "game/hud/KRMinedItems.h"
#include "game/hud/KRPauseScreen.h"
#include "game/hud/KRStreak.h"
#include "game/hud/KRTreasureMapHunt.h"

#include "game/server/KRLoginPopUp.h"
#include "game/server/KRTAndC.h"

#include "game/core/KRActivityIndicator.h"
#include "game/core/KRPopUp.h"
#include "game/core/MineDataManager.h"
#include "game/core/PopupResult.h"
#include "game/core/ToolBoxItem.h"

#include <functional>

namespace towntest {

inline const std::string kOk = R"({"statusCode":200})";
inline const std::string kGameData = "GET /v1/game-data?tileItems=true&allItems=true&props=true";
inline const std::string kStats = "GET /v1/user-stats";
inline const std::string kMiners = "GET /v1/miners";
inline const std::string kHired = "GET /v2/hiredMiners";
inline const std::string kComplete = "POST /v1/user/completehiredMinor";

// A game-data reply with the prop catalogue the town eats and drinks from.
inline const std::string kCatalogue = R"({"statusCode":200,"data":{"props":[{"_id":"p-food","name":"Food"},)"
                                      R"({"_id":"p-water","name":"Drinking_Water"}]}})";

// The town entered signed in, with the recording HTTP client answered a request
// at a time: the data chain's replies, the screens and popups the town opens.
class TownRepliesFixture : public TownSceneFixture {
protected:
    // Answers the last request sent with the body.
    void answerLast(const std::string& body)
    {
        ASSERT_FALSE(http->requests().empty());
        answer(http->requests().size() - 1, body);
    }
    // The town after its first replies: game data as given, then stats and miners as given.
    void chainTo(const std::string& gameData, const std::string& stats = R"({"statusCode":200,"stats":{}})",
                 const std::string& miners = kOk)
    {
        enter();
        answerLast(gameData);
        answerLast(stats);
        answerLast(miners);
    }
    static eng::Node* ui(const char* name) { return town()->getUiLayer()->getChildByName(name); }
    static eng::Node* ui(int tag) { return town()->getUiLayer()->getChildByTag(tag); }
    static bool showsMessage(const std::string& text)
    {
        eng::Node* message = ui(POPUP_MESSAGE);
        return message && showsText(message, text);
    }
    static KRLoginPopUp* loginForm() { return dynamic_cast<KRLoginPopUp*>(ui(KRAuthenticationScene::TAG_LOGIN_POPUP)); }
    // A hired-miners reply for the miners of the standard miners reply.
    static std::string hires(const std::string& list, const std::string& extra = R"(,"serverTime":1700000000000)")
    {
        return R"({"statusCode":200,"hiredMiners":[)" + list + "]" + extra + "}";
    }
    static std::string hire(const std::string& minerId, const std::string& endSeconds, const std::string& id)
    {
        return R"({"minerId":")" + minerId + R"(","endTime":)" + endSeconds + R"(,"_id":")" + id + R"("})";
    }
    static constexpr const char* kMinersReply = R"({"statusCode":200,"miners":[)"
        R"({"name":"Gorvin","_id":"m-gorvin","price":2500,"hoursToUse":8,"blocksPerHour":17.5},)"
        R"({"name":"PELLAM","_id":"m-pellam","price":3000.9,"hoursToUse":6,"blocksPerHour":20.25},)"
        R"({"name":"Nobody","_id":"m-x","price":1,"hoursToUse":1,"blocksPerHour":1},)"
        R"({"name":"Brisko","_id":"m-brisko","price":"cheap","hoursToUse":1,"blocksPerHour":1}]})";
};

} // namespace towntest
