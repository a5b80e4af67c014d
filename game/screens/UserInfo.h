#pragma once

#include <string>

// One ranking record of the leaderboard.
struct UserInfo {
    // "0" in the player's own record, empty in list records; nothing reads it.
    std::string marker;
    std::string name;
    // Recognises the player's own entry in the list.
    std::string email;
    // The player's own rank; 0 in list records, whose shown rank is their place.
    int rank { 0 };
};
