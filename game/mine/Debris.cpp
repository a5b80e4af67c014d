/*
 * Creates collapse pieces by type, spins them through a repeating action and lowers them one step
 * per fall call.
 */
#include "game/mine/Debris.h"

#include "engine/base/Random.h"
#include "engine/scene/Factory.h"
#include "engine/scene/RepeatForever.h"
#include "engine/scene/RotateBy.h"

Debris* Debris::create(int, DebrisType type, eng::Vec2 position)
{
    auto* piece = new Debris();
    const bool made = piece->initWithFile(imageFor(type));
    if (made) {
        piece->debrisType = type;
        piece->setName(kNodeName);
        piece->setPosition(position);
    }
    return eng::autoreleaseIfInitialized(piece, made);
}

// Type 7 gives "debris7.png"; values outside 0 to 12 fall through to the large picture.
std::string Debris::imageFor(DebrisType type)
{
    if (type == DEBRIS_SMALL)
        return "debrisSmall0.png";
    if (type >= DEBRIS_1 && type <= DEBRIS_12)
        return "debris" + std::to_string(static_cast<int>(type)) + ".png";
    return kLargeImage;
}

void Debris::rotate()
{
    const float degrees = eng::Random::uniformInt(0, 1) == 1 ? kTurnDegreesPerSecond : -kTurnDegreesPerSecond;
    runAction(eng::RepeatForever::create(eng::RotateBy::create(1.0f, degrees)));
}

// The step follows the given height: 0.8 for a height of 800. An inactive piece keeps its place.
void Debris::fall(eng::Size size)
{
    if (isActive)
        setPositionY(getPositionY() - kFallShare * size.height);
}
