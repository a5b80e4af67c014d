/*
 * Deletion mirrors creation because the mine data manager works through the save manager.
 */
#include "game/core/MineStart.h"

#include "game/core/MINESaveManage.h"
#include "game/core/MineDataManager.h"

void MineStart::appStart()
{
    MINESaveManage::createInstance();
    MineDataManager::createInstance();
}

void MineStart::appEnd()
{
    MineDataManager::deleteInstance();
    MINESaveManage::deleteInstance();
}
