#pragma once

#include "game/server/KRServerDelegate.h"

#include "game/core/BaseLayer.h"
#include "game/core/KRPopUpDelegate.h"

#include "engine/scene/Widget.h"

#include <string>

// The form, opened over the pause screen, that sends a message to the game's
// operators: a subject, the issue and a submit button. Both must be filled;
// the delivery is confirmed in a popup whose answer closes the form and brings
// the pause screen's panel back.
class KRCustomerSupport : public BaseLayer, public KRServerDelegate, public KRPopUpDelegate {
public:
    static KRCustomerSupport* createScreen();

    void serverResponseCompletedWithData(int tag, picojson::object reply) override;
    void serverListenerResponseFaliure(int tag, std::string message) override;
    void serverResponseComplete(int tag) override;
    void okButtonAction(Popup_Type type) override;
    void cancelButtonAction(Popup_Type type) override;

    void onEnter() override;
    void onExit() override;
    void buttonCallback(eng::Ref* sender, eng::Widget::TouchEventType type);

    enum Tag {
        SUPPORT_PANEL = 9000777,
        SUPPORT_CLOSE = 9000001,
        SUPPORT_SUBJECT = 9000009,
        SUPPORT_ISSUE = 9000010,
        SUPPORT_SUBMIT = 9000011,
    };
    static constexpr int kSubjectLimit = 60;
    static constexpr int kIssueLimit = 255;
    static constexpr const char* kEmptySubject = "Subject can not be empty";
    static constexpr const char* kEmptyIssue = "Message can not be empty";
    static constexpr const char* kSentText =
        "Your messgae has been sent successfully. You will get a response as soon as possible.";

    // The request body: both texts escaped, no spaces between the members.
    static std::string body(const std::string& subject, const std::string& issue);

protected:
    KRCustomerSupport() = default;
    bool init() override;

private:
    void setupUI();
    void submit();
    void close();
};
