#pragma once

#include "game/mine/GroundTileData.h"

#include "game/core/BaseSprite.h"
#include "game/core/TileProp.h"
#include "game/core/Tile_Type.h"

#include "engine/base/RefPtr.h"

#include <string>

// Whether a tile is solid or dug out.
enum Tile_Status : int {
    STATUS_UNMINED = 0,
    STATUS_MINED = 1,
};

// One tile of the mine's grid: its content, its prop, the pick hits made on it
// and whether it is dug out. A tile that becomes dug out is replaced by a new
// node (the grid keeps the name), never re-skinned.
class GroundTile : public BaseSprite {
public:
    // Pictures that do not follow from the content alone.
    static constexpr const char* kDugOutImage = "Underground_tile.png";
    static constexpr const char* kRockImage = "Rock.png";

    static GroundTile* createTile();

    void setTileType(Tile_Type type) { tileType = type; }
    Tile_Type getTileType() const { return tileType; }
    void setMined(Tile_Status status) { tileStatus = status; }
    Tile_Status getTileStatus() const { return tileStatus; }
    void setHitCount(int hits) { hitCount = hits; }
    int getHitCount() const { return hitCount; }
    void setPropType(TileProp prop) { propType = prop; }
    TileProp getPropType() const { return propType; }
    GroundTileData* getTileData() const { return tileData.get(); }
    // Keeps the record without taking its state (a dug-out replacement shows it as dug out).
    void setTileData(GroundTileData* data) { tileData = data; }
    // Rock stops the miner and the pick whatever its status.
    bool isSolid() const { return tileStatus == STATUS_UNMINED || tileType == TILE_ROCK; }

    // Takes the record's content, status and prop, and shows the content's picture.
    void updateTileData(GroundTileData* data);
    // The picture of the content; every content the server may name has one.
    void updateTexture();
    // The prefix of the crack pictures "<prefix><hit>.png".
    std::string getTileHitImage() const;

    static std::string imageFor(Tile_Type type);

protected:
    GroundTile() = default;

private:
    Tile_Type tileType { TILE_DIRT };
    TileProp propType { PROP_NONE };
    int hitCount { 0 };
    Tile_Status tileStatus { STATUS_UNMINED };
    eng::RefPtr<GroundTileData> tileData;
};
