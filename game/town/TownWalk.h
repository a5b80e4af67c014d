#pragma once

#include "game/mine/Direction.h"

namespace eng {
class Button;
}

// The walk on the town's street: the arrow whose press started the walk in
// progress (only its release ends it), the way it goes, and the footsteps' loop,
// which plays from the press to the release even while the miner stands at an
// end of the street. Only this part writes them; the town moves the miner.
class TownWalk {
public:
    Direction direction() const { return way; }
    unsigned int soundId() const { return footsteps; }
    bool isWalkedBy(const eng::Button* arrow) const { return walkArrow && walkArrow == arrow; }
    bool isWalking() const { return walkArrow != nullptr; }

    // No walk, and no footsteps to stop (a scene entered afresh).
    void reset();
    // A walk by this arrow that way, with its own footsteps; a walk before it
    // stops its footsteps first, or they would loop on for ever.
    void begin(eng::Button* arrow, Direction direction);
    // The walk's arrow let go: no walk, no footsteps.
    void end();
    // The miner stands, the footsteps go on until the arrow is let go.
    void halt() { way = DIRECTION_IDLE; }

private:
    static constexpr unsigned int kNoSound = static_cast<unsigned int>(-1);

    eng::Button* walkArrow { nullptr };
    Direction way { DIRECTION_IDLE };
    unsigned int footsteps { 0 };
};
