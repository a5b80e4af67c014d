#pragma once

#include "game/mine/Direction.h"

#include "engine/base/Geometry.h"

// Walking, climbing and falling: what the arrows ask for and what the miner does, whether
// he has moved this dive, where he stands (tile indices, -1 for none) and a fall under way.
// The navigation check of every tick settles where he is; the controls, the death and the
// border contact change what he does through the operations.
class MineMovement {
public:
    // The tiles round him that hold or stop him, as the last check found them.
    struct Surroundings {
        int ground { -1 };
        int leftBlocker { -1 };
        int rightBlocker { -1 };
    };

    // An arrow pressed: he does what it asks, and has moved.
    void begin(Direction direction);
    // The arrow released: nothing asked, nothing done.
    void end();
    // He stops, though the arrow may still be held.
    void halt() { doing = DIRECTION_IDLE; }
    // He takes up what the held arrow asks again (after a landing).
    void resume() { doing = asked; }
    Direction state() const { return doing; }
    Direction requested() const { return asked; }
    void markMoved() { moved = true; }
    bool hasMoved() const { return moved; }

    // The tile he stands in and its ladder; only a tile that carries one holds him on it.
    void standOn(int index, bool withLadder);
    // No ladder holds him (the check found none, or he has reached the ground).
    void stepOffLadder() { onLadder = false; }
    void forgetLadderTile() { ladderIndex = -1; }
    void clearLadder();
    int current() const { return currentIndex; }
    bool isOnLadder() const { return onLadder; }
    int ladderTile() const { return ladderIndex; }
    bool isOnBottomRow() const { return onBottomRow; }

    // The four neighbours of the cell, -1 past the grid's edges.
    void lookAround(int index);
    int left() const { return leftIndex; }
    int right() const { return rightIndex; }
    int upper() const { return upperIndex; }
    int lower() const { return lowerIndex; }
    void settle(const Surroundings& found) { around = found; }
    const Surroundings& surroundings() const { return around; }

    // A fall starts at the point unless one is under way; a landing ends it at the point.
    void fallFrom(eng::Vec2 start);
    void landAt(eng::Vec2 end);
    bool isFalling() const { return falling; }
    eng::Vec2 fallStart() const { return fallBegan; }
    eng::Vec2 fallEnd() const { return fallEnded; }

private:
    Direction doing { DIRECTION_IDLE };
    Direction asked { DIRECTION_IDLE };
    bool moved { false };
    bool onLadder { true };
    int ladderIndex { -1 };
    int currentIndex { -1 };
    bool onBottomRow { false };
    int leftIndex { -1 };
    int rightIndex { -1 };
    int upperIndex { -1 };
    int lowerIndex { -1 };
    Surroundings around;
    bool falling { false };
    eng::Vec2 fallBegan;
    eng::Vec2 fallEnded;
};
