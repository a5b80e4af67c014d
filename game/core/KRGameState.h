/*
 * Describes the saved game as one table of rows and generates a static class of accessors from it.
 * Whoever expands the table supplies three macros, one for each kind of row; here they produce
 * declarations, and the source file expands the same rows again for keys, defaults and bodies. A
 * getter goes straight to the store and falls back to the row's default, so a value written by one
 * screen is what the next reader gets. Values that need counting, converting or resetting as a
 * group have handwritten methods after the generated ones.
 */
#pragma once

#include "game/core/ToolBoxItem.h"

#include <cstdint>
#include <span>
#include <string>

// Every stored value of the game state, one row each: the C++ type, the key (the
// identifier is the stored key text, so the two cannot differ), the default the
// store gives for a key never written, and the accessors. The rows are the only
// place a key is named; declarations, definitions and the key list come from them.
//   PAIR   getter and setter
//   GETTER getter only (its writers are written by hand)
//   KEY    no generated accessor
#define KR_GAME_STATE_TABLE(PAIR, GETTER, KEY)                                                                    \
    PAIR(int, LadderCount, 10, getLadderCount, setLadderCount)                                                \
    PAIR(int, AxeCount, 10, getAxeCount, setAxeCount)                                                         \
    PAIR(int, DynamiteCount, 10, getDynamiteCount, setDynamiteCount)                                          \
    PAIR(int, LanternCount, 10, getLanternCount, setLanternCount)                                             \
    PAIR(int, PullyCount, 10, getPulleyCount, setPulleyCount)                                                 \
    PAIR(int, Bread, 0, getBreadCount, setBreadCount)                                                         \
    PAIR(int, WaterContainer, 0, getWaterContainerCount, setWaterContainerCount)                              \
    PAIR(int, SmallBackpack, 1, getSmallBackpackCount, setSmallBackpackCount)                                 \
    PAIR(int, MediumBackpack, 0, getMediumBackpackCount, setMediumBackpackCount)                              \
    PAIR(int, LargeBackpack, 0, getLargeBackpackCount, setLargeBackpackCount)                                 \
    PAIR(int, WaterTowerCount, 0, getWaterTowerCount, setWaterTowerCount)                                     \
    PAIR(int, StorageShed, 0, getStorageShedCount, setStorageShedCount)                                       \
    PAIR(int, ManualLift, 0, getManualLiftCount, setManualLiftCount)                                          \
    PAIR(int, Water, 0, getWaterCount, setWaterCount)                                                         \
    PAIR(int, LadderCountInBag, 0, getLadderCountInBag, setLadderCountInBag)                                  \
    PAIR(int, AxeCountInBag, 0, getAxeCountInBag, setAxeCountInBag)                                           \
    PAIR(int, DynamiteCountInBag, 0, getDynamiteCountInBag, setDynamiteCountInBag)                            \
    PAIR(int, LanternCountInBag, 0, getLanternCountInBag, setLanternCountInBag)                               \
    PAIR(int, PullyCountInBag, 0, getPulleyCountInBag, setPulleyCountInBag)                                   \
    PAIR(int, BreadCountInBag, 0, getBreadCountInBag, setBreadCountInBag)                                     \
    PAIR(int, WaterContainerCountInBag, 0, getWaterContainerCountInBag, setWaterContainerCountInBag)          \
    PAIR(int, InBagItemCount, 0, getInBagItemCount, setInBagItemCount)                                        \
    PAIR(int, BagMaxCapacity, 25, getBagMaxCapacity, setBagMaxCapacity)                                       \
    PAIR(std::string, BagPackType, "0", getBagPackType, setBagPackType)                                       \
    PAIR(std::string, bagPackId, "0", getBagPackId, setBagPackId)                                             \
    PAIR(int, SmallBagMaxCapacity, 25, getSmallBackpackCapacity, setSmallBackpackCapacity)                    \
    PAIR(std::string, SmallBagPackId, "0", getSmallBackpackId, setSmallBackpackId)                            \
    PAIR(int, MediumBagMaxCapacity, 25, getMediumBackpackCapacity, setMediumBackpackCapacity)                 \
    PAIR(std::string, MediumBagPackId, "0", getMediumBackpackId, setMediumBackpackId)                         \
    PAIR(bool, IsBackpackChanged, false, isBagChanged, setBagChanged)                                         \
    PAIR(int, GoldCount, 0, getGoldCount, setGoldCount)                                                       \
    PAIR(int, SilverCount, 0, getSilverCount, setSilverCount)                                                 \
    PAIR(int, CoalCount, 0, getCoalCount, setCoalCount)                                                       \
    PAIR(int, TLMapCount, 0, getTL_MapCount, setTL_MapCount)                                                  \
    PAIR(int, BLMapCount, 0, getBL_MapCount, setBL_MapCount)                                                  \
    PAIR(int, MMapCount, 0, getM_MapCount, setM_MapCount)                                                     \
    PAIR(int, TRMapCount, 0, getTR_MapCount, setTR_MapCount)                                                  \
    PAIR(int, BRMapCount, 0, getBR_MapCount, setBR_MapCount)                                                  \
    PAIR(int, HealthPercentage, 100, getHealthPercentage, setHealthPercentage)                                \
    PAIR(int, WaterPercentage, 100, getWaterPercentage, setWaterPercentage)                                   \
    KEY(int, OxygenPercentage, 100)                                                                           \
    PAIR(float, coins, 0.0f, getCoins, setCoins)                                                              \
    PAIR(float, glinter, 0.0f, getGlinter, setGlinter)                                                        \
    PAIR(float, CoinToGlinterValue, 0.0f, getCoinToGlinterValue, setCoinToGlinterValue)                       \
    PAIR(int, FirstToolBoxItem, TOOL_LANTERN, getFirstToolBoxItem, setFirstToolBoxItem)                       \
    PAIR(int, SecondToolBoxItem, TOOL_DYNAMITE, getSecondToolBoxItem, setSecondToolBoxItem)                   \
    PAIR(int, ThirdToolBoxItem, TOOL_LADDER, getThirdToolBoxItem, setThirdToolBoxItem)                        \
    PAIR(int, MinedTilesCount, 0, getMinedTilesCount, setMinedTilesCount)                                     \
    PAIR(int, MinedRockCount, 0, getMinedRockCount, setMinedRockCount)                                        \
    PAIR(int, MinedDirtCount, 0, getMinedDirtCount, setMinedDirtCount)                                        \
    GETTER(int, IronPickHit, 0, getIronPickHit)                                                               \
    PAIR(int, StreakDay, 0, getStreakDay, setStreakDay)                                                       \
    PAIR(bool, ExitMine, false, isMineExited, setMineExited)                                                  \
    PAIR(bool, MiniGame, false, getMiniGameStatus, setMiniGameStatus)                                         \
    PAIR(bool, AdsRunningStatus, false, getAdRunningStatus, setAdRunningStatus)                               \
    PAIR(int, AdType, 0, getAdType, setAdType)                                                                \
    KEY(std::string, RewardLoadInitTime, "0")                                                                 \
    PAIR(bool, TAndCStatus, false, getResetSessionStatus, setResetSessionStatus)                              \
    PAIR(int, ReviewShownCount, 0, getRateReviewCount, setRateReviewCount)                                    \
    PAIR(bool, UserRatedApp, false, isRatingDone, setRatingDone)                                              \
    PAIR(std::string, ReferralCode, "0", getReferralCode, setReferralCode)                                    \
    PAIR(std::string, TimeZone, "0", getTimeZone, setTimeZone)

