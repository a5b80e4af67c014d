#include "app/AppLifecycle.h"
#include "app/DesktopProgram.h"

int main(int argc, char** argv)
{
    return korvel::runDesktopMain(argc, argv, korvel::gameLifecycle());
}
