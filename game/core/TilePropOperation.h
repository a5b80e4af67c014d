#pragma once

// The "operationType" of a tile-props request and reply; 2 is not used.
enum TilePropOperation : int {
    PROP_OP_ADD = 1,
    PROP_OP_REMOVE = 3,
    PROP_OP_BROKEN = 4,
};
