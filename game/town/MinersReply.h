#pragma once

#include "game/core/MinerData.h"

#include "engine/base/RefVector.h"

#include <cstdint>
#include <optional>

class JsonReply;

// Reads the server's miner lists into the records of a screen. A list that is not
// an array of objects counts as absent, and an element with a required key
// missing or of another type is left out.
class MinersReply {
public:
    MinersReply() = delete;

    // "miners": when present, the records are rebuilt from its known miners, in
    // order, with the server's id, name, price, shift and rate. Names that are
    // none of the five miners are skipped.
    static void readMiners(const JsonReply& reply, eng::RefVector<MinerData>& miners);
    // "hiredMiners": the records whose server id is a listed "minerId" are hired.
    static void markHired(const JsonReply& reply, eng::RefVector<MinerData>& miners);
    // "hiredMiners" with their shifts: as markHired, and each gets the "endTime"
    // (seconds, truncated) in milliseconds.
    static void readHires(const JsonReply& reply, eng::RefVector<MinerData>& miners);
    // "hiredMiners" for the town's countdown: the hired list is emptied, then every
    // record whose server id is a listed "minerId" is hired with the hire's "_id"
    // and "endTime" (seconds, truncated) in milliseconds, and appended to it.
    static void collectHires(const JsonReply& reply, const eng::RefVector<MinerData>& miners,
                             eng::RefVector<MinerData>& hired);
    // "serverTime" in milliseconds, truncated.
    static std::optional<int64_t> serverTime(const JsonReply& reply);
};