// The stored game state: static accessors over the key-value store, each one read
// or one write of its key, written through at every change and never cached.
class KRGameState {
public:
    // The members are static and the state lives in the store, so an object would hold nothing;
    // deleting the constructor makes creating one a compile error.
    KRGameState() = delete;

// The row for coins becomes getCoins and setCoins, both using float. The macro has to accept the
// key and default although a declaration uses neither, because a row passes its full list of
// arguments. Adding a column therefore means changing the macros here and those in the source file
// together.
#define KR_DECLARE_PAIR(type, key, fallback, getter, setter) \
    static type getter();                                   \
    static void setter(type value);
// Leaving out the setter keeps callers from storing an arbitrary value. Within this class
// IronPickHit changes only by one step in setIronPickHit or back to 0 in the two resets that cover
// it.
#define KR_DECLARE_GETTER(type, key, fallback, getter) static type getter();
// Expands to nothing, yet the key still gets its name, its default and its place in storedKeys.
// RewardLoadInitTime is such a row because its accessors convert between text and number;
// OxygenPercentage is written by the health reset and has no accessor.
#define KR_DECLARE_KEY(type, key, fallback)
    // The arguments are matched by position, so the order must stay pair, getter, key. The three
    // helper macros are undefined straight afterwards to keep them out of including files, while
    // the table itself stays defined for the source file to expand.
    KR_GAME_STATE_TABLE(KR_DECLARE_PAIR, KR_DECLARE_GETTER, KR_DECLARE_KEY)
#undef KR_DECLARE_PAIR
#undef KR_DECLARE_GETTER
#undef KR_DECLARE_KEY

    // Adds one to "IronPickHit".
    static void setIronPickHit();
    // Stores 0 rather than deleting the key; the getter gives 0 in both cases, since that is also
    // the row's default.
    static void resetIronPickHit();

    // Seconds since 1970, stored as decimal text.
    static void setRewardLoadInitTime(int64_t seconds);
    // A key never written reads as 0. After a paid video it holds the moment the wait ends: a
    // payout at second 10000 stores 10000 + 1800, so this returns 11800, to be compared directly
    // with the current time and not increased by the cooldown again.
    static int64_t getRewardLoadInitTime();

    // Puts health, oxygen and water back to 100 with three separate writes and touches no other
    // key. resetAllGameData calls it too, so a change here also alters what a full reset leaves
    // behind.
    static void resetAllHeathParameter();
    // Simply calls resetAllHeathParameter. Neither of the two takes coins, so any price for a
    // refill has to be charged by the caller.
    static void resetAllHeathParameterForFree();
    // Writes fixed values instead of the table's defaults, and the two differ: ladders read 10 in
    // a store never written but 0 after this, and coins read 0 there but -50 here. Keys it doesn't
    // name keep their values, among them the in-bag counts, the map counts, the toolbox slots and
    // the streak day. It also turns the tutorial back on through MineDataManager.
    static void resetAllGameData();
    // Reads the balance, adds the amount and writes the sum back. A negative amount spends, and
    // there is no floor: 20 coins and -50 leave -30, so a caller that must not overdraw has to
    // check getCoins first.
    static void updateCoinsByAmount(float amount);

    // Picks are stored as hits, 30 to a pick; a shown pick count rounds up.
    static int picksFromHits(int hits);

    // Every key of the table, in table order.
    static std::span<const char* const> storedKeys();
};

