/*
 * Keeps the records in reply order beside a table from tile index to place, so a replacement goes
 * straight to its slot.
 */
#include "game/mine/MineTileRecords.h"

MineTileRecords::MineTileRecords()
{
    placeOf.fill(-1);
}

void MineTileRecords::append(eng::RefPtr<GroundTileData> record)
{
    if (record && MineGrid::isValidIndex(record->index)) {
        int& place = placeOf[static_cast<std::size_t>(record->index)];
        // Only the first record of an index sets the place; a later duplicate is listed but
        // replace never reaches it.
        if (place < 0)
            place = static_cast<int>(records.size());
    }
    // Pushed after the place was taken from the size, and even when null, so later records keep
    // their positions.
    records.push_back(std::move(record));
}

bool MineTileRecords::replace(eng::RefPtr<GroundTileData> record)
{
    if (!record || !MineGrid::isValidIndex(record->index))
        return false;
    const int place = placeOf[static_cast<std::size_t>(record->index)];
    if (place < 0)
        return false;
    // The table needs no update, since the place was looked up by the new record's own index.
    records[static_cast<std::size_t>(place)] = std::move(record);
    return true;
}
