#pragma once

#include "game/core/Popup_Type.h"

// The screen that shows a generic popup answers it: each operation removes the
// popup (the child tagged with the type) and then acts on the answer.
class KRPopUpDelegate {
public:
    virtual ~KRPopUpDelegate() = default;

    // The first (green) button was released.
    virtual void okButtonAction(Popup_Type type) = 0;
    // The second (orange) button was released.
    virtual void cancelButtonAction(Popup_Type type) = 0;
};
