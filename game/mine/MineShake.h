#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"

#include <vector>

class GroundTile;

// The collapse's shake of the solid tiles. Each tile sways left by its own distance and
// back, and rocks from level to one side, then between its two angles, each leg lasting
// its own time, for as long as the mine lasts. One step a frame places every tile from
// the time shaken, where two endless actions a tile (over 3,000 in a full mine) would
// each be advanced by the scheduler.
class MineShake {
public:
    struct Sway {
        eng::RefPtr<GroundTile> tile;
        // Where the tile stood when the shake began.
        eng::Vec2 rest;
        // Points to the left at the far end of the sway.
        float distance { 0 };
        // Degrees either side.
        float angle { 0 };
        // Seconds of one leg.
        float leg { 0 };
    };

    void add(Sway sway);
    // Moves on by dt and places every tile still in the grid layer; a tile the grid has
    // replaced since is dropped.
    void step(float dt);
    bool isShaking() const { return !sways.empty(); }
    std::size_t size() const { return sways.size(); }

    // The offset and the rotation of a sway at a time since the start.
    static eng::Vec2 offsetAt(const Sway& sway, float time);
    static float rotationAt(const Sway& sway, float time);

private:
    std::vector<Sway> sways;
    float shakenFor { 0 };
};
