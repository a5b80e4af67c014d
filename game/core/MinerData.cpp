/*
 * Fills the six values known at creation; the remaining fields keep their header defaults until
 * set from outside.
 */
#include "game/core/MinerData.h"

#include <utility>

MinerData::MinerData(std::string name, std::string image, int hirePrice, float blocksPerHour, bool isHired,
    MinerType minerType)
    : name(std::move(name))
    , image(std::move(image))
    , blocksPerHour(blocksPerHour)
    , hirePrice(hirePrice)
    , minerType(minerType)
    , isHired(isHired)
{
}
