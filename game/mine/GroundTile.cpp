/*
 * Turns a tile's content into its picture and the prefix of its crack pictures through one
 * constant table, and copies a server record's state onto the tile node. updateTileData stores the
 * content first and then has updateTexture redraw from it, so the picture follows the tile's own
 * fields, not the record.
 */
#include "game/mine/GroundTile.h"

#include <array>

namespace {

struct TileLook {
    const char* image;
    const char* hitPrefix;
};

constexpr TileLook kPlainGround { "Ground_tile.png", "Land_hit" };

// By Tile_Type; the collapse and the map pieces look like plain ground.
constexpr std::array<TileLook, TILE_BR_MAP + 1> kLooks { {
    kPlainGround,                        // TILE_DIRT
    { "Water_tile.png", "Land_hit" },    // TILE_WATER
    kPlainGround,                        // TILE_MINED: a dug-out tile is a new node
    { "Gold_tile1.png", "Gold_tile" },   // TILE_GOLD
    { "Silver_tile1.png", "Silver_tile" }, // TILE_SILVER
    { GroundTile::kRockImage, "Land_hit" }, // TILE_ROCK
    { "Coal_tile1.png", "Coal_tile" },   // TILE_COAL
    kPlainGround,                        // TILE_COLLAPSE
    kPlainGround,                        // TILE_TL_MAP
    kPlainGround,                        // TILE_BL_MAP
    kPlainGround,                        // TILE_M_MAP
    kPlainGround,                        // TILE_TR_MAP
    kPlainGround,                        // TILE_BR_MAP
} };

const TileLook& lookOf(Tile_Type type)
{
    // A negative type turns into a huge unsigned number, so the one comparison below catches
    // values under and over the table: -1 looks like plain ground.
    const auto slot = static_cast<std::size_t>(type);
    return slot < kLooks.size() ? kLooks[slot] : kPlainGround;
}

} // namespace

GroundTile* GroundTile::createTile()
{
    auto* tile = new GroundTile();
    return eng::autoreleaseIfInitialized(tile, tile->init());
}

std::string GroundTile::imageFor(Tile_Type type)
{
    return lookOf(type).image;
}

void GroundTile::updateTileData(GroundTileData* data)
{
    if (!data)
        return;
    tileData = data;
    tileType = data->tileType;
    // The hit count is not in the record and stays as it was.
    tileStatus = data->mined ? STATUS_MINED : STATUS_UNMINED;
    propType = data->propType;
    updateTexture();
}

void GroundTile::updateTexture()
{
    const std::string image = imageFor(tileType);
    // The stored file name stands for the texture on show, so the two setters below must stay
    // together.
    if (getFileName() == image)
        return;
    setFileName(image);
    setTexture(image);
}

std::string GroundTile::getTileHitImage() const
{
    return lookOf(tileType).hitPrefix;
}
