#pragma once

#include <string>

// One carriable prop of the server's list: its id, and the bag count that the
// next save sends for it.
struct structBagItem {
    // The item's bag count right after its last move (hits for picks).
    int count { 0 };
    // The server's "_id", sent as "propId".
    std::string propId;
    // The server's "name" as received ("Food", "Iron_Pick_1", ...).
    std::string name;
    // A move touched the prop since the last save the server accepted.
    bool changed { false };
};
