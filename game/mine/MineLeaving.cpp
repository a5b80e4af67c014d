#include "game/mine/MineLeaving.h"

bool MineLeaving::leave()
{
    if (m_leaving)
        return false;
    m_leaving = true;
    return true;
}

void MineLeaving::exitRefused()
{
    m_exiting = false;
    m_waitsForStepOff = true;
}

bool MineLeaving::waitsForStepOff(bool onEntrance)
{
    if (!m_waitsForStepOff)
        return false;
    m_waitsForStepOff = onEntrance;
    return true;
}

bool MineLeaving::takeLeaveAfterNotice()
{
    const bool leaves = m_afterNotice;
    m_afterNotice = false;
    return leaves;
}
