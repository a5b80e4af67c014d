#pragma once

#include "game/core/RememberedFlag.h"

#include "engine/base/Ref.h"

// Holds the flag that blocks the town's and the HUD's input while a popup is up,
// and the stored flag that makes the town show the shopkeeper's tutorial.
class MineDataManager : public eng::Ref {
public:
    // Replaces any earlier object by a fresh one.
    static void createInstance();
    static MineDataManager* getInstance();
    static void deleteInstance();

    // Written through to the store; read from memory after the first read, for
    // the town asks at every tick.
    void setShowTutorial(bool show);
    bool getShowTutorial();

    // Stored slots 5 to 9, kept for the stored state's sake; the game reads
    // its bars and counts elsewhere.
    void setLife(int life);
    int getLife();
    void setOxygen(int oxygen);
    int getOxygen();
    void setWater(int water);
    int getWater();
    void setGold(int gold);
    int getGold();
    void setSilver(int silver);
    int getSilver();

    // One flag for the whole game, not a counter; not stored. Read and written
    // through PopUpFlag, which keeps the rule of who lowers it.
    bool isPopUpOpen { false };

private:
    friend class PopUpFlag;
    MineDataManager() = default;

    RememberedFlag showTutorial;
    // The popup the flag was raised for, if any; compared, never followed.
    const void* popUpHolder { nullptr };
};
