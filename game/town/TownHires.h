#pragma once

#include "game/core/MinerData.h"

#include "engine/base/RefVector.h"

#include <cstdint>
#include <optional>
#include <string>

class JsonReply;

// The town's hired miners between mine runs: the miners on offer, those of them
// hired, and the server's clock, a second on at every tick. Only this part
// writes them; the town sends the requests and schedules the ticks.
class TownHires {
public:
    const eng::RefVector<MinerData>& miners() const { return offered; }
    const eng::RefVector<MinerData>& hired() const { return running; }
    int64_t serverTime() const { return serverClock; }

    // The miners on offer from a miners reply.
    void readMiners(const JsonReply& reply);
    // The hires and the clock from a hired-miners reply; whether any hire runs.
    bool readHires(const JsonReply& reply);
    // The clock a second on. The first running hire that has ended stops running
    // and its id is given, for the town to complete; one a tick.
    std::optional<std::string> tick();
    // A completion the server did not take: every hire runs again, to end at a later tick.
    void completionFailed();

private:
    eng::RefVector<MinerData> offered;
    eng::RefVector<MinerData> running;
    int64_t serverClock { 0 };
};
