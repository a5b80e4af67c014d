#pragma once

class BaseLayer;
class KRStreakDelegate;
class KRTreasureMapHuntDelegate;

// The HUD's own screens that the town and the mine both open from a HUD button:
// one table of the button's id, the node name the screen goes by and how it is
// made, so that the two scenes cannot drift apart.
class HudScreens {
public:
    HudScreens() = delete;

    static constexpr const char* kPauseScreenName = "pauseScreen";

    // The id names one of these screens.
    static bool opens(int id);
    // The screen for the id, named, with the opening scene as the treasure map's
    // and the streak's delegate; null when the id names none or it could not be made.
    static BaseLayer* create(int id, KRTreasureMapHuntDelegate* mapOpener, KRStreakDelegate* streakOpener);
};
