#pragma once

#include "game/core/TileProp.h"
#include "game/core/TileTypeData.h"
#include "game/core/Tile_Type.h"

#include <string>
#include <vector>

class JsonReply;

// The server's catalogues from the game data: the tiles, the props and every
// item, each entry an id with its name. Each game-data reply adds to them, as
// the server sends them again; the stats replies name their items by these ids.
// Only this part writes them.
class TownCatalogues {
public:
    const std::vector<TileTypeData>& tileItems() const { return tiles; }
    const std::vector<TileTypeData>& props() const { return propItems; }
    const std::vector<TileTypeData>& allItems() const { return items; }

    // The "tileItems", "props" and "allItems" of the reply's data; an entry
    // without both its "_id" and its "name" is skipped.
    void read(const JsonReply& data);

    // The tile or prop an id names, by the catalogue it comes from.
    Tile_Type tileOf(const std::string& id) const;
    TileProp itemOf(const std::string& id) const;
    TileProp propOf(const std::string& id) const;
    // The props catalogue's id of a prop.
    std::string propIdOf(TileProp prop) const;

private:
    std::vector<TileTypeData> tiles;
    std::vector<TileTypeData> propItems;
    std::vector<TileTypeData> items;
};
