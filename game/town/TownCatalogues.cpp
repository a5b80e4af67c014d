/*
 * Fills three lists of ids and names from the game-data replies and answers lookups by passing the
 * matching list to GameUtils. A lookup made before the first read searches an empty list.
 */
#include "game/town/TownCatalogues.h"

#include "game/server/JsonReply.h"

#include "game/core/GameUtils.h"

namespace {

void append(const JsonReply& data, const char* key, std::vector<TileTypeData>& catalogue)
{
    // A missing list leaves the catalogue as it was, so what an earlier reply brought stays
    // usable.
    const picojson::array* list = data.getArray(key);
    if (!list)
        return;
    for (const picojson::value& element : *list) {
        const std::optional<JsonReply> item = JsonReply::asObject(element);
        if (!item)
            continue;
        const std::optional<std::string> id = item->getString("_id");
        const std::optional<std::string> name = item->getString("name");
        if (id && name)
            catalogue.emplace_back(*id, *name);
    }
}

} // namespace

void TownCatalogues::read(const JsonReply& data)
{
    append(data, "tileItems", tiles);
    append(data, "props", propItems);
    append(data, "allItems", items);
}

Tile_Type TownCatalogues::tileOf(const std::string& id) const
{
    return GameUtils::getTileType(id, tiles);
}

TileProp TownCatalogues::itemOf(const std::string& id) const
{
    return GameUtils::getPropType(id, items);
}

// Searches the props list, not the list of all items, so an id found only among the latter
// resolves through itemOf alone.
TileProp TownCatalogues::propOf(const std::string& id) const
{
    return GameUtils::getPropType(id, propItems);
}

std::string TownCatalogues::propIdOf(TileProp prop) const
{
    return GameUtils::getPropId(prop, propItems);
}
