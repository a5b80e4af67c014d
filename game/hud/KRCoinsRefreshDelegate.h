#pragma once

// The scene layer under the HUD (the town or the mine) redraws the HUD's coin and
// token counters from the stored values. The pause screen asks its scene layer
// for it after a coin update, since it cannot see the HUD itself.
class KRCoinsRefreshDelegate {
public:
    virtual ~KRCoinsRefreshDelegate() = default;
    virtual void updateHudLayerCoins() = 0;
};
