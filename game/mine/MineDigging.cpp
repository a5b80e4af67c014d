#include "game/mine/MineDigging.h"

void MineDigging::aimAt(int index, int keptHits)
{
    m_targetIndex = index;
    m_hits = keptHits >= 0 && keptHits <= kMaxKeptHits ? keptHits : 0;
}
