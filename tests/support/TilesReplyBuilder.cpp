/*
 * Turns an ASCII map into the JSON of a tiles reply. object() lays the map over a grid of solid
 * dirt, looks each character up in the cells() table, and emits one item per tile plus a bag where
 * the character calls for one. It then adds the catalogues, whose ids come from the same tileId
 * and propId helpers as the items' ids, so the two match. json() serializes the result.
 */
#include "tests/support/TilesReplyBuilder.h"

#include <map>

namespace test {

namespace {

// What one map character stands for. An empty name means that the item carries no such id.
struct Cell {
    const char* tileName; // "" for plain dirt
    bool dug;
    const char* propName; // "" for none
    bool bag;
};

const std::map<char, Cell>& cells()
{
    static const std::map<char, Cell> kCells {
        { '#', { "", false, "", false } },      { '.', { "", true, "", false } },
        { 'R', { "Rock", false, "", false } },  { 'W', { "Water", false, "", false } },
        { 'G', { "Gold", false, "", false } },  { 'S', { "Silver", false, "", false } },
        { 'C', { "Coal", false, "", false } },  { 'M', { "TL_Map", false, "", false } },
        { 'X', { "Collapse", false, "", false } }, { 'H', { "", true, "Ladder_1", false } },
        { 'L', { "", true, "Lantern", false } }, { 'B', { "", true, "", true } },
    };
    return kCells;
}

// The catalogues are sent whole whatever the map shows, and include names that no map character
// can place, such as BL_Map or Dynamite.
const char* const kTileNames[] { "Gold",   "Water",  "Silver", "Coal",  "Rock",  "Collapse",
                                 "TL_Map", "BL_Map", "M_Map",  "TR_Map", "BR_Map" };
const char* const kPropNames[] { "Ladder_1", "Lantern", "Iron_Pick_1", "Dynamite", "Food", "Drinking_Water" };

picojson::value entry(const std::string& id, const std::string& name)
{
    picojson::object object;
    object["_id"] = picojson::value(id);
    object["name"] = picojson::value(name);
    return picojson::value(object);
}

// The reward id is a tile id, so `ore` should be one of kTileNames for the catalogue to resolve
// it.
picojson::value bagItem(const char* ore, double count)
{
    picojson::object object;
    object["rewardId"] = picojson::value(TilesReplyBuilder::tileId(ore));
    object["count"] = picojson::value(count);
    return picojson::value(object);
}

} // namespace

std::vector<std::string> TilesReplyBuilder::entranceShaft()
{
    // Two lines of one character dig out column 0 of the top two rows: indexes 24 * 68 = 1632 and
    // 23 * 68 = 1564.
    return { ".", "." };
}

TilesReplyBuilder::TilesReplyBuilder(std::vector<std::string> map)
    : m_map(std::move(map))
{
}

picojson::object TilesReplyBuilder::object() const
{
    std::vector<char> grid(kTileCount, '#');
    // Lines past 25 and characters past column 68 are ignored, which keeps indexAt inside the
    // grid. Lines may differ in length.
    for (int line = 0; line < static_cast<int>(m_map.size()) && line < kRows; ++line)
        for (int column = 0; column < static_cast<int>(m_map[line].size()) && column < kColumns; ++column)
            grid[static_cast<std::size_t>(indexAt(line, column))] = m_map[line][column];

    picojson::array items;
    picojson::array bags;
    for (int index = 0; index < kTileCount; ++index) {
        const auto found = cells().find(grid[static_cast<std::size_t>(index)]);
        // A character missing from the table, a space for instance, counts as solid dirt.
        const Cell& cell = found == cells().end() ? cells().at('#') : found->second;
        picojson::object item;
        item["status"] = picojson::value(cell.dug ? "mined" : "unmined");
        // picojson holds numbers as doubles, hence the cast here and the 200.0 below.
        item["index"] = picojson::value(static_cast<double>(index));
        // Plain dirt leaves the key out altogether instead of sending an empty id.
        if (*cell.tileName)
            item["itemId"] = picojson::value(tileId(cell.tileName));
        if (*cell.propName)
            item["propId"] = picojson::value(propId(cell.propName));
        items.emplace_back(item);
        if (cell.bag) {
            picojson::object bag;
            bag["index"] = picojson::value(static_cast<double>(index));
            // A bag is listed apart from the items and tied to its tile only by the index.
            bag["items"] = picojson::value(picojson::array { bagItem("Gold", 2), bagItem("Silver", 1), bagItem("Coal", 3) });
            bags.emplace_back(bag);
        }
    }
    picojson::array tiles;
    for (const char* name : kTileNames)
        tiles.push_back(entry(tileId(name), name));
    picojson::array props;
    for (const char* name : kPropNames)
        props.push_back(entry(propId(name), name));

    picojson::object reply;
    reply["statusCode"] = picojson::value(200.0);
    reply["items"] = picojson::value(items);
    reply["tiles"] = picojson::value(tiles);
    reply["props"] = picojson::value(props);
    reply["bags"] = picojson::value(bags);
    return reply;
}

std::string TilesReplyBuilder::json() const
{
    return picojson::value(object()).serialize();
}

} // namespace test
