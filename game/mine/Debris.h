#pragma once

#include "engine/base/Geometry.h"
#include "engine/ui/Sprite.h"

#include <string>

// The pieces of the collapse; any other value shows the large piece.
enum DebrisType : int {
    DEBRIS_SMALL = 0,
    DEBRIS_1 = 1,
    DEBRIS_12 = 12,
    DEBRIS_LARGE = 13,
};

// One falling piece of a mine collapse. Only an active piece falls.
class Debris : public eng::Sprite {
public:
    static constexpr const char* kNodeName = "Debris";
    static constexpr const char* kLargeImage = "debrisLarge13.png";
    // The piece turns this many degrees a second, one way or the other.
    static constexpr float kTurnDegreesPerSecond = 360;
    // A fall step lowers the piece by this share of the given height.
    static constexpr float kFallShare = 0.001f;

    // The first argument is ignored (callers pass 1). Null when the picture cannot be made.
    static Debris* create(int unused, DebrisType type, eng::Vec2 position);
    static std::string imageFor(DebrisType type);

    // An endless turn, clockwise or not with equal chance.
    void rotate();
    void fall(eng::Size size);

    DebrisType getDebrisType() const { return debrisType; }
    bool getIsActive() const { return isActive; }
    void setIsActive(bool active) { isActive = active; }

protected:
    Debris() = default;

private:
    DebrisType debrisType { DEBRIS_SMALL };
    bool isActive { true };
};
