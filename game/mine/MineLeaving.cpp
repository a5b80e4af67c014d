/*
 * Keeps the flags of leaving: the replacement begins once, and a refused exit or a notice arms a
 * flag that a later call uses up.
 */
#include "game/mine/MineLeaving.h"

bool MineLeaving::leave()
{
    if (leaving)
        return false;
    leaving = true;
    return true;
}

void MineLeaving::exitRefused()
{
    exiting = false;
    stepOffAwaited = true;
}

bool MineLeaving::waitsForStepOff(bool onEntrance)
{
    if (!stepOffAwaited)
        return false;
    // The call that first finds him off the entrance still returns true; the one after it returns
    // false.
    stepOffAwaited = onEntrance;
    return true;
}

bool MineLeaving::takeLeaveAfterNotice()
{
    const bool leaves = afterNotice;
    afterNotice = false;
    return leaves;
}
