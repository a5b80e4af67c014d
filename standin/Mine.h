#pragma once

#include <picojson.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace standin {

// One player's mine: 68 columns by 25 rows, index = row * 68 + column with row 0
// at the bottom. The entrance is the top row's first tile and the miner starts
// on the tile under it. Each tile holds dirt or a content (a map character of
// Catalogue::tileContents), is dug or not, and may carry a ladder or a lantern;
// bags of finds lie on dug tiles.
class Mine {
public:
    static constexpr int kColumns = 68;
    static constexpr int kRows = 25;
    static constexpr int kTileCount = kColumns * kRows;
    static constexpr int kEntranceIndex = kColumns * (kRows - 1);
    static constexpr int kStartIndex = kEntranceIndex - kColumns;

    static constexpr char kDirt = '#';
    static constexpr char kNoProp = '-';
    static constexpr char kLadder = 'H';
    static constexpr char kLantern = 'L';

    using Bag = std::map<std::string, int>; // find name -> count

    // A new mine, the same for the same seed: dirt with rock, coal, silver, gold,
    // water, collapses and the five map pieces, a few dug pockets with a bag or a
    // lantern, and next to the start a find, water, a bag and a collapse to meet
    // on the first dive.
    static Mine generate(std::uint32_t seed);

    static std::optional<Mine> fromJson(const picojson::value& value);
    picojson::value toJson() const;

    static bool isIndex(long long index) { return index >= 0 && index < kTileCount; }
    // Left, right, above or below.
    static bool areNeighbours(int a, int b);

    char content(int index) const { return m_contents[static_cast<std::size_t>(index)]; }
    bool isDug(int index) const { return m_dug[static_cast<std::size_t>(index)] == '1'; }
    char prop(int index) const { return m_props[static_cast<std::size_t>(index)]; }
    void dig(int index) { m_dug[static_cast<std::size_t>(index)] = '1'; }
    void setProp(int index, char prop) { m_props[static_cast<std::size_t>(index)] = prop; }
    bool isAllDug() const { return m_dug.find('0') == std::string::npos; }
    int countProps(char prop) const;
    void clearProps(char prop);

    const std::map<int, Bag>& bags() const { return m_bags; }
    // Adds the finds to the bag on the tile (a new one when there is none).
    void dropBag(int index, const Bag& finds);
    std::optional<Bag> takeBag(int index);

    // The tiles reply's "items" (one per tile, in index order) and "bags".
    picojson::array itemsJson() const;
    picojson::array bagsJson() const;
    // A tile as the tile-mine reply's "updatedTiles" carry it.
    picojson::value tileJson(int index) const;

private:
    Mine();

    std::string m_contents;
    std::string m_dug;
    std::string m_props;
    std::map<int, Bag> m_bags;
};

} // namespace standin
