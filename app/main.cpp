/*
 * Starts the desktop program with the mine's lifecycle when a tiles file is given, otherwise the
 * game's.
 */
#include "app/AppLifecycle.h"
#include "app/DesktopOptions.h"
#include "app/DesktopProgram.h"

int main(int argc, char** argv)
{
    return korvel::runDesktopMain(argc, argv, [](const korvel::DesktopOptions& options) {
        return options.mineTilesFile.empty() ? korvel::gameLifecycle() : korvel::mineLifecycle(options.mineTilesFile);
    });
}
