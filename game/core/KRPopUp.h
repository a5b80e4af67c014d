#pragma once

#include "game/core/BaseLayer.h"
#include "game/core/KRPopUpDelegate.h"
#include "game/core/Popup_Type.h"

#include <string>

// The generic popup's buttons; other popups reuse the codes for their close buttons.
constexpr int TAG_POPUP_OK = 12000;
constexpr int TAG_POPUP_CANCEL = 12001;
// Where callers add popups to their screen.
constexpr int Z_POPUP = 10000;

// The one modal message and question box: a title, a message and one or two
// buttons on a panel over a dimmed background that takes every touch. A button
// release reaches the delegate with the popup's type, and the delegate removes
// the popup; without a delegate the popup removes itself.
class KRPopUp : public BaseLayer {
public:
    // Not added anywhere and without delegate. With one button, cancelText is unused.
    static KRPopUp* showPopUpWith(const std::string& title, const std::string& message, bool twoButtons,
                                  Popup_Type type, const std::string& okText, const std::string& cancelText);
    static KRPopUp* create();

    // Not owned; the last call wins.
    void setPopUpDelegate(KRPopUpDelegate* delegate) { popUpDelegate = delegate; }
    KRPopUpDelegate* getPopUpDelegate() const { return popUpDelegate; }

    // Removes the popup after the delay, unless it leaves the scene first.
    void scheduleAutomaticRemove(float delay);

    void onEnter() override;
    void onExit() override;

    // The tag of the title, the message and the button captions.
    static constexpr int TAG_LABEL = 987;

protected:
    KRPopUp() = default;

private:
    void build(const std::string& title, const std::string& message, bool twoButtons, const std::string& okText,
               const std::string& cancelText);
    void buttonCallback(eng::Ref* sender, eng::Widget::TouchEventType type);

    KRPopUpDelegate* popUpDelegate { nullptr };
};
