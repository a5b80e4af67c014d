/*
 * Keeps the flag and its holder in step in MineDataManager: raising, lowering and releasing write
 * both through set, while handOver changes the holder alone.
 */
#include "game/core/PopUpFlag.h"

#include "game/core/MineDataManager.h"

void PopUpFlag::set(bool raised, const void* holder)
{
    MineDataManager* data = MineDataManager::getInstance();
    data->isPopUpOpen = raised;
    data->popUpHolder = holder;
}

void PopUpFlag::raiseFor(const eng::Node& popup) { set(true, &popup); }

void PopUpFlag::raise() { set(true, nullptr); }

void PopUpFlag::lower() { set(false, nullptr); }

bool PopUpFlag::isRaised() { return MineDataManager::getInstance()->isPopUpOpen; }

void PopUpFlag::handOver(const eng::Node& replaced, const eng::Node& replacement)
{
    MineDataManager* data = MineDataManager::getInstance();
    // Once the flag was lowered or raised for something else, the replaced popup passes nothing
    // on, so the newer state stands.
    if (data->popUpHolder == &replaced)
        data->popUpHolder = &replacement;
}

void PopUpFlag::release(const eng::Node& popup)
{
    // Compared, never followed: the holder may be freed by now.
    if (MineDataManager::getInstance()->popUpHolder == &popup)
        lower();
}
