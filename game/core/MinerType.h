#pragma once

// The miners the player can hire.
enum MinerType : int {
    MINER_NONE = -1,
    MINER_GORVIN = 0,
    MINER_PELLAM = 1,
    MINER_BRISKO = 2,
    MINER_TUMLOW = 3,
    MINER_YARLIN = 4,
};
