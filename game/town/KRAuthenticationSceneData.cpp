/*
 * Fetches the player's data from the server and spreads the replies over KRGameState, the HUD, the
 * catalogues and the list of hires. The requests form a chain in which each reply starts the next:
 * game data, user stats, miners, hired miners. The order matters, because the stats name items by
 * ids that the game data has put into the catalogues. Running hires are counted down once a
 * second; when one ends its completion is posted, and that reply fetches the hires again, which
 * closes the loop.
 */
#include "game/town/KRAuthenticationScene.h"

#include "game/server/SignedInRequest.h"

#include "game/shop/KRBackPack.h"

#include "game/hud/KRHUDLayer.h"

#include "game/server/JsonReply.h"
#include "game/server/JsonText.h"
#include "game/server/KRTAndC.h"

#include "game/core/GameUtils.h"
#include "game/core/KRGameState.h"
#include "game/core/KRPlayerProfileData.h"
#include "game/core/SaturatingCount.h"

#include "engine/base/Log.h"
#include "engine/scene/Layer.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace {

constexpr const char* kTermsName = "KRTAndC";
constexpr int kTermsZ = 500;
constexpr float kCountdownSeconds = 1.0f;

// Each array element of the key that is an object, in order; anything else is skipped.
void forEachObject(const JsonReply& reply, const char* key, const std::function<void(const JsonReply&)>& visit)
{
    // A missing list is no error: nothing is visited, and the counts stored earlier stay as they
    // are.
    const picojson::array* list = reply.getArray(key);
    if (!list)
        return;
    for (const picojson::value& element : *list)
        if (const std::optional<JsonReply> item = JsonReply::asObject(element))
            visit(*item);
}

// An element's id and count under these keys, when both are there.
void forEachCount(const JsonReply& reply, const char* key, const char* idKey,
                  const std::function<void(const std::string&, int)>& visit)
{
    // An element with only one of the two is passed over and the loop goes on. Of {id, count 3},
    // {id} and {count 2}, only the first reaches visit.
    forEachObject(reply, key, [&](const JsonReply& item) {
        const std::optional<std::string> id = item.getString(idKey);
        const std::optional<int> count = item.getCount("count");
        if (id && count)
            visit(*id, *count);
    });
}

} // namespace

// Asks for the user stats, as the second link of the chain. onGameDataReply calls it once the
// catalogues are filled.
void KRAuthenticationScene::getTilePropCount()
{
    SignedInRequest::get(this, this, "", REQ_GET_USER_STATS);
}

void KRAuthenticationScene::getMinersDetail()
{
    SignedInRequest::get(this, this, "", REQ_GET_MINERS);
}

void KRAuthenticationScene::hiredMiner()
{
    // Stops the countdown before asking, so the old list does not tick on while the new one is on
    // its way. onHiredMinersReply starts it again if there is something to count.
    unschedule(kCountdownKey);
    SignedInRequest::get(this, this, "", REQ_GET_HIRED_MINERS);
}

// Passes no amounts, so the new balances must be in KRGameState before this is called. Does
// nothing while there is no HUD.
void KRAuthenticationScene::refreshHudBalances()
{
    if (!hudLayer)
        return;
    hudLayer->updateCoins();
    hudLayer->updateGlinters();
}

// First link of the chain. A reply without data ends it here, and the stats, miners and hires are
// then not asked for either.
void KRAuthenticationScene::onGameDataReply(const JsonReply& reply)
{
    const std::optional<JsonReply> data = reply.getObject("data");
    if (!data)
        return;
    // Must come before getTilePropCount, as the stats reply turns its ids into items and tiles
    // through these catalogues.
    catalogues.read(*data);
    forEachObject(*data, "allItems", [](const JsonReply& item) {
        const std::optional<std::string> name = item.getString("name");
        const std::optional<std::string> id = item.getString("_id");
        if (!name || !id)
            return;
        // This entry carries the exchange rate between coins and glinters in its quantity.
        if (*name == "Glinters") {
            if (const std::optional<double> rate = item.getNumber("quantity"))
                KRGameState::setCoinToGlinterValue(static_cast<float>(*rate));
        } else if (*name == kMediumBagType || *name == kSmallBagType) {
            const bool medium = *name == kMediumBagType;
            if (const std::optional<int> capacity = item.getCount("capacity"))
                medium ? KRGameState::setMediumBackpackCapacity(*capacity)
                       : KRGameState::setSmallBackpackCapacity(*capacity);
            // Stored even when the entry has no capacity, in which case the earlier capacity
            // stays. identifyBackPack later compares the player's bag with these ids.
            medium ? KRGameState::setMediumBackpackId(*id) : KRGameState::setSmallBackpackId(*id);
        }
    });
    if (data->getBool("isTermsAccepted") == false) {
        // The terms are laid over the town without holding up the chain: the code below still runs
        // and the stats are requested while they are showing.
        if (KRTAndC* terms = KRTAndC::createScene()) {
            terms->setName(kTermsName);
            uiLayer->addChild(terms, kTermsZ);
        }
    }
    if (const std::optional<std::string> zone = data->getString("timeZone")) {
        KRGameState::setTimeZone(*zone);
        eng::log("TIME ZONE %s", zone->c_str());
    }
    if (const std::optional<int> day = data->getCount("streakDay")) {
        KRGameState::setStreakDay(*day);
        eng::log("STREAK DAY %d", *day);
    }
    getTilePropCount();
}

