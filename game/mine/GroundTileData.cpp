/*
 * Holds one tile's server record and derives its mined flag from the status text.
 */
#include "game/mine/GroundTileData.h"

#include <utility>

GroundTileData::GroundTileData(int index, std::string status, std::string itemId)
    : status(std::move(status))
    , itemId(std::move(itemId))
    , index(index)
{
    setTileStatus();
}

eng::RefPtr<GroundTileData> GroundTileData::create(int index, std::string status, std::string itemId)
{
    auto* record = new GroundTileData(index, std::move(status), std::move(itemId));
    eng::RefPtr<GroundTileData> shared(record);
    // The new record's own reference is given up, leaving the RefPtr as sole owner.
    record->release();
    return shared;
}

void GroundTileData::setTileStatus()
{
    mined = status == kMinedStatus;
}
