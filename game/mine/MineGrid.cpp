/*
 * Converts between tile indices, names and layer coordinates, and guards the node table so that an
 * index outside the grid reads as null and writes nothing.
 */
#include "game/mine/MineGrid.h"

#include "game/mine/GroundTile.h"

#include <charconv>
#include <cmath>

std::string MineGrid::nameOf(int index)
{
    return kNamePrefix + std::to_string(index);
}

std::optional<int> MineGrid::indexOf(std::string_view name)
{
    const std::string_view prefix = kNamePrefix;
    if (!name.starts_with(prefix) || name.size() == prefix.size())
        return std::nullopt;
    const std::string_view digits = name.substr(prefix.size());
    int index = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // Parsing stops at the first character that is no digit, so "Ground_tile12x" yields 12 but
    // ends early and is refused.
    if (error != std::errc() || end != digits.data() + digits.size() || !isValidIndex(index))
        return std::nullopt;
    return index;
}

int MineGrid::lineOf(float at, float edge)
{
    const float line = edge > 0 ? std::floor(at / edge) : 0;
    // Negated so that not-a-number, which fails every comparison, gives -1 too.
    if (!(line >= 0))
        return -1;
    // Compared as a float first, because casting infinity or a huge float to int is undefined.
    // Rows share this cap, so a line from 25 to 67 comes back unchanged.
    return line < kColumns ? static_cast<int>(line) : kColumns;
}

eng::Vec2 MineGrid::centreOf(int index, float edge)
{
    // Tile 69 with edge 10 is column 1, row 1, so its centre is (15, 15).
    return { (static_cast<float>(columnOf(index)) + 0.5f) * edge, (static_cast<float>(rowOf(index)) + 0.5f) * edge };
}

MineGrid::MineGrid() = default;
MineGrid::~MineGrid() = default;

GroundTile* MineGrid::at(int index) const
{
    return isValidIndex(index) ? nodes[static_cast<std::size_t>(index)].get() : nullptr;
}

void MineGrid::set(int index, GroundTile* tile)
{
    if (isValidIndex(index))
        nodes[static_cast<std::size_t>(index)] = tile;
}

void MineGrid::clear()
{
    for (eng::RefPtr<GroundTile>& tile : nodes)
        tile = nullptr;
}
