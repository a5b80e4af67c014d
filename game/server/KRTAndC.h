#pragma once

#include "game/server/KRServerDelegate.h"

#include "game/core/BaseLayer.h"
#include "game/core/KRPopUpDelegate.h"

#include "engine/scene/Widget.h"

namespace eng {
class Sprite;
}

// The popup in which a signed-in player accepts the terms of service and the
// privacy policy; it links to both documents and tells the server.
class KRTAndC : public BaseLayer, public KRPopUpDelegate, public KRServerDelegate {
public:
    static KRTAndC* createScene();

    void okButtonAction(Popup_Type type) override;
    void cancelButtonAction(Popup_Type type) override;
    void serverResponseCompletedWithData(int tag, picojson::object reply) override;
    void serverListenerResponseFaliure(int tag, std::string message) override;
    void serverResponseComplete(int tag) override;

    void onEnter() override;
    void onExit() override;

    void buttonCallback(eng::Ref* sender, eng::Widget::TouchEventType type);

    enum Tag {
        TAG_TERMS_LINK = 6610,
        TAG_PRIVACY_LINK = 6611,
        TAG_CONFIRM = 6612,
        TAG_TERMS_PANEL = 6613,
    };
    // The names of the two link settings.
    static constexpr const char* kTermsLink = "terms";
    static constexpr const char* kPrivacyLink = "privacy";
    static constexpr const char* kAcceptBody = "{\"isTermsAccepted\":true}";

protected:
    KRTAndC() = default;
    bool init() override;

private:
    void addLink(eng::Node* area, const char* title, int tag, float y, float underlineY, eng::Size underlineShare);

    eng::Sprite* panel { nullptr };
};
