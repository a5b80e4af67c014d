#pragma once

#include <cstdint>
#include <string>

class MinerData;

// A hired miner's board: the time left in the shift and the blocks mined so far,
// both from the server's clock. Hours are shown modulo a day; the blocks rise
// once a whole minute has gone.
class HireClock {
public:
    HireClock() = delete;

    static constexpr const char* kTimeFormat = "%02d:%02d:%02d";
    static constexpr const char* kBlocksFormat = "%02.02f";
    static constexpr const char* kShiftOver = "00:00:00";

    // Each part truncated toward zero, so a shift that has run out gives parts
    // that are zero or negative.
    struct Parts {
        int hours { 0 };
        int minutes { 0 };
        int seconds { 0 };
        // The shift has ended: 1000 ms or more past its end.
        bool ended() const { return hours < 0 || minutes < 0 || seconds < 0; }
    };
    static Parts split(int64_t remainingMilliseconds);

    // The server's clock comes from the reply as is, so both steps saturate: a
    // clock far off either end still counts down and compares, without overflow.
    static constexpr int64_t kTickMilliseconds = 1000;
    // The shift's end less the clock, held at the limits of the type.
    static int64_t millisecondsLeft(int64_t end, int64_t now);
    // The clock one tick on; it stays at the top of the type once there.
    static int64_t tick(int64_t now);
    // The shift's blocks less those of the whole minutes still to go.
    static float minedBlocks(const MinerData& miner, const Parts& left);
    static float shiftBlocks(const MinerData& miner);

    // What the board shows: a shift that has ended reads "00:00:00" and the whole shift's blocks.
    static std::string timeText(const Parts& left);
    static std::string blocksText(float blocks);
};
