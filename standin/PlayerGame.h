#pragma once

#include "standin/Mine.h"

#include <picojson.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace standin {

// Everything the stand-in keeps of one player's game, stored as one JSON
// document in the player's row. Counts are whole numbers; picks are counted in hits.
struct PlayerGame {
    struct Hire {
        std::string id;
        std::string minerId;
        std::int64_t endSeconds { 0 };
    };

    double coins { 0 };
    double glinters { 0 };
    double health { 100 };
    double water { 100 };
    int minedTiles { 0 };
    int minedDirt { 0 };
    int minedRock { 0 };
    std::map<std::string, int> backpack; // prop name -> count carried down
    std::map<std::string, int> storage;  // item name -> count at home
    std::map<std::string, int> finds;    // find or map piece name -> count owned
    std::string backpackInUse;
    int streakDay { 0 };
    std::int64_t lastDigDay { -1 };      // days since 1970 (UTC) of the last dig
    bool termsAccepted { false };
    std::string timeZone { "UTC" };
    std::string walletAddress;
    std::vector<Hire> hires;
    int hiresMade { 0 };
    std::uint32_t mineSeed { 0 };
    Mine mine { Mine::generate(0) };

    // A new player's game: coins to spend, a small backpack with picks, ladders,
    // lanterns, food and water, and a fresh mine from the seed.
    static PlayerGame start(std::uint32_t seed);

    // A game read back; a document that is not one (a hand-edited file) starts afresh.
    static PlayerGame fromJson(const std::string& text, std::uint32_t seedIfBroken);
    std::string toJson() const;

    int count(const std::map<std::string, int>& list, const std::string& name) const;
    // How much the backpack in use holds (0 without one).
    int capacity() const;
    // Things in the backpack, each pick's hits counted as one pick.
    int carried() const;
};

} // namespace standin
