#pragma once

#include "standin/PlayerGame.h"
#include "standin/Reply.h"
#include "standin/RequestBody.h"

#include <cstdint>

namespace standin {

// What the town's, the shop's and the hire board's requests do to a player's game.
class TownRules {
public:
    // A hire runs its hours at a minute each, so that one ends while the town is played.
    static constexpr std::int64_t kSecondsPerHireHour = 60;
    static constexpr double kAdRewardCoins = 25;
    static constexpr double kHospitalCoins = 50;
    static constexpr double kTreasureGlinters = 50;

    static Reply gameData(const PlayerGame& game);
    static Reply userStats(const PlayerGame& game, const std::string& referralCode);
    static Reply updateUserStats(PlayerGame& game, const RequestBody& body);
    static Reply shop(PlayerGame& game, const RequestBody& body);
    static Reply backpack(PlayerGame& game, const RequestBody& body);
    static Reply miners(const PlayerGame& game);
    static Reply hiredMiners(const PlayerGame& game, std::int64_t nowMs);
    static Reply hire(PlayerGame& game, const RequestBody& body, std::int64_t nowMs);
    static Reply completeHire(PlayerGame& game, const RequestBody& body, std::int64_t nowMs);
    static Reply treasureMap(PlayerGame& game);
    // A new game from the home screen: the start again, the settings kept.
    static Reply newGame(PlayerGame& game, std::uint32_t newSeed);

    TownRules() = delete;
};

} // namespace standin
