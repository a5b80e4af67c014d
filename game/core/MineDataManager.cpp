#include "game/core/MineDataManager.h"

#include "game/core/MINESaveManage.h"

namespace {

MineDataManager*& currentInstance()
{
    static MineDataManager* instance = nullptr;
    return instance;
}

} // namespace

void MineDataManager::createInstance()
{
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
        currentInstance() = nullptr;
        old->release();
    }
}

void MineDataManager::setShowTutorial(bool show)
{
    MINESaveManage::getInstance()->setBoolSave(BOOL_SHOW_TUTORIAL, show);
}

bool MineDataManager::getShowTutorial()
{
    return MINESaveManage::getInstance()->getBoolSave(BOOL_SHOW_TUTORIAL, true);
}
