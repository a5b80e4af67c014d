/*
 * Drops only the two pointers; the nodes themselves are not released here.
 */
#include "game/mine/MineLight.h"

void MineLight::forgetDarkness()
{
    darknessClip = nullptr;
    circles = nullptr;
}
