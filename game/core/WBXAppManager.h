#pragma once

// Values of WBXAppManager::currentScene.
enum Scene_Type : int {
    SCENE_TOWN = 4,
    SCENE_MINE = 5,
    SCENE_HOSPITAL = 15,
    SCENE_START = 16,
};

// Tells which scene runs. Written only as the town and the mine make their HUD
// (KRHUDLayer::createFor, so that it is set before the HUD is built) and by the
// hospital on entry; the home, intro and story screens leave the last value in place.
struct WBXAppManager {
    // Made on first use and kept for the process.
    static WBXAppManager* sharedInstance();

    int currentScene { SCENE_START };
};
