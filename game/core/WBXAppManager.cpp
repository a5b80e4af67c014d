/*
 * Creates the one shared instance on first call and never deletes it.
 */
#include "game/core/WBXAppManager.h"

WBXAppManager* WBXAppManager::sharedInstance()
{
    static WBXAppManager* instance = new WBXAppManager;
    return instance;
}
