#pragma once

#include <picojson.h>

#include <string>
#include <vector>

namespace standin {

// What the stand-in sells and buys, the props a miner carries and the contents
// of the mine's tiles, each with the catalogue id the replies use.
class Catalogue {
public:
    enum class Kind { Prop, Find, Backpack, Glinters, Collectible };

    struct Item {
        const char* name;
        const char* id;
        Kind kind;
        int storePrice;   // 0: not sold
        int sellingPrice; // 0: not bought back
        int capacity;     // backpacks: how many things they hold
        int quantity;     // glinters: how many one purchase brings
    };

    // A tile's content: its map character, its catalogue name and id.
    struct TileContent {
        char symbol;
        const char* name;
        const char* id;
    };

    static const std::vector<Item>& items();
    static const Item* itemById(const std::string& id);
    static const Item* itemByName(const std::string& name);
    static const std::vector<TileContent>& tileContents();
    static const TileContent* tileBySymbol(char symbol);
    static const TileContent* tileByName(const std::string& name);
    static std::string propId(const std::string& name);
    static std::string tileId(const std::string& name);

    // The replies' lists: the shop's "allItems", the "props" and the "tiles" catalogues.
    static picojson::array allItems();
    static picojson::array props();
    static picojson::array tiles();

    // The map pieces, which together make a treasure map.
    static const std::vector<std::string>& mapPieces();

    // Iron picks are counted in hits.
    static constexpr int kHitsPerPick = 30;

    Catalogue() = delete;
};

} // namespace standin
