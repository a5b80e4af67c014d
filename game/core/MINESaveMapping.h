#pragma once

#include <string>

// The save manager's slots; each slot's key text is its enumerator's name.
enum MINE_SAVE_ID : int {
    BOOL_IS_MUSIC_OPEN = 0,
    BOOL_IS_SOUND_OPEN = 1,
    INT_INT_NOW_LEVEL = 2,
    BOOL_IS_FIRST_RUN = 3,
    INT_INT_HEART_NUM = 4,
    INT_INT_LIFE = 5,
    INT_INT_OXYGEN = 6,
    INT_INT_WATER = 7,
    INT_INT_GOLD = 8,
    INT_INT_SILVER = 9,
    BOOL_SHOW_TUTORIAL = 10,
};

// Key texts by slot number.
extern const char* const em_save_mapping[11];

class MINESaveMapping {
public:
    MINESaveMapping() = delete;

    // "" for a value that is not a slot, so no lookup reads outside the table.
    static std::string getSaveKey(MINE_SAVE_ID id);
};
