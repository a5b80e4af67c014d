/*
 * Turns the server's miner lists into changes on a screen's miner records. The records come first,
 * built from "miners" with their server ids; the entries of "hiredMiners" are then matched to them
 * by that id, so hires read before the records exist match nothing. The hire readers share one
 * walk over the entries and differ in which keys they demand and which fields they write. End
 * times arrive in seconds and are stored in milliseconds.
 */
#include "game/town/MinersReply.h"

#include "game/server/JsonReply.h"

#include "game/core/GameUtils.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace {

// Shift ends in seconds beyond this would not fit in milliseconds.
constexpr int64_t kLatestEndSeconds = std::numeric_limits<int64_t>::max() / 1000;
// Division rounds towards zero, so the bound times 1000 stays in range: -9223372036854775 becomes
// -9223372036854775000, just above the smallest int64_t.
constexpr int64_t kEarliestEndSeconds = std::numeric_limits<int64_t>::min() / 1000;

struct ServerMiner {
    std::string name;
    std::string id;
    double price { 0 };
    double hoursToUse { 0 };
    double blocksPerHour { 0 };
};

// All five keys must be present with the right type; one missing key drops the miner, so no record
// is filled with partly default values.
std::optional<ServerMiner> readMiner(const picojson::value& element)
{
    const std::optional<JsonReply> miner = JsonReply::asObject(element);
    if (!miner)
        return std::nullopt;
    const auto name = miner->getString("name");
    const auto id = miner->getString("_id");
    const auto price = miner->getNumber("price");
    const auto hours = miner->getNumber("hoursToUse");
    const auto rate = miner->getNumber("blocksPerHour");
    if (!name || !id || !price || !hours || !rate)
        return std::nullopt;
    return ServerMiner { *name, *id, *price, *hours, *rate };
}

// Each well-formed element of "hiredMiners" with its (non-empty) miner id.
void forEachHire(const JsonReply& reply, const std::function<void(const JsonReply&, const std::string&)>& visit)
{
    const picojson::array* hires = reply.getArray("hiredMiners");
    if (!hires)
        return;
    for (const picojson::value& element : *hires) {
        const std::optional<JsonReply> hire = JsonReply::asObject(element);
        const std::optional<std::string> minerId = hire ? hire->getString("minerId") : std::nullopt;
        // A catalogue record has no id yet; an empty one names no miner.
        if (minerId && !minerId->empty())
            visit(*hire, *minerId);
    }
}

// The walk does not stop at the first match, so records that share an id are all visited.
void forEachRecordWithId(const eng::RefVector<MinerData>& miners, const std::string& id,
                         const std::function<void(MinerData&)>& visit)
{
    for (MinerData* record : miners)
        if (record->serverId == id)
            visit(*record);
}

// A hire's "endTime" (seconds) in milliseconds, whole seconds only, saturated.
std::optional<int64_t> endMilliseconds(const JsonReply& hire)
{
    const std::optional<double> end = hire.getNumber("endTime");
    const std::optional<int64_t> seconds = end ? JsonReply::toInt64(*end) : std::nullopt;
    if (!seconds)
        return std::nullopt;
    // The clamp has to come before the multiplication, because signed overflow is undefined. An
    // end of 1700000000.9 is truncated to 1700000000 and gives 1700000000000.
    return std::clamp(*seconds, kEarliestEndSeconds, kLatestEndSeconds) * 1000;
}

} // namespace

void MinersReply::readMiners(const JsonReply& reply, eng::RefVector<MinerData>& miners)
{
    const picojson::array* list = reply.getArray("miners");
    if (!list)
        return;
    // Emptied only once the list is known to be there: a reply without "miners" keeps the old
    // records, while an empty array leaves none.
    miners.clear();
    for (const picojson::value& element : *list) {
        const std::optional<ServerMiner> miner = readMiner(element);
        if (!miner)
            continue;
        const MinerType type = GameUtils::getMinerFromName(miner->name);
        if (type == MINER_NONE)
            continue;
        MinerData* record = GameUtils::getMinerDetails(type);
        record->serverId = miner->id;
        record->serverName = miner->name;
        // A price for which toInt gives no value counts as 0 and the miner stays in the list; the
        // shift length below is treated the same way.
        record->hirePrice = JsonReply::toInt(miner->price).value_or(0);
        record->blocksPerHour = static_cast<float>(miner->blocksPerHour);
        record->hoursToUse = JsonReply::toInt(miner->hoursToUse).value_or(0);
        miners.pushBack(record);
        // Released after the push, so that the vector already holds the record when this function
        // gives up its own reference.
        record->release();
    }
}

void MinersReply::markHired(const JsonReply& reply, eng::RefVector<MinerData>& miners)
{
    forEachHire(reply, [&miners](const JsonReply&, const std::string& minerId) {
        forEachRecordWithId(miners, minerId, [](MinerData& record) { record.isHired = true; });
    });
}

void MinersReply::readHires(const JsonReply& reply, eng::RefVector<MinerData>& miners)
{
    forEachHire(reply, [&miners](const JsonReply& hire, const std::string& minerId) {
        // A hire without a usable end time changes nothing here, whereas markHired asks only for
        // the miner id.
        const std::optional<int64_t> endTime = endMilliseconds(hire);
        if (!endTime)
            return;
        forEachRecordWithId(miners, minerId, [endTime](MinerData& record) {
            record.isHired = true;
            record.endTime = *endTime;
        });
    });
}

void MinersReply::collectHires(const JsonReply& reply, const eng::RefVector<MinerData>& miners,
                               eng::RefVector<MinerData>& hired)
{
    // Emptied before the reply is looked at, so a reply without hires leaves an empty list, not
    // the previous one.
    hired.clear();
    forEachHire(reply, [&miners, &hired](const JsonReply& hire, const std::string& minerId) {
        const std::optional<int64_t> endTime = endMilliseconds(hire);
        const std::optional<std::string> hireId = hire.getString("_id");
        // Both values are checked before a record is touched, so a record is never marked as hired
        // with only one of them set.
        if (!endTime || !hireId)
            return;
        for (MinerData* record : miners) {
            if (record->serverId != minerId)
                continue;
            record->isHired = true;
            record->hiredMinerId = *hireId;
            record->endTime = *endTime;
            // The list gets the same record object that is in miners, not a copy, so a later
            // change shows through both.
            hired.pushBack(record);
        }
    });
}

std::optional<int64_t> MinersReply::serverTime(const JsonReply& reply)
{
    const std::optional<double> time = reply.getNumber("serverTime");
    return time ? JsonReply::toInt64(*time) : std::nullopt;
}
