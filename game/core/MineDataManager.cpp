/*
 * Holds the game's single MineDataManager and passes its stored values on to slots of the save
 * manager. The tutorial flag is also remembered in memory, while the other values are read from
 * their slot at each call.
 */
#include "game/core/MineDataManager.h"

#include "game/core/MINESaveManage.h"

namespace {

// Returned while a slot has no stored value; water alone starts above zero.
constexpr int kDefaultLife = 0;
constexpr int kDefaultOxygen = 0;
constexpr int kDefaultWater = 10;
constexpr int kDefaultGold = 0;
constexpr int kDefaultSilver = 0;

MINESaveManage& saves()
{
    return *MINESaveManage::getInstance();
}

MineDataManager*& currentInstance()
{
    static MineDataManager* instance = nullptr;
    return instance;
}

} // namespace

void MineDataManager::createInstance()
{
    // Pointers from earlier getInstance calls must not be used after this. The new object starts
    // with the popup flag lowered and the tutorial flag unread.
    deleteInstance();
    currentInstance() = new MineDataManager();
}

MineDataManager* MineDataManager::getInstance()
{
    if (!currentInstance())
        createInstance();
    return currentInstance();
}

void MineDataManager::deleteInstance()
{
    if (MineDataManager* old = currentInstance()) {
        // Cleared before the release, so code running during destruction cannot get the dying
        // object from getInstance.
        currentInstance() = nullptr;
        old->release();
    }
}

void MineDataManager::setShowTutorial(bool show)
{
    // Both copies are written; with the store alone, getShowTutorial could go on returning the old
    // remembered value.
    saves().setBoolSave(BOOL_SHOW_TUTORIAL, show);
    showTutorial.remember(show);
}

bool MineDataManager::getShowTutorial()
{
    // The lambda runs only while nothing is remembered. Without a stored value the tutorial is
    // shown.
    return showTutorial.get([] { return saves().getBoolSave(BOOL_SHOW_TUTORIAL, true); });
}

void MineDataManager::setLife(int life) { saves().setIntSave(INT_INT_LIFE, life); }
int MineDataManager::getLife() { return saves().getIntSave(INT_INT_LIFE, kDefaultLife); }
void MineDataManager::setOxygen(int oxygen) { saves().setIntSave(INT_INT_OXYGEN, oxygen); }
int MineDataManager::getOxygen() { return saves().getIntSave(INT_INT_OXYGEN, kDefaultOxygen); }
void MineDataManager::setWater(int water) { saves().setIntSave(INT_INT_WATER, water); }
int MineDataManager::getWater() { return saves().getIntSave(INT_INT_WATER, kDefaultWater); }
void MineDataManager::setGold(int gold) { saves().setIntSave(INT_INT_GOLD, gold); }
int MineDataManager::getGold() { return saves().getIntSave(INT_INT_GOLD, kDefaultGold); }
void MineDataManager::setSilver(int silver) { saves().setIntSave(INT_INT_SILVER, silver); }
int MineDataManager::getSilver() { return saves().getIntSave(INT_INT_SILVER, kDefaultSilver); }
