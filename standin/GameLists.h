#pragma once

#include "standin/PlayerGame.h"

#include <picojson.h>

namespace standin {

// The lists of a player's game as the replies carry them.
class GameLists {
public:
    // "bagPackItems": every prop, with its count in the backpack (picks in hits).
    static picojson::value backpack(const PlayerGame& game);
    // "rewards": the finds and map pieces owned.
    static picojson::value finds(const PlayerGame& game);
    // "totalItems": what is kept at home.
    static picojson::value storage(const PlayerGame& game);
    // "progressBar"
    static picojson::value bars(const PlayerGame& game);
    // "stats" of the user-stats reply, with the referral code of the account.
    static picojson::object stats(const PlayerGame& game, const std::string& referralCode);
    static picojson::value number(double value) { return picojson::value(value); }

    GameLists() = delete;
};

} // namespace standin
