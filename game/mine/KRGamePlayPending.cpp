#include "game/mine/KRGamePlay.h"

// What the tile-mine reply calls into the collapse, at its least until the collapse is built.

void KRGamePlay::startMineCollapse()
{
}