// Works out which bag the player carries from the ids and capacities that onGameDataReply stored.
// An id that matches neither bag is still recorded, but the type and maximum capacity keep their
// previous values.
void KRAuthenticationScene::identifyBackPack(const std::string& bagPackId)
{
    KRGameState::setBagPackId(bagPackId);
    KRGameState::setBagChanged(false);
    // Both are compared, so with equal stored ids the medium backpack wins.
    if (bagPackId == KRGameState::getSmallBackpackId()) {
        KRGameState::setBagMaxCapacity(KRGameState::getSmallBackpackCapacity());
        KRGameState::setBagPackType(kSmallBagType);
    }
    if (bagPackId == KRGameState::getMediumBackpackId()) {
        KRGameState::setBagMaxCapacity(KRGameState::getMediumBackpackCapacity());
        KRGameState::setBagPackType(kMediumBagType);
    }
}

// Each field is optional, and one that is absent leaves the stored value alone. Without a stats
// object nothing is applied and the chain stops before the miners.
void KRAuthenticationScene::onUserStatsReply(const JsonReply& reply)
{
    const std::optional<JsonReply> stats = reply.getObject("stats");
    if (!stats)
        return;
    if (const std::optional<double> coins = stats->getNumber("coins")) {
        KRGameState::setCoins(static_cast<float>(*coins));
        refreshHudBalances();
    }
    if (const std::optional<double> glinters = stats->getNumber("glinters")) {
        KRGameState::setGlinter(static_cast<float>(*glinters));
        refreshHudBalances();
    }
    if (const std::optional<int> mined = stats->getCount("totalMinedTilesCount"))
        KRGameState::setMinedTilesCount(*mined);
    if (const std::optional<int> dirt = stats->getCount("totalDirtMinedCount"))
        KRGameState::setMinedDirtCount(*dirt);
    if (const std::optional<int> rock = stats->getCount("totalRockMinedCount"))
        KRGameState::setMinedRockCount(*rock);
    applyProgressBar(*stats, false);
    forEachCount(*stats, "bagPackItems", "propId", [this](const std::string& id, int count) {
        GameUtils::updateBackPackItemCount(catalogues.itemOf(id), count);
        if (hudLayer)
            hudLayer->updateToolCount();
    });
    // Tests for the list itself and not for its contents, so an empty list still reaches
    // treasureButtonCallback. The counts are updated first, so that the call comes after them.
    if (stats->getArray("rewards")) {
        forEachCount(*stats, "rewards", "rewardId", [this](const std::string& id, int count) {
            GameUtils::updateRewardCount(catalogues.tileOf(id), count);
        });
        treasureButtonCallback(0);
    }
    forEachCount(*stats, "totalItems", "itemId", [this](const std::string& id, int count) {
        GameUtils::updatePropCount(catalogues.itemOf(id), count);
    });
    if (const std::optional<std::string> code = stats->getString("referralCode")) {
        KRGameState::setReferralCode(*code);
        eng::log("got referralCode");
    }
    if (const std::optional<std::string> bagPackId = stats->getString("bagPackId"))
        identifyBackPack(*bagPackId);
    if (const std::optional<std::string> wallet = stats->getString("walletAddress"))
        KRPlayerProfileData::getInstance()->setPlayerwalletAddress(*wallet);
    // Placed after the item counts, because the buttons' look depends on how many bags of each
    // kind are owned.
    updateBag();
    getMinersDetail();
}

// Updates the water and health bars, each only if the reply has it. With afterEating set, the loaf
// just eaten is also taken from the bag, but only when health arrives with the reply. Without a
// HUD neither happens.
void KRAuthenticationScene::applyProgressBar(const JsonReply& stats, bool afterEating)
{
    const std::optional<JsonReply> bars = stats.getObject("progressBar");
    if (!bars || !hudLayer)
        return;
    if (const std::optional<double> water = bars->getNumber("water"))
        hudLayer->setWaterPercentage(static_cast<float>(*water));
    if (const std::optional<double> health = bars->getNumber("health")) {
        // The floor of zero keeps the count from going negative: 3 loaves become 2, and 0 stays 0.
        if (afterEating)
            KRGameState::setBreadCountInBag(std::max(0, SaturatingCount::difference(KRGameState::getBreadCountInBag(), 1)));
        hudLayer->setHealthPercentage(static_cast<float>(*health));
    }
}

