/*
 * Turns the parsed JSON object into typed lists in one pass, with a small reader for each kind of
 * entry. The required arrays are checked first, then the catalogues and items are read, and the
 * items must pass the playability test before the optional parts are looked at. Nothing outside
 * the result is changed, so a refused reply leaves no trace.
 */
#include "game/mine/MineTilesReply.h"

#include "game/mine/MineGrid.h"

#include "game/server/JsonReply.h"

#include <algorithm>

#include <cmath>
#include <limits>

namespace {

using Counts = std::vector<MineTilesReply::Count>;

// Needs both strings of an entry. A skipped entry moves the later ones up, so a place in the
// catalogue is not a place in the reply; look types up by id.
std::vector<TileTypeData> readCatalogue(const picojson::array& entries)
{
    std::vector<TileTypeData> catalogue;
    catalogue.reserve(entries.size());
    for (const picojson::value& value : entries) {
        const std::optional<JsonReply> entry = JsonReply::asObject(value);
        if (!entry)
            continue;
        std::optional<std::string> id = entry->getString("_id");
        std::optional<std::string> name = entry->getString("name");
        if (id && name)
            catalogue.emplace_back(std::move(*id), std::move(*name));
    }
    return catalogue;
}

// A tile index must be a whole int: one beyond the int range names no tile and
// would only be a saturated stand-in.
std::optional<int> readIndex(const JsonReply& entry)
{
    const std::optional<double> number = entry.getNumber("index");
    // The finite test is needed for not-a-number, which is greater than nothing and would pass the
    // range test. The range is symmetric, so -2147483648 is refused although an int could hold it.
    if (!number || !std::isfinite(*number) || std::abs(*number) > std::numeric_limits<int>::max())
        return std::nullopt;
    return JsonReply::toInt(*number);
}

// An item starts out invalid, so each early return hands back a placeholder that still fills its
// position in the list.
MineTilesReply::Item readItem(const picojson::value& value)
{
    MineTilesReply::Item item;
    const std::optional<JsonReply> entry = JsonReply::asObject(value);
    if (!entry)
        return item;
    std::optional<std::string> status = entry->getString("status");
    const std::optional<int> index = readIndex(*entry);
    if (!status || !index)
        return item;
    item.valid = true;
    item.status = std::move(*status);
    item.index = *index;
    // A missing itemId becomes an empty string and the item stays valid, while a missing propId
    // stays absent and can be told from an empty one.
    item.itemId = entry->getStringOr("itemId", "");
    item.propId = entry->getString("propId");
    return item;
}

Counts readCounts(const picojson::array& entries, const char* idKey)
{
    Counts counts;
    for (const picojson::value& value : entries) {
        const std::optional<JsonReply> entry = JsonReply::asObject(value);
        if (!entry)
            continue;
        std::optional<std::string> id = entry->getString(idKey);
        const std::optional<int> count = entry->getCount("count");
        // Entries with the same id are kept apart in reply order, not summed.
        if (id && count)
            counts.push_back({ std::move(*id), *count });
    }
    return counts;
}

// An absent key gives nothing, but an empty array gives an empty list, so the caller can tell "not
// reported" from "none left".
std::optional<Counts> readOptionalCounts(const JsonReply& reply, const char* key, const char* idKey)
{
    const picojson::array* entries = reply.getArray(key);
    if (!entries)
        return std::nullopt;
    return readCounts(*entries, idKey);
}

std::vector<MineTilesReply::Bag> readBags(const picojson::array& entries)
{
    std::vector<MineTilesReply::Bag> bags;
    for (const picojson::value& value : entries) {
        const std::optional<JsonReply> entry = JsonReply::asObject(value);
        const std::optional<int> index = entry ? entry->getInt("index") : std::nullopt;
        // Covers both an entry that is no object and one without a usable index; past this point
        // entry is known to hold a value.
        if (!index)
            continue;
        MineTilesReply::Bag bag;
        bag.index = *index;
        if (const picojson::array* items = entry->getArray("items")) {
            // Set for an empty array too, so a bag reported as empty differs from one with no
            // items key.
            bag.hasItems = true;
            bag.items = readCounts(*items, "rewardId");
        }
        bags.push_back(std::move(bag));
    }
    return bags;
}

// A mine cannot be played from these records: the way in (the entrance and the start
// tile) would stay solid with the miner inside it, or most of the grid would be guesswork.
bool unplayable(const std::vector<MineTilesReply::Item>& items)
{
    const auto unusable = [&](int index) {
        // The size test guards the access, and it also means that a short list is not refused for
        // the tiles it lacks: with 1,000 entries, tile 1564 does not count as unusable.
        return static_cast<std::size_t>(index) < items.size() && !items[static_cast<std::size_t>(index)].valid;
    };
    const auto invalid = std::count_if(items.begin(), items.end(), [](const MineTilesReply::Item& item) { return !item.valid; });
    // Half of 1,700 is 850, so 850 invalid entries still pass and 851 are refused.
    return unusable(MineGrid::kStartIndex) || unusable(MineGrid::kEntranceIndex) || invalid > MineGrid::kTileCount / 2;
}

} // namespace

std::optional<MineTilesReply> MineTilesReply::read(const picojson::object& object)
{
    const JsonReply reply(object);
    const picojson::array* items = reply.getArray("items");
    const picojson::array* tiles = reply.getArray("tiles");
    const picojson::array* props = reply.getArray("props");
    if (!items || !tiles || !props)
        return std::nullopt;

    MineTilesReply read;
    read.tiles = readCatalogue(*tiles);
    read.props = readCatalogue(*props);
    read.items.reserve(items->size());
    // Invalid items are pushed as well, because the playability test finds the start and the
    // entrance by position in this list.
    for (const picojson::value& value : *items)
        read.items.push_back(readItem(value));
    if (unplayable(read.items))
        return std::nullopt;
    // Without the bars object both values stay absent, and each may also be absent alone.
    if (const std::optional<JsonReply> bars = reply.getObject("progressBar")) {
        read.water = bars->getNumber("water");
        read.health = bars->getNumber("health");
    }
    read.bagPackItems = readOptionalCounts(reply, "bagPackItems", "propId");
    read.rewards = readOptionalCounts(reply, "rewards", "rewardId");
    read.totalItems = readOptionalCounts(reply, "totalItems", "itemId");
    if (const picojson::array* bags = reply.getArray("bags"))
        read.bags = readBags(*bags);
    return read;
}
