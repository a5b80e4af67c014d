#include "game/town/TownHires.h"

#include "game/town/HireClock.h"
#include "game/town/MinersReply.h"

#include "game/server/JsonReply.h"

void TownHires::readMiners(const JsonReply& reply)
{
    MinersReply::readMiners(reply, m_miners);
}

bool TownHires::readHires(const JsonReply& reply)
{
    if (reply.getArray("hiredMiners"))
        MinersReply::collectHires(reply, m_miners, m_hired);
    if (const std::optional<int64_t> time = MinersReply::serverTime(reply))
        m_serverTime = *time;
    return !m_hired.empty();
}

std::optional<std::string> TownHires::tick()
{
    m_serverTime = HireClock::tick(m_serverTime);
    for (MinerData* record : m_hired) {
        if (!record->isHired || !HireClock::split(HireClock::millisecondsLeft(record->endTime, m_serverTime)).ended())
            continue;
        record->isHired = false;
        return record->hiredMinerId;
    }
    return std::nullopt;
}

void TownHires::completionFailed()
{
    for (MinerData* record : m_hired)
        record->isHired = true;
}
