#pragma once

#include "game/server/KRServerDelegate.h"

#include "game/core/BaseLayer.h"
#include "game/core/KRPopUpDelegate.h"

#include "engine/scene/Widget.h"

#include <cstdint>

namespace eng {
class Button;
class Scene;
} // namespace eng

// The title screen and the first scene: Continue goes to the town, New game
// through the intro and the story, and the rest are the monthly reward page and
// the outbound links. Building it sends the pending reset-session request, whose
// failure leaves only New game. A new game over a signed-in account is confirmed
// and redistributes the mine on the server before the stored game is reset.
class KRHomeScene : public BaseLayer, public KRPopUpDelegate, public KRServerDelegate {
public:
    static constexpr const char* kLayerName = "KRHomeScene";

    enum Tag {
        TAG_LOGO = 80,
        TAG_CONTINUE = 100,
        TAG_NEW_GAME = 101,
        TAG_SOCIAL_LINK = 102,
        TAG_TERMS_LINK = 103,
        TAG_AD_PRIVACY_LINK = 104,
        TAG_REWARD_INFO = 105,
        TAG_CHAT_LINK = 106,
        TAG_WEB_LINK = 133,
        TAG_POINTER = 11,
    };
    // The build settings' link names of the five outbound buttons.
    static constexpr const char* kSocialLink = "social";
    static constexpr const char* kTermsLink = "terms_and_privacy";
    static constexpr const char* kAdPrivacyLink = "ad_privacy";
    static constexpr const char* kChatLink = "chat";
    static constexpr const char* kWebLink = "website";
    static constexpr const char* kRewardInfoName = "rewardInfoPopUp";
    static constexpr const char* kNewGameQuestion =
        "Are you sure you want to start a new game? All your coins, mined items and purchased items will be lost.";
    // Continue shows this opacity (of 255) while it cannot be used.
    static constexpr uint8_t kDisabledOpacity = 100;

    // A new scene holding a new home layer; null when either cannot be made.
    static eng::Scene* createScene();
    static KRHomeScene* create();

    void okButtonAction(Popup_Type type) override;
    void cancelButtonAction(Popup_Type type) override;
    void serverResponseCompletedWithData(int tag, picojson::object reply) override;
    void serverListenerResponseFaliure(int tag, std::string message) override;
    void serverResponseComplete(int tag) override;

    void onExit() override;

    void buttonCallback(eng::Ref* sender, eng::Widget::TouchEventType type);
    void resetLastGameSessionData();
    void redistrbuteTiles();
    void addTwitterPointer();

    // The pointing character's width, as a share of the window's, for a frame of
    // that width-to-height ratio.
    static float pointerWidthFactor(float frameRatio);

protected:
    KRHomeScene() = default;
    bool init() override;

private:
    eng::Button* addButton(const char* image, int tag, eng::Vec2 position, float height);
    void addButtons();
    void disableContinue();
    void openLink(const char* name);
    void openRewardInfo();
    void askNewGame();

    eng::Button* continueButton { nullptr };
};
