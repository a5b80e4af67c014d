#pragma once

#include "standin/PlayerGame.h"
#include "standin/Reply.h"
#include "standin/RequestBody.h"

#include <cstdint>

namespace standin {

// What the mine's requests do to a player's game, and what their replies say.
class MineRules {
public:
    // A dig costs this many pick hits: the five cracks and the blow that opens the tile.
    static constexpr int kHitsPerDig = 6;
    static constexpr double kWaterPerDig = 1;
    static constexpr double kHealthPerDryDig = 5;
    // Every this many tiles dug brings a glinter.
    static constexpr int kTilesPerGlinter = 20;
    static constexpr double kEvacuationCoins = 100;

    static Reply tiles(const PlayerGame& game);
    static Reply dig(PlayerGame& game, const RequestBody& body, std::int64_t nowSeconds);
    static Reply tileProps(PlayerGame& game, const RequestBody& body);
    static Reply collectBag(PlayerGame& game, const RequestBody& body);
    static Reply die(PlayerGame& game, const RequestBody& body);
    static Reply sos(PlayerGame& game, const RequestBody& body);
    static Reply lastTileRecovery(PlayerGame& game, const RequestBody& body, std::uint32_t newSeed);
    static Reply newMine(PlayerGame& game, std::uint32_t newSeed);

    MineRules() = delete;
};

} // namespace standin
