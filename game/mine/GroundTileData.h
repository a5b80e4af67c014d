#pragma once

#include "game/core/TileProp.h"
#include "game/core/Tile_Type.h"

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

#include <string>

// The server's record of one tile, shared by the mine's list and the tile that
// shows it: whichever lets go last frees it.
class GroundTileData : public eng::Ref {
public:
    // The status text the server gives a dug-out tile; any other text, other case included, is solid.
    static constexpr const char* kMinedStatus = "mined";

    static eng::RefPtr<GroundTileData> create(int index, std::string status, std::string itemId);

    // Recomputes the mined flag from the status text.
    void setTileStatus();
    void setTileType(Tile_Type type) { tileType = type; }
    Tile_Type getTileType() const { return tileType; }
    void setPropType(TileProp prop) { propType = prop; }
    TileProp getPropType() const { return propType; }

    std::string status;
    std::string itemId;
    int index { 0 };
    Tile_Type tileType { TILE_DIRT };
    bool mined { false };
    TileProp propType { PROP_NONE };

protected:
    GroundTileData(int index, std::string status, std::string itemId);
    ~GroundTileData() override = default;
};
