/*
 * Looks a HUD button id up in one fixed table and runs the matching maker, handing over the
 * delegate that screen needs. Both opens and create go through find, so an id that opens accepts
 * is exactly one that create will try to make.
 */
#include "game/hud/HudScreens.h"

#include "game/hud/HUDButton.h"
#include "game/hud/KRMinedItems.h"
#include "game/hud/KRPauseScreen.h"
#include "game/hud/KRStreak.h"
#include "game/hud/KRTreasureMapHunt.h"

#include "game/core/BaseLayer.h"

namespace {

// The makers share one signature so that a single pointer type fits the table; the pause and
// mined-items screens ignore both delegates. The lambdas capture nothing, which is what lets them
// convert to plain function pointers.
struct Entry {
    int id;
    const char* name;
    BaseLayer* (*make)(KRTreasureMapHuntDelegate* mapOpener, KRStreakDelegate* streakOpener);
};

const Entry kScreens[] {
    { HUD_PAUSE, HudScreens::kPauseScreenName,
      [](KRTreasureMapHuntDelegate*, KRStreakDelegate*) -> BaseLayer* { return KRPauseScreen::createScreen(); } },
    { HUD_MINED_ITEMS, "minedItemsScreen",
      [](KRTreasureMapHuntDelegate*, KRStreakDelegate*) -> BaseLayer* { return KRMinedItems::createScreen(); } },
    { HUD_TREASURE_MAP, "TreasureMapScreen",
      [](KRTreasureMapHuntDelegate* mapOpener, KRStreakDelegate*) -> BaseLayer* {
          KRTreasureMapHunt* map = KRTreasureMapHunt::create();
          if (map)
              map->setTreasureMapHuntDelegate(mapOpener);
          return map;
      } },
    { HUD_STREAK, "StreakPopUp",
      [](KRTreasureMapHuntDelegate*, KRStreakDelegate* streakOpener) -> BaseLayer* {
          KRStreak* streak = KRStreak::create();
          if (streak)
              streak->setStreakDelegate(streakOpener);
          return streak;
      } },
};

const Entry* find(int id)
{
    // The first match wins, so a second entry with the same id would never be reached.
    for (const Entry& entry : kScreens)
        if (entry.id == id)
            return &entry;
    return nullptr;
}

} // namespace

bool HudScreens::opens(int id) { return find(id) != nullptr; }

BaseLayer* HudScreens::create(int id, KRTreasureMapHuntDelegate* mapOpener, KRStreakDelegate* streakOpener)
{
    const Entry* entry = find(id);
    BaseLayer* screen = entry ? entry->make(mapOpener, streakOpener) : nullptr;
    if (screen)
        screen->setName(entry->name);
    return screen;
}
