/*
 * Choosing a tile restores its cracks: 3 stays 3, while 6 or -1 becomes 0.
 */
#include "game/mine/MineDigging.h"

void MineDigging::aimAt(int index, int keptHits)
{
    target = index;
    cracks = keptHits >= 0 && keptHits <= kMaxKeptHits ? keptHits : 0;
}
