#pragma once

#include "game/core/TileProp.h"

// The HUD's eat-or-drink request: one at a time, and what it consumes, for only
// bread costs bread when its reply comes. Only this part writes them.
class TownMeal {
public:
    bool isPending() const { return pending; }
    bool ateBread() const { return consumed == PROP_FOOD; }

    // The request for this prop went out.
    void sent(TileProp prop)
    {
        pending = true;
        consumed = prop;
    }
    // Its reply or its failure came.
    void answered() { pending = false; }

private:
    bool pending { false };
    TileProp consumed { PROP_NONE };
};
