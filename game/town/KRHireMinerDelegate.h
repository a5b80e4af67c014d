#pragma once

// The opener of the hire board hears from it here, with a PopupResult: a hire
// changed the balances (POPUP_RESULT_UPDATED), or the board was closed
// (POPUP_RESULT_CLOSED).
class KRHireMinerDelegate {
public:
    virtual ~KRHireMinerDelegate() = default;
    virtual void hireMinerButtonCallback(int result) = 0;
};
