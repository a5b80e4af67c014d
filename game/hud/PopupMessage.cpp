/*
 * Creates the message box, connects its delegate before adding it to the host, and returns it; the
 * failure variant first ends the host's busy overlay, then takes the same path.
 */
#include "game/hud/PopupMessage.h"

#include "game/core/KRActivityIndicator.h"
#include "game/core/KRPopUp.h"

#include "engine/scene/Node.h"

KRPopUp* PopupMessage::show(eng::Node* host, KRPopUpDelegate* delegate, const std::string& text)
{
    KRPopUp* popup = KRPopUp::showPopUpWith("Message", text, false, POPUP_MESSAGE, "Ok", "");
    popup->setPopUpDelegate(delegate);
    host->addChild(popup, Z_POPUP);
    return popup;
}

KRPopUp* PopupMessage::showFailure(eng::Node* host, KRPopUpDelegate* delegate, const std::string& text)
{
    KRActivityIndicator::stopAnimating(host);
    return show(host, delegate, text);
}
