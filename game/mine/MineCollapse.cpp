/*
 * Guards the one-time start of the collapse and passes pieces from the waiting list to the falling
 * one.
 */
#include "game/mine/MineCollapse.h"

bool MineCollapse::begin()
{
    if (begun)
        return false;
    begun = true;
    return true;
}

Debris* MineCollapse::dropFromPool(std::size_t at)
{
    if (at >= waiting.size())
        return nullptr;
    Debris* piece = waiting.at(at);
    // Added before the erase, so one list retains the piece throughout.
    dropping.pushBack(piece);
    waiting.erase(at);
    return piece;
}
