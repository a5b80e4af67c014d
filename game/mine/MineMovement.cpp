/*
 * Records what the miner does, where he stands and how he falls as plain state; nothing here moves
 * a node. Neighbours come from index arithmetic alone, whatever the tiles hold.
 */
#include "game/mine/MineMovement.h"

#include "game/mine/MineGrid.h"

void MineMovement::begin(Direction direction)
{
    doing = direction;
    asked = direction;
    moved = true;
}

void MineMovement::end()
{
    // The moved flag stays set: releasing the arrow does not undo having moved.
    doing = DIRECTION_IDLE;
    asked = DIRECTION_IDLE;
}

void MineMovement::standOn(int index, bool withLadder)
{
    currentIndex = index;
    onBottomRow = index < MineGrid::kColumns;
    onLadder = withLadder;
    ladderIndex = withLadder ? index : -1;
}

void MineMovement::clearLadder()
{
    onLadder = false;
    ladderIndex = -1;
}

void MineMovement::lookAround(int index)
{
    // Without the column test, tile 68 (column 0 of row 1) would get tile 67, the far end of the
    // row below, as its left neighbour.
    leftIndex = index % MineGrid::kColumns != 0 ? index - 1 : -1;
    rightIndex = index % MineGrid::kColumns != MineGrid::kColumns - 1 ? index + 1 : -1;
    lowerIndex = index - MineGrid::kColumns >= 0 ? index - MineGrid::kColumns : -1;
    upperIndex = index + MineGrid::kColumns < MineGrid::kTileCount ? index + MineGrid::kColumns : -1;
}

void MineMovement::fallFrom(eng::Vec2 start)
{
    // Repeated calls during one fall keep the first start, so the distance to the landing covers
    // the whole drop.
    if (falling)
        return;
    falling = true;
    fallBegan = start;
}

void MineMovement::landAt(eng::Vec2 end)
{
    falling = false;
    fallEnded = end;
}
