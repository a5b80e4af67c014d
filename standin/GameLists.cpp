/*
 * Turns a PlayerGame into the JSON values of the replies. The game counts things by name while the
 * replies use ids, so the lists are translated through the Catalogue. The stats object gathers all
 * of them with the plain totals.
 */
#include "standin/GameLists.h"

#include "standin/Catalogue.h"

namespace standin {

namespace {

// The id's key differs by list: "propId", "rewardId" or "itemId".
picojson::value entry(const char* key, const std::string& id, int count)
{
    picojson::object object;
    object[key] = picojson::value(id);
    object["count"] = picojson::value(static_cast<double>(count));
    return picojson::value(object);
}

} // namespace

picojson::value GameLists::backpack(const PlayerGame& game)
{
    picojson::array list;
    // Goes through the catalogue rather than the player's counts, so that each prop is listed in a
    // fixed order whatever the player carries.
    for (const Catalogue::Item& item : Catalogue::items())
        if (item.kind == Catalogue::Kind::Prop)
            list.push_back(entry("propId", item.id, game.count(game.backpack, item.name)));
    return picojson::value(list);
}

picojson::value GameLists::finds(const PlayerGame& game)
{
    picojson::array list;
    // Looked up among the tile contents, as the map pieces have no row among the items. A name
    // unknown there is left out.
    for (const auto& [name, count] : game.finds)
        if (const Catalogue::TileContent* tile = Catalogue::tileByName(name))
            list.push_back(entry("rewardId", tile->id, count));
    return picojson::value(list);
}

picojson::value GameLists::storage(const PlayerGame& game)
{
    picojson::array list;
    // Here the items are searched, so backpacks kept at home are found too.
    for (const auto& [name, count] : game.storage)
        if (const Catalogue::Item* item = Catalogue::itemByName(name))
            list.push_back(entry("itemId", item->id, count));
    return picojson::value(list);
}

picojson::value GameLists::bars(const PlayerGame& game)
{
    picojson::object object;
    object["health"] = picojson::value(game.health);
    object["water"] = picojson::value(game.water);
    return picojson::value(object);
}

picojson::object GameLists::stats(const PlayerGame& game, const std::string& referralCode)
{
    picojson::object stats;
    stats["coins"] = number(game.coins);
    stats["glinters"] = number(game.glinters);
    stats["totalMinedTilesCount"] = number(game.minedTiles);
    stats["totalDirtMinedCount"] = number(game.minedDirt);
    stats["totalRockMinedCount"] = number(game.minedRock);
    stats["progressBar"] = bars(game);
    stats["bagPackItems"] = backpack(game);
    stats["rewards"] = finds(game);
    stats["totalItems"] = storage(game);
    stats["referralCode"] = picojson::value(referralCode);
    // The bag's name becomes its item id, or empty text if the catalogue has no such name.
    stats["bagPackId"] = picojson::value(Catalogue::propId(game.backpackInUse));
    stats["streakDay"] = number(game.streakDay);
    // Without an address the key is absent, not empty.
    if (!game.walletAddress.empty())
        stats["walletAddress"] = picojson::value(game.walletAddress);
    return stats;
}

} // namespace standin
