#pragma once

#include "game/core/ShopItem.h"

#include <span>
#include <string>

// One of the six things the miner carries between the caravan and the backpack,
// with its stored counts in either place. Picks are stored as hits.
struct CarriedItem {
    // The server's prop name, matched exactly.
    const char* propName;
    // The one catalogue item that moves these counts: a five-pack row shares them but moves nothing.
    ShopItem item;
    int (*inBag)();
    void (*setInBag)(int);
    int (*inCaravan)();
    void (*setInCaravan)(int);
    // What one carried unit is in stored counts: 30 hits for a pick, 1 otherwise.
    int unit;
};

// The backpack's contents as the stored game state holds them.
class BagContents {
public:
    BagContents() = delete;

    static constexpr std::size_t kCarriedCount = 6;

    static std::span<const CarriedItem> items();
    // Null for anything not carried.
    static const CarriedItem* forItem(ShopItem item);
    static const CarriedItem* forPropName(const std::string& name);
    // The items in the bag: supplies one each, picks as whole picks.
    static int countItems();
};
