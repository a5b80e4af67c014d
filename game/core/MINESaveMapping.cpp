/*
 * Turns a slot number into its key text by indexing a fixed table after checking both ends of the
 * range.
 */
#include "game/core/MINESaveMapping.h"

#include <iterator>

// The order must follow the enum's numbers: slot 8 reads the ninth entry, INT_INT_GOLD. Changing a
// text cuts the slot off from values stored under the old one.
const char* const em_save_mapping[11] = {
    "BOOL_IS_MUSIC_OPEN",
    "BOOL_IS_SOUND_OPEN",
    "INT_INT_NOW_LEVEL",
    "BOOL_IS_FIRST_RUN",
    "INT_INT_HEART_NUM",
    "INT_INT_LIFE",
    "INT_INT_OXYGEN",
    "INT_INT_WATER",
    "INT_INT_GOLD",
    "INT_INT_SILVER",
    "BOOL_SHOW_TUTORIAL",
};

std::string MINESaveMapping::getSaveKey(MINE_SAVE_ID id)
{
    const int slot = static_cast<int>(id);
    if (slot < 0 || slot >= static_cast<int>(std::size(em_save_mapping)))
        return {};
    return em_save_mapping[slot];
}
