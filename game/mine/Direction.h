#pragma once

// The miner's movement values, in the mine and on the town's street.
enum Direction : int {
    DIRECTION_LEFT = 0,
    DIRECTION_RIGHT = 1,
    DIRECTION_UP = 2,
    DIRECTION_DOWN = 3,
    // Never requested.
    DIRECTION_JUMP = 4,
    DIRECTION_IDLE = 5,
};
