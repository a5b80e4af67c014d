#pragma once

#include "game/server/KRServerDelegate.h"

#include "game/core/BaseLayer.h"
#include "game/core/KRPopUpDelegate.h"

#include "engine/scene/Widget.h"

#include <string>

// The invite-friends popup the town opens from the HUD: the player's referral
// code with Copy (to the clipboard) and Share (an invite text to the platform's
// share sheet), both as messages to the app's platform side. Nothing goes to the
// game server.
class KRReferralProgram : public BaseLayer, public KRPopUpDelegate, public KRServerDelegate {
public:
    static KRReferralProgram* create();

    void serverResponseComplete(int tag) override;
    void serverListenerResponseFaliure(int tag, std::string message) override;
    void serverResponseCompletedWithData(int tag, picojson::object reply) override;
    void okButtonAction(Popup_Type type) override;
    void cancelButtonAction(Popup_Type type) override;

    void onEnter() override;
    void buttonCallback(eng::Ref* sender, eng::Widget::TouchEventType type);

    // The invite text for the code, ending in the game's store address.
    static std::string inviteText(const std::string& code);

    enum Tag {
        TAG_HEADING = 8,
        TAG_CLOSE_BUTTON = 12000,
        TAG_SHARE = 12002,
        TAG_COPIED_NOTICE = 12003,
        TAG_COPY = 12004,
    };
    static constexpr const char* kCopyMessage = "setTextToClipBoard";
    static constexpr const char* kShareMessage = "shareReferralCode";
    static constexpr const char* kTextParameter = "Text";
    // The build setting that names the game's page in the app store.
    static constexpr const char* kStoreLink = "store";

    eng::Sprite* panel { nullptr };
    eng::Sprite* copiedNotice { nullptr };

protected:
    KRReferralProgram() = default;
    bool init() override;

private:
    void setupUI();
    void createUILayer();
    void showCopiedNotice();
};
