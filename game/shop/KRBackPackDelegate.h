#pragma once

// The backpack's opener (the town): told after every save the server accepted.
class KRBackPackDelegate {
public:
    virtual ~KRBackPackDelegate() = default;
    // Always POPUP_RESULT_UPDATED.
    virtual void backPackButtonCallback(int result) = 0;
};
