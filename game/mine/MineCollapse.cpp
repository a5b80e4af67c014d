#include "game/mine/MineCollapse.h"

bool MineCollapse::begin()
{
    if (m_begun)
        return false;
    m_begun = true;
    return true;
}

Debris* MineCollapse::dropFromPool(std::size_t at)
{
    if (at >= m_pool.size())
        return nullptr;
    Debris* piece = m_pool.at(at);
    m_falling.pushBack(piece);
    m_pool.erase(at);
    return piece;
}
