/*
 * Keeps the dug tiles as a list and, for each grid index, its place in that list, so the two must
 * change together. Searches go by grid cell and compare places.
 */
#include "game/mine/MineDugTiles.h"

#include "game/mine/GroundTile.h"

#include <algorithm>

MineDugTiles::MineDugTiles()
{
    // 0 is a real place, so an unlisted index needs -1.
    digOrder.fill(-1);
}

bool MineDugTiles::add(int index, GroundTile* tile)
{
    if (!MineGrid::isValidIndex(index) || contains(index))
        return false;
    // Read before the push, when the size is still the place the tile is about to take: 0 for the
    // first.
    digOrder[static_cast<std::size_t>(index)] = static_cast<int>(dugNodes.size());
    dugNodes.pushBack(tile);
    return true;
}

int MineDugTiles::orderOf(int index) const
{
    return MineGrid::isValidIndex(index) ? digOrder[static_cast<std::size_t>(index)] : -1;
}

int MineDugTiles::firstDugIn(int firstColumn, int lastColumn, int firstRow, int lastRow,
                             const std::function<bool(int)>& accepts) const
{
    int found = -1;
    int foundOrder = -1;
    for (int row = std::max(firstRow, 0); row <= std::min(lastRow, MineGrid::kRows - 1); ++row)
        for (int column = std::max(firstColumn, 0); column <= std::min(lastColumn, MineGrid::kColumns - 1); ++column) {
            const int index = row * MineGrid::kColumns + column;
            const int order = orderOf(index);
            // The order tests come first, so accepts is asked only about dug tiles that would beat
            // the best so far: with place 7 found, place 9 is passed over unasked.
            if (order < 0 || (foundOrder >= 0 && order > foundOrder) || !accepts(index))
                continue;
            found = index;
            foundOrder = order;
        }
    return found;
}
