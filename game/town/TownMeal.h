#pragma once

#include "game/core/TileProp.h"

// The HUD's eat-or-drink request: one at a time, and what it consumes, for only
// bread costs bread when its reply comes. Only this part writes them.
class TownMeal {
public:
    bool isPending() const { return m_pending; }
    bool ateBread() const { return m_consumed == PROP_FOOD; }

    // The request for this prop went out.
    void sent(TileProp prop)
    {
        m_pending = true;
        m_consumed = prop;
    }
    // Its reply or its failure came.
    void answered() { m_pending = false; }

private:
    bool m_pending { false };
    TileProp m_consumed { PROP_NONE };
};
