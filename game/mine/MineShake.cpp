#include "game/mine/MineShake.h"

#include "game/mine/GroundTile.h"

#include <cmath>

namespace {

// 0 at the start of a leg pair, 1 at its middle, 0 again at its end.
float triangle(float time, float leg)
{
    const float phase = std::fmod(time, 2 * leg) / leg;
    return phase <= 1 ? phase : 2 - phase;
}

} // namespace

void MineShake::add(Sway sway)
{
    if (sway.tile && sway.leg > 0)
        sways.push_back(std::move(sway));
}

eng::Vec2 MineShake::offsetAt(const Sway& sway, float time)
{
    return { -sway.distance * triangle(time, sway.leg), 0 };
}

float MineShake::rotationAt(const Sway& sway, float time)
{
    // The first leg goes from level to one side; from then on each leg crosses to the other.
    if (time < sway.leg)
        return -sway.angle * time / sway.leg;
    return sway.angle * (2 * triangle(time - sway.leg, sway.leg) - 1);
}

void MineShake::step(float dt)
{
    shakenFor += dt;
    // A tile dug out since has left the grid layer: its sway goes with it.
    std::erase_if(sways, [](const Sway& sway) { return !sway.tile->getParent(); });
    for (const Sway& sway : sways) {
        sway.tile->setPosition(sway.rest + offsetAt(sway, shakenFor));
        sway.tile->setRotation(rotationAt(sway, shakenFor));
    }
}
