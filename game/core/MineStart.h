#pragma once

// Creates and deletes the two save singletons with the application object.
class MineStart {
public:
    MineStart() = delete;

    // The save manager first, then the mine data manager.
    static void appStart();
    // The mine data manager first, then the save manager.
    static void appEnd();
};
