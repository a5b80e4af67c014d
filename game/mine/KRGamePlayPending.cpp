#include "game/mine/KRGamePlay.h"

// What the tick, the grid touch and the tile-mine reply call into the tools, the
// collections, the exits and the collapse, at its least until those are built.

void KRGamePlay::updateCollectBag(int)
{
}

void KRGamePlay::startMineCollapse()
{
}

void KRGamePlay::queueCollections(const StoredFinds&)
{
    collectionQueue.clear();
}

void KRGamePlay::multipleCollection(GroundTile*)
{
}

void KRGamePlay::playWaterCollectionAnimation()
{
}

