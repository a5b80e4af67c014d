#pragma once

#include "game/core/MinerType.h"

#include "engine/base/Ref.h"

#include <cstdint>
#include <string>

// One hireable miner; the hire board, the map and the town complete it from the
// server's miner lists.
class MinerData : public eng::Ref {
public:
    MinerData(std::string name, std::string image, int hirePrice, float blocksPerHour, bool isHired,
        MinerType minerType);

    std::string name;
    std::string image;
    float blocksPerHour { -1.0f };
    int hirePrice { -1 };
    MinerType minerType { MINER_NONE };
    std::string serverId;
    // The server's id of the current hire record.
    std::string hiredMinerId;
    std::string serverName;
    bool isHired { false };
    int boardIndex { -1 };
    int hoursToUse { 8 };
    // End of the current shift, milliseconds since 1970.
    int64_t endTime { 0 };
    float minedBlocks { 0.0f };

protected:
    ~MinerData() override = default;
};