void KRAuthenticationScene::onTilePropReply(const JsonReply& reply)
{
    // The meal is read here and marked as answered only at the end. The other way round, ateBread
    // would be asked after the meal had been closed.
    if (const std::optional<JsonReply> stats = reply.getObject("stats"))
        applyProgressBar(*stats, meal.ateBread());
    // These ids are resolved with propOf, while the stats reply uses itemOf for the list of the
    // same name. The tool count on the HUD is refreshed once after the loop.
    forEachCount(reply, "bagPackItems", "propId", [this](const std::string& id, int count) {
        GameUtils::updateBackPackItemCount(catalogues.propOf(id), count);
    });
    if (hudLayer)
        hudLayer->updateToolCount();
    meal.answered();
}

void KRAuthenticationScene::onBagSwitchReply()
{
    if (bagSwitch.isPending()) {
        // A backpack opened while the switch was on its way holds the old bag: it
        // goes first, as its Close would, so that its roll-back can never bring
        // back the counts the new one empties on the server, nor the old capacity.
        closeBackPacks();
        // The type, capacity and changed flag are set before openBackPack, so the new backpack is
        // created with the new bag already in place.
        KRGameState::setBagPackType(bagSwitch.bagType());
        KRGameState::setBagMaxCapacity(bagSwitch.capacity());
        KRGameState::setBagChanged(true);
        openBackPack();
    }
    // Comes last because bagType() and capacity() are read from bagSwitch above. It also runs when
    // no switch was pending.
    bagSwitch.answered();
}

void KRAuthenticationScene::closeBackPacks()
{
    // The backpacks are collected first and closed afterwards, so a close() that takes its node
    // out of uiLayer cannot disturb the walk over the children.
    std::vector<KRBackPack*> open;
    for (eng::Node* child : uiLayer->getChildren())
        if (auto* backPack = dynamic_cast<KRBackPack*>(child))
            open.push_back(backPack);
    for (KRBackPack* backPack : open)
        backPack->close();
}

void KRAuthenticationScene::onNewMineReply()
{
    // The price is taken from the local balance, since no amount is read from a reply here.
    // Calling this twice for one mine would charge twice on screen.
    KRGameState::setCoins(KRGameState::getCoins() - kNewMineCoins);
    refreshHudBalances();
}

void KRAuthenticationScene::onMinersReply(const JsonReply& reply)
{
    // The miners are read before the hires are requested, so the list of miners is in hires by the
    // time readHires runs.
    hires.readMiners(reply);
    hiredMiner();
}

void KRAuthenticationScene::onHiredMinersReply(const JsonReply& reply)
{
    // The countdown starts only when readHires returns true. Otherwise it stays off, as hiredMiner
    // has already removed the earlier one.
    if (hires.readHires(reply))
        schedule([this](float dt) { updateMinerStats(dt); }, kCountdownSeconds, kCountdownKey);
}

// Each call counts as one tick and the elapsed time is ignored, so the schedule's interval of one
// second sets the pace.
void KRAuthenticationScene::updateMinerStats(float)
{
    const std::optional<std::string> ended = hires.tick();
    if (!ended)
        return;
    // Stopped before the completion is posted, so the next tick cannot report again while the
    // reply is awaited. Any other hire also waits until onCompletionReply has fetched the list
    // anew.
    unschedule(kCountdownKey);
    completehiredMinerRequest(*ended);
}

void KRAuthenticationScene::completehiredMinerRequest(std::string hiredMinerId)
{
    // The id is escaped so that a quote inside it cannot end the JSON string early: ab"c goes out
    // as ab\"c.
    const std::string body = R"({"hiredMinerId": ")" + JsonText::escape(hiredMinerId) + R"("})";
    SignedInRequest::post(this, this, body, REQ_COMPLETE_HIRED_MINER);
}

// The reply holds whole balances, which replace the stored ones and are not added to them.
void KRAuthenticationScene::onCompletionReply(const JsonReply& reply)
{
    if (const std::optional<double> coins = reply.getNumber("coins")) {
        KRGameState::setCoins(static_cast<float>(*coins));
        refreshHudBalances();
    }
    if (const std::optional<double> glinters = reply.getNumber("glinters")) {
        KRGameState::setGlinter(static_cast<float>(*glinters));
        refreshHudBalances();
    }
    // Runs even when the reply has no balance, because this request is what brings the countdown
    // back for the remaining hires.
    hiredMiner();
}
