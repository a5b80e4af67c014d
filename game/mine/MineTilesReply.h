#pragma once

#include "game/core/TileTypeData.h"

#include <picojson.h>

#include <optional>
#include <string>
#include <vector>

// The tiles reply, read and checked before any of it is applied. "items",
// "tiles" and "props" are required arrays: without them the reply is refused, as it
// is when the entry of the start tile (1564) or the entrance (1632) is malformed or
// more than half of the grid's 1,700 entries are.
// Every other flaw stays local: a malformed "items" entry keeps its place (the
// n-th entry belongs to tile n) and is marked invalid; a malformed catalogue,
// count, bag or bag item entry is skipped; an optional key of another type is
// absent. Numbers become ints by truncation, saturated to the int range.
class MineTilesReply {
public:
    struct Item {
        bool valid { false };
        std::string status;
        int index { 0 };
        std::string itemId;
        std::optional<std::string> propId;
    };
    struct Count {
        std::string id;
        int count { 0 };
    };
    struct Bag {
        int index { 0 };
        // A bag entry without "items" places nothing.
        bool hasItems { false };
        std::vector<Count> items;
    };

    // Nothing when a required key is missing or of another type.
    static std::optional<MineTilesReply> read(const picojson::object& reply);

    std::vector<Item> items;
    std::vector<TileTypeData> tiles;
    std::vector<TileTypeData> props;
    std::optional<double> water;
    std::optional<double> health;
    std::optional<std::vector<Count>> bagPackItems;
    std::optional<std::vector<Count>> rewards;
    std::optional<std::vector<Count>> totalItems;
    std::optional<std::vector<Bag>> bags;
};
