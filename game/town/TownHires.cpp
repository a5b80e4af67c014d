/*
 * Follows the running hires on the server's clock. The miners must be read before the hires, which
 * are picked from those on offer; each tick then ends at most one.
 */
#include "game/town/TownHires.h"

#include "game/town/HireClock.h"
#include "game/town/MinersReply.h"

#include "game/server/JsonReply.h"

void TownHires::readMiners(const JsonReply& reply)
{
    MinersReply::readMiners(reply, offered);
}

bool TownHires::readHires(const JsonReply& reply)
{
    if (reply.getArray("hiredMiners"))
        MinersReply::collectHires(reply, offered, running);
    // A reply without a time keeps the clock as ticked so far.
    if (const std::optional<int64_t> time = MinersReply::serverTime(reply))
        serverClock = *time;
    return !running.empty();
}

std::optional<std::string> TownHires::tick()
{
    serverClock = HireClock::tick(serverClock);
    for (MinerData* record : running) {
        if (!record->isHired || !HireClock::split(HireClock::millisecondsLeft(record->endTime, serverClock)).ended())
            continue;
        // The cleared flag keeps this hire from being reported again next tick.
        record->isHired = false;
        return record->hiredMinerId;
    }
    return std::nullopt;
}

void TownHires::completionFailed()
{
    for (MinerData* record : running)
        record->isHired = true;
}
