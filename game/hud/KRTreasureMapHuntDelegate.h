#pragma once

// The opener of the treasure-map popup: told with POPUP_RESULT_UPDATED after a
// successful claim, so that the HUD's all-pieces highlight follows the new counts.
class KRTreasureMapHuntDelegate {
public:
    virtual ~KRTreasureMapHuntDelegate() = default;
    virtual void treasureButtonCallback(int result) = 0;
};
