#pragma once

#include "game/mine/Debris.h"
#include "game/mine/MineShake.h"

#include "engine/base/RefVector.h"

#include <cstddef>

// The collapse's state: whether it has begun this dive, the pieces still to drop, those
// falling, and the shake of the solid tiles. The scene's collapse file drives it.
class MineCollapse {
public:
    // Once a dive: false when it had begun already.
    bool begin();
    bool hasBegun() const { return begun; }

    void keepInPool(Debris* piece) { waiting.pushBack(piece); }
    // Moves the pool's piece at the place to the falling ones and returns it, retained
    // by them.
    Debris* dropFromPool(std::size_t at);
    const eng::RefVector<Debris>& pool() const { return waiting; }
    const eng::RefVector<Debris>& falling() const { return dropping; }

    MineShake& shake() { return tileShake; }
    const MineShake& shake() const { return tileShake; }

private:
    bool begun { false };
    eng::RefVector<Debris> waiting;
    eng::RefVector<Debris> dropping;
    MineShake tileShake;
};
