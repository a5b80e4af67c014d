#pragma once

// A prop placed on a mined tile, or a carried item in the server's lists.
enum TileProp : int {
    PROP_NONE = 0,
    PROP_LANTERN = 1,
    PROP_LADDER = 2,
    PROP_IRON_PICK = 3,
    PROP_DYNAMITE = 4,
    PROP_FOOD = 5,
    PROP_SMALL_BACKPACK = 6,
    PROP_MEDIUM_BACKPACK = 7,
    PROP_DRINKING_WATER = 8,
};
