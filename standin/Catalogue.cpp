/*
 * Holds the fixed tables of items and tile contents, and builds the replies' lists from them. Each
 * table is made on first use and lasts for the rest of the run unchanged, so the pointers the
 * lookups give can be kept. Other code finds rows by name, which makes the names keys as much as
 * labels.
 */
#include "standin/Catalogue.h"

namespace standin {

namespace {

using Kind = Catalogue::Kind;

// The first row of a table whose field holds the value, or null.
template <class Row, class Field, class Value>
const Row* findBy(const std::vector<Row>& rows, Field Row::*field, const Value& value)
{
    // The name and id fields are C strings, so the value must be a std::string for the text to be
    // compared; two plain pointers would compare addresses.
    for (const Row& row : rows)
        if (row.*field == value)
            return &row;
    return nullptr;
}

picojson::value entry(const char* id, const char* name)
{
    picojson::object object;
    object["_id"] = picojson::value(id);
    object["name"] = picojson::value(name);
    return picojson::value(object);
}

} // namespace

const std::vector<Catalogue::Item>& Catalogue::items()
{
    // The numbers are store price, selling price, capacity and quantity: a Small_Backpack costs
    // 100, sells for 50 and holds 20. The row order is also the order of the replies' lists.
    static const std::vector<Item> kItems {
        { "Food", "prop-food", Kind::Prop, 8, 1, 0, 0 },
        { "Drinking_Water", "prop-water", Kind::Prop, 8, 6, 0, 0 },
        { "Lantern", "prop-lantern", Kind::Prop, 20, 10, 0, 0 },
        { "Iron_Pick_1", "prop-iron-pick", Kind::Prop, 20, 5, 0, 0 },
        { "Ladder_1", "prop-ladder", Kind::Prop, 15, 5, 0, 0 },
        { "Dynamite", "prop-dynamite", Kind::Prop, 200, 100, 0, 0 },
        { "Coal", "tile-coal", Kind::Find, 0, 10, 0, 0 },
        { "Silver", "tile-silver", Kind::Find, 0, 30, 0, 0 },
        { "Gold", "tile-gold", Kind::Find, 0, 50, 0, 0 },
        { "Small_Backpack", "bag-small", Kind::Backpack, 100, 50, 20, 0 },
        { "Medium_Backpack", "bag-medium", Kind::Backpack, 150, 75, 40, 0 },
        { "Glinters", "glinters", Kind::Glinters, 25, 20, 0, 10 },
        { "Random NFT", "nft-random", Kind::Collectible, 100, 0, 0, 0 },
    };
    return kItems;
}

const Catalogue::Item* Catalogue::itemById(const std::string& id)
{
    return findBy(items(), &Item::id, id);
}

const Catalogue::Item* Catalogue::itemByName(const std::string& name)
{
    return findBy(items(), &Item::name, name);
}

const std::vector<Catalogue::TileContent>& Catalogue::tileContents()
{
    // Gold, Silver and Coal have the same names and ids as their rows in items(), so a find can be
    // looked up in either table.
    static const std::vector<TileContent> kTiles {
        { 'G', "Gold", "tile-gold" },         { 'S', "Silver", "tile-silver" },     { 'C', "Coal", "tile-coal" },
        { 'W', "Water", "tile-water" },       { 'R', "Rock", "tile-rock" },         { 'X', "Collapse", "tile-collapse" },
        { 'a', "TL_Map", "tile-map-tl" },     { 'b', "TR_Map", "tile-map-tr" },     { 'c', "BL_Map", "tile-map-bl" },
        { 'd', "BR_Map", "tile-map-br" },     { 'e', "M_Map", "tile-map-m" },
    };
    return kTiles;
}

const Catalogue::TileContent* Catalogue::tileBySymbol(char symbol)
{
    return findBy(tileContents(), &TileContent::symbol, symbol);
}

const Catalogue::TileContent* Catalogue::tileByName(const std::string& name)
{
    return findBy(tileContents(), &TileContent::name, name);
}

std::string Catalogue::propId(const std::string& name)
{
    // Searches every kind of item, not just props: "Small_Backpack" gives "bag-small". An unknown
    // name gives empty text.
    const Item* item = itemByName(name);
    return item ? item->id : "";
}

std::string Catalogue::tileId(const std::string& name)
{
    const TileContent* tile = tileByName(name);
    return tile ? tile->id : "";
}

picojson::array Catalogue::allItems()
{
    picojson::array list;
    for (const Item& item : items()) {
        picojson::object object;
        object["_id"] = picojson::value(item.id);
        object["name"] = picojson::value(item.name);
        object["store_price"] = picojson::value(static_cast<double>(item.storePrice));
        object["selling_price"] = picojson::value(static_cast<double>(item.sellingPrice));
        // Sent only where they apply: a backpack carries a capacity, Glinters a quantity of 10,
        // and Food neither key.
        if (item.capacity > 0)
            object["capacity"] = picojson::value(static_cast<double>(item.capacity));
        if (item.quantity > 0)
            object["quantity"] = picojson::value(static_cast<double>(item.quantity));
        list.emplace_back(object);
    }
    return list;
}

picojson::array Catalogue::props()
{
    picojson::array list;
    for (const Item& item : items())
        if (item.kind == Kind::Prop)
            list.push_back(entry(item.id, item.name));
    return list;
}

picojson::array Catalogue::tiles()
{
    picojson::array list;
    for (const TileContent& tile : tileContents())
        list.push_back(entry(tile.id, tile.name));
    return list;
}

const std::vector<std::string>& Catalogue::mapPieces()
{
    // Each name needs a row in tileContents(), because Mine::generate uses the row it finds
    // without a null check. The "_Map" in the name is what marks a piece there.
    static const std::vector<std::string> kPieces { "TL_Map", "TR_Map", "BL_Map", "BR_Map", "M_Map" };
    return kPieces;
}

} // namespace standin
