#include "game/town/FailurePopup.h"

#include "game/core/KRPopUp.h"

void FailurePopup::show(eng::Node* screen, KRPopUpDelegate* delegate, const std::string& message)
{
    KRPopUp* popup = KRPopUp::showPopUpWith("Message", message, false, POPUP_MESSAGE, "Ok", "");
    // Without the popup the screen stays as it was; the failure is already in the log.
    if (!popup)
        return;
    popup->setPopUpDelegate(delegate);
    screen->addChild(popup, Z_POPUP);
}
