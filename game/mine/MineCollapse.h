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
    bool hasBegun() const { return m_begun; }

    void keepInPool(Debris* piece) { m_pool.pushBack(piece); }
    // Moves the pool's piece at the place to the falling ones and returns it, retained
    // by them.
    Debris* dropFromPool(std::size_t at);
    const eng::RefVector<Debris>& pool() const { return m_pool; }
    const eng::RefVector<Debris>& falling() const { return m_falling; }

    MineShake& shake() { return m_shake; }
    const MineShake& shake() const { return m_shake; }

private:
    bool m_begun { false };
    eng::RefVector<Debris> m_pool;
    eng::RefVector<Debris> m_falling;
    MineShake m_shake;
};
