#pragma once

#include "game/mine/MineGrid.h"

#include "engine/base/RefVector.h"

#include <array>
#include <functional>

class GroundTile;

// The dug-out tiles in the order they were dug, each index once, with every index's
// place in that order: what lies around a point or under a box is found through its
// few cells, never by a walk of the whole list, so a frame costs the same with 10 or
// 1,700 tiles dug.
class MineDugTiles {
public:
    MineDugTiles();

    // Lists the tile; false, and nothing changes, when its index is listed already.
    bool add(int index, GroundTile* tile);
    bool contains(int index) const { return orderOf(index) >= 0; }
    // The place in the digging order; -1 for an index never dug or outside the grid.
    int orderOf(int index) const;
    // Of the dug indices in the cells of the columns and rows given (inclusive, clipped
    // to the grid), the one dug first that `accepts` takes; -1 for none.
    int firstDugIn(int firstColumn, int lastColumn, int firstRow, int lastRow,
                   const std::function<bool(int)>& accepts) const;
    // The nodes as they were listed (a later replacement of a node is the grid's).
    const eng::RefVector<GroundTile>& tiles() const { return dugNodes; }

private:
    eng::RefVector<GroundTile> dugNodes;
    std::array<int, MineGrid::kTileCount> digOrder;
};
