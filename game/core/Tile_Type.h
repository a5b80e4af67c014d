/*
 * Plain integer tile codes, contiguous from 0 to 12, that convert implicitly to int.
 */
#pragma once

// What a mine tile holds.
enum Tile_Type : int {
    TILE_DIRT = 0,
    TILE_WATER = 1,
    TILE_MINED = 2,
    TILE_GOLD = 3,
    TILE_SILVER = 4,
    TILE_ROCK = 5,
    TILE_COAL = 6,
    TILE_COLLAPSE = 7,
    TILE_TL_MAP = 8,
    TILE_BL_MAP = 9,
    TILE_M_MAP = 10,
    TILE_TR_MAP = 11,
    TILE_BR_MAP = 12,
};
