#pragma once

// The shop's opener (the town): told after every completed trade, so that it
// redraws the counters and the caravan that show the stored counts.
class KRShopDelegate {
public:
    virtual ~KRShopDelegate() = default;
    // Always POPUP_RESULT_UPDATED.
    virtual void shopBuyButtonCallback(int result) = 0;
};
