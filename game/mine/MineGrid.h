#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

class GroundTile;

// The mine's fixed grid: 68 columns by 25 rows, row 0 at the bottom, tile i at
// row i / 68 and column i % 68, named "Ground_tile<i>". The table resolves an
// index to the node that shows that tile now: a dug-out tile is a new node, so
// everything that remembers a tile remembers its index and asks here.
class MineGrid {
public:
    static constexpr int kColumns = 68;
    static constexpr int kRows = 25;
    static constexpr int kTileCount = kColumns * kRows;
    // The top-left tile, where the mine is entered.
    static constexpr int kEntranceIndex = kColumns * (kRows - 1);
    // Right of the entrance: the exit banner.
    static constexpr int kExitSignIndex = kEntranceIndex + 1;
    // Below the entrance: where the miner starts.
    static constexpr int kStartIndex = kEntranceIndex - kColumns;
    // Ten tiles span the mine layer's width.
    static constexpr float kTilesAcrossView = 10;
    static constexpr const char* kNamePrefix = "Ground_tile";

    static bool isValidIndex(int index) { return index >= 0 && index < kTileCount; }
    static int rowOf(int index) { return index / kColumns; }
    static int columnOf(int index) { return index % kColumns; }
    static std::string nameOf(int index);
    // The digits after "Ground_tile"; nothing for any other name or an index outside the grid.
    static std::optional<int> indexOf(std::string_view name);
    // The column (or row) that holds a coordinate of the grid layer, for the tile edge e;
    // any coordinate beyond the grid, infinite or not a number gives -1 or kColumns.
    static int lineOf(float at, float edge);
    // The tile's centre in the grid layer's space, for the tile edge e.
    static eng::Vec2 centreOf(int index, float edge);

    MineGrid();
    MineGrid(const MineGrid&) = delete;
    MineGrid& operator=(const MineGrid&) = delete;
    ~MineGrid();

    // The node that shows the tile, or null (an index outside the grid included).
    GroundTile* at(int index) const;
    void set(int index, GroundTile* tile);
    void clear();

private:
    // Retained, so an index never resolves to a freed node; a node that has left
    // the grid layer is dropped by the next set of its index.
    std::array<eng::RefPtr<GroundTile>, kTileCount> nodes;
};
