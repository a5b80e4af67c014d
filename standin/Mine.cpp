/*
 * Builds a mine, changes it and converts it to and from JSON. Content, dug state and prop are
 * three strings with one character per tile, and the bags a map, all addressed by the same tile
 * index. Generation works in layers, random ground first, then pockets and map pieces, then the
 * fixed start, so a later layer overrides an earlier one. The saved form keeps symbols and names,
 * while the replies carry catalogue ids.
 */
#include "standin/Mine.h"

#include "standin/Catalogue.h"

#include <algorithm>
#include <cstdlib>
#include <random>

namespace standin {

namespace {

constexpr int index(int row, int column)
{
    // Row 0 is the deepest, so adding kColumns to an index moves one tile up.
    return row * Mine::kColumns + column;
}

// How likely each content is at a depth (0 at the top, 1 at the bottom), per thousand tiles.
char randomContent(std::mt19937& random, double depth)
{
    struct Share {
        char symbol;
        double atTop;
        double atBottom;
    };
    static constexpr Share kShares[] {
        { 'R', 100, 200 }, { 'C', 80, 50 }, { 'S', 25, 60 }, { 'G', 8, 40 }, { 'W', 50, 40 }, { 'X', 8, 20 },
    };
    const double roll = std::uniform_real_distribution<double>(0, 1000)(random);
    double sum = 0;
    for (const Share& share : kShares) {
        // Shares are laid end to end and the roll picks the one it falls in. At the top the sums
        // run 100, 180, 205 and on to 271, so a roll of 190 gives 'S' and one of 271 or more gives
        // dirt. At the bottom they reach 410, leaving less dirt.
        sum += share.atTop + (share.atBottom - share.atTop) * depth;
        if (roll < sum)
            return share.symbol;
    }
    return Mine::kDirt;
}

picojson::value bagItem(const std::string& name, int count)
{
    picojson::object object;
    object["rewardId"] = picojson::value(Catalogue::tileId(name));
    object["count"] = picojson::value(static_cast<double>(count));
    return picojson::value(object);
}

bool isMapPiece(char symbol)
{
    const Catalogue::TileContent* tile = Catalogue::tileBySymbol(symbol);
    // Recognised by name, so a new piece must have "_Map" in its name to be kept from being
    // overwritten by another.
    return tile && std::string(tile->name).find("_Map") != std::string::npos;
}

bool isText(const picojson::value& value, std::size_t size)
{
    return value.is<std::string>() && value.get<std::string>().size() == size;
}

} // namespace

Mine::Mine()
    : m_contents(kTileCount, kDirt)
    , m_dug(kTileCount, '0')
    , m_props(kTileCount, kNoProp)
{
}

bool Mine::areNeighbours(int a, int b)
{
    if (!isIndex(a) || !isIndex(b))
        return false;
    const int rowA = a / kColumns;
    const int rowB = b / kColumns;
    // Comparing rows as well as indices matters at the edges: the last tile of a row and the first
    // of the next differ by 1 but do not touch. Diagonals do not count.
    return (rowA == rowB && (a - b == 1 || b - a == 1)) || (a % kColumns == b % kColumns && (rowA - rowB == 1 || rowB - rowA == 1));
}

Mine Mine::generate(std::uint32_t seed)
{
    Mine mine;
    // Every random choice draws from this one engine, so an added or moved draw changes all that
    // follow for the same seed. The depth below falls from 1 at row 0 to 0 at row kRows - 2.
    std::mt19937 random(seed);
    // The top row is the surface the entrance is cut into.
    for (int row = 0; row < kRows - 1; ++row)
        for (int column = 0; column < kColumns; ++column)
            mine.m_contents[static_cast<std::size_t>(index(row, column))]
                = randomContent(random, 1.0 - static_cast<double>(row) / (kRows - 2));

    // Both bounds are inclusive. Rows stop at kRows - 6, below the lowest row of kNearStart, kRows
    // - 4, so those fixed tiles cannot cover a map piece.
    std::uniform_int_distribution<int> anyColumn(2, kColumns - 1);
    std::uniform_int_distribution<int> deepRow(1, kRows - 6);

    // Dug pockets: three with a bag a miner left behind, two lit by a lantern.
    for (int pocket = 0; pocket < 5; ++pocket) {
        const int at = index(deepRow(random), anyColumn(random));
        // Replaces the random content, so that the dug pocket shows no find.
        mine.m_contents[static_cast<std::size_t>(at)] = kDirt;
        mine.dig(at);
        // One to four coal and none to two silver. A zero stays in the bag, and bagsJson leaves it
        // out.
        if (pocket < 3)
            mine.m_bags[at] = Bag { { "Coal", 1 + static_cast<int>(random() % 4) }, { "Silver", static_cast<int>(random() % 3) } };
        else
            mine.setProp(at, kLantern);
    }
    // The map's five pieces, each on a solid tile of its own.
    for (const std::string& piece : Catalogue::mapPieces()) {
        int at = index(deepRow(random), anyColumn(random));
        // Draws again until the tile is solid and free of another piece; otherwise a piece could
        // lie in a dug pocket or replace one placed before.
        while (mine.isDug(at) || isMapPiece(mine.content(at)))
            at = index(deepRow(random), anyColumn(random));
        mine.m_contents[static_cast<std::size_t>(at)] = Catalogue::tileByName(piece)->symbol;
    }

    // What the first dive meets along the start's row: gold, silver, a bag a
    // miner left, water and coal; solid ground under them but for a lit pocket,
    // and a collapse further down.
    struct Fixed {
        int row;
        int column;
        char symbol;
    };
    static constexpr Fixed kNearStart[] {
        { kRows - 2, 1, 'G' }, { kRows - 2, 2, 'S' }, { kRows - 2, 3, kDirt }, { kRows - 2, 4, 'W' },
        { kRows - 2, 5, 'C' }, { kRows - 3, 0, kDirt }, { kRows - 3, 1, kDirt }, { kRows - 3, 2, kDirt },
        { kRows - 3, 3, kDirt }, { kRows - 3, 4, kDirt }, { kRows - 3, 5, kDirt }, { kRows - 4, 1, 'X' },
    };
    for (const Fixed& tile : kNearStart)
        mine.m_contents[static_cast<std::size_t>(index(tile.row, tile.column))] = tile.symbol;
    // Comes after the fixed tiles, so that the entrance and the start are open whatever was laid
    // there.
    for (int at : { kEntranceIndex, kStartIndex }) {
        mine.m_contents[static_cast<std::size_t>(at)] = kDirt;
        mine.dig(at);
    }
    mine.setProp(kStartIndex, kLadder);
    // Both pockets are tiles that kNearStart sets to dirt; moving one means changing that table
    // too.
    const int bagPocket = index(kRows - 2, 3);
    const int litPocket = index(kRows - 3, 5);
    for (int pocket : { bagPocket, litPocket }) {
        // Old bags and props go first, so that each pocket holds just what is given after the
        // loop.
        mine.m_bags.erase(pocket);
        mine.setProp(pocket, kNoProp);
        mine.dig(pocket);
    }
    mine.m_bags[bagPocket] = Bag { { "Gold", 2 }, { "Silver", 1 }, { "Coal", 3 } };
    mine.setProp(litPocket, kLantern);
    return mine;
}

int Mine::countProps(char prop) const
{
    return static_cast<int>(std::count(m_props.begin(), m_props.end(), prop));
}

void Mine::clearProps(char prop)
{
    for (char& each : m_props)
        if (each == prop)
            each = kNoProp;
}

void Mine::dropBag(int index, const Bag& finds)
{
    // Makes the bag if the tile has none, else adds to it: 3 coal dropped on 2 make 5.
    Bag& bag = m_bags[index];
    for (const auto& [name, count] : finds)
        bag[name] += count;
}

std::optional<Mine::Bag> Mine::takeBag(int index)
{
    const auto it = m_bags.find(index);
    if (it == m_bags.end())
        return std::nullopt;
    // Copied before the erase destroys it. A second take from the same tile finds nothing.
    Bag bag = it->second;
    m_bags.erase(it);
    return bag;
}

picojson::value Mine::tileJson(int index) const
{
    picojson::object item;
    item["status"] = picojson::value(isDug(index) ? "mined" : "unmined");
    item["index"] = picojson::value(static_cast<double>(index));
    // Content without a catalogue row sends no "itemId". The key does not depend on whether the
    // tile is dug.
    if (const Catalogue::TileContent* content = Catalogue::tileBySymbol(this->content(index)))
        item["itemId"] = picojson::value(content->id);
    if (prop(index) == kLadder)
        item["propId"] = picojson::value(Catalogue::propId("Ladder_1"));
    else if (prop(index) == kLantern)
        item["propId"] = picojson::value(Catalogue::propId("Lantern"));
    return picojson::value(item);
}

picojson::array Mine::itemsJson() const
{
    picojson::array items;
    items.reserve(kTileCount);
    // Goes in index order, so a tile's place in the array equals its "index".
    for (int at = 0; at < kTileCount; ++at)
        items.push_back(tileJson(at));
    return items;
}

picojson::array Mine::bagsJson() const
{
    picojson::array list;
    // A bag with only zero counts is still listed, with empty "items".
    for (const auto& [at, bag] : m_bags) {
        picojson::array items;
        for (const auto& [name, count] : bag)
            if (count > 0)
                items.push_back(bagItem(name, count));
        picojson::object object;
        object["index"] = picojson::value(static_cast<double>(at));
        object["items"] = picojson::value(items);
        list.emplace_back(object);
    }
    return list;
}

picojson::value Mine::toJson() const
{
    picojson::object bags;
    // JSON keys are text, so the tile index is written as a string, which fromJson turns back into
    // a number. Zero counts are kept here.
    for (const auto& [at, bag] : m_bags) {
        picojson::object finds;
        for (const auto& [name, count] : bag)
            finds[name] = picojson::value(static_cast<double>(count));
        bags[std::to_string(at)] = picojson::value(finds);
    }
    picojson::object object;
    object["contents"] = picojson::value(m_contents);
    object["dug"] = picojson::value(m_dug);
    object["props"] = picojson::value(m_props);
    object["bags"] = picojson::value(bags);
    return picojson::value(object);
}

std::optional<Mine> Mine::fromJson(const picojson::value& value)
{
    // Checked first because picojson's get by key needs an object. A missing key then reads as
    // null and fails the text check below.
    if (!value.is<picojson::object>())
        return std::nullopt;
    const picojson::value& contents = value.get("contents");
    const picojson::value& dug = value.get("dug");
    const picojson::value& props = value.get("props");
    // A string of the wrong length rejects the whole mine, as a tile index could reach past its
    // end. A malformed bag is merely skipped.
    if (!isText(contents, kTileCount) || !isText(dug, kTileCount) || !isText(props, kTileCount))
        return std::nullopt;
    Mine mine;
    mine.m_contents = contents.get<std::string>();
    mine.m_dug = dug.get<std::string>();
    mine.m_props = props.get<std::string>();
    const picojson::value& bags = value.get("bags");
    if (bags.is<picojson::object>()) {
        for (const auto& [key, finds] : bags.get<picojson::object>()) {
            const int at = std::atoi(key.c_str());
            if (!isIndex(at) || !finds.is<picojson::object>())
                continue;
            // The bag comes into being with its first numeric count, so an empty one is not
            // restored.
            for (const auto& [name, count] : finds.get<picojson::object>())
                if (count.is<double>())
                    mine.m_bags[at][name] = static_cast<int>(count.get<double>());
        }
    }
    return mine;
}

} // namespace standin
