#include "game/mine/KRGamePlay.h"

void KRGamePlay::setHudBars(std::optional<double>, std::optional<double>)
{
}

void KRGamePlay::updateUserStats()
{
}

void KRGamePlay::updateWaterWithServer(float)
{
}
