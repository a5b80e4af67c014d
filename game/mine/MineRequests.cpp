/*
 * Keeps a queue of busy flags for each tag: sending adds at the back, and a reply or failure takes
 * from the front.
 */
#include "game/mine/MineRequests.h"

#include <algorithm>

void MineRequests::sent(int tag, bool busy)
{
    inFlight[tag].push_back(busy);
}

MineRequests::Ended MineRequests::end(int tag)
{
    const auto found = inFlight.find(tag);
    // An emptied queue stays in the map, so a known tag may still have nothing in flight.
    if (found == inFlight.end() || found->second.empty())
        return Ended::NONE;
    const bool busy = found->second.front();
    found->second.pop_front();
    return busy ? Ended::BUSY : Ended::QUIET;
}

bool MineRequests::isBusyPending(int tag) const
{
    const auto found = inFlight.find(tag);
    return found != inFlight.end() && std::find(found->second.begin(), found->second.end(), true) != found->second.end();
}
