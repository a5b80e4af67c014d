#pragma once

#include "game/mine/GroundTileData.h"
#include "game/mine/MineGrid.h"

#include "engine/base/RefPtr.h"

#include <array>
#include <vector>

// The tiles reply's records in their order (the n-th belongs to tile n; null where the
// entry was malformed), found by the index they carry without a walk of the list.
class MineTileRecords {
public:
    MineTileRecords();

    void reserve(std::size_t count) { records.reserve(count); }
    // A null record keeps its place.
    void append(eng::RefPtr<GroundTileData> record);
    // Puts the record in the place of the first one of its index; false when none has it.
    bool replace(eng::RefPtr<GroundTileData> record);
    const std::vector<eng::RefPtr<GroundTileData>>& list() const { return records; }

private:
    std::vector<eng::RefPtr<GroundTileData>> records;
    // By tile index, the place of the first record that carries it, -1 for none.
    std::array<int, MineGrid::kTileCount> placeOf;
};
