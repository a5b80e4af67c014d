#pragma once

#include "game/server/KRServerDelegate.h"

#include "game/core/BaseLayer.h"
#include "game/core/KRAdsDelegate.h"
#include "game/core/KRPopUpDelegate.h"
#include "game/core/KRSettingsScreenDelegate.h"

#include "engine/scene/Widget.h"
#include "engine/ui/EditBoxDelegate.h"

#include <map>
#include <string>

namespace eng {
class Button;
class Label;
class Sprite;
} // namespace eng

// The settings popup over the pause screen: the player's name, the music and
// sound switches, the time zone, the wallet address, a way back to the home
// screen and the logout. Name, wallet and zone belong to the server: each change
// is sent and the stored value changes only from the reply. The switches are
// local and stored at once. Closing brings the pause screen's panel back.
class KRSettingsScreen : public BaseLayer,
                         public KRServerDelegate,
                         public KRPopUpDelegate,
                         public eng::EditBoxDelegate,
                         public KRAdsDelegate {
public:
    // Null when the layer cannot be made.
    static KRSettingsScreen* createScreen();

    void serverResponseCompletedWithData(int tag, picojson::object reply) override;
    void serverListenerResponseFaliure(int tag, std::string message) override;
    void serverResponseComplete(int tag) override;
    void okButtonAction(Popup_Type type) override;
    void cancelButtonAction(Popup_Type type) override;
    void editBoxReturn(eng::EditBox* editBox) override;
    void editBoxEditingDidEndWithAction(eng::EditBox* editBox, EndAction action) override;
    void adsDidFinish(int reward) override;

    void onEnter() override;
    void onExit() override;

    void buttonCallbackK(eng::Ref* sender, eng::Widget::TouchEventType type);
    // Asks whether to send the name in the field when it differs from the stored
    // one and the question is not open yet; true when it asked.
    bool updateUsername(std::string text);
    void exitFromSettings();
    void addWallet();
    void updateStatusOfMusicSoundButton(bool on, int tag, eng::Button* button);
    void updateUI();

    // The time zones: the fixed table, its field and its list.
    void setupTimeZoneData();
    // The label of the zone id, else "SELECT TIMEZONE".
    static std::string findKeyUsingValue(const std::map<std::string, std::string>& map, const std::string& zone);
    void createDropDownscrollView();
    void closeDropDown();

    enum Tag {
        SETTINGS_CLOSE = 9000001,
        SETTINGS_MUSIC = 9000002,
        SETTINGS_SOUND = 9000003,
        SETTINGS_WALLET = 9000004,
        SETTINGS_LOGOUT_BUTTON = SETTINGS_LOGOUT,
        SETTINGS_WALLET_FIELD = 9000009,
        SETTINGS_WALLET_PROCEED = 9000010,
        SETTINGS_NAME_FIELD = 9000011,
        SETTINGS_WALLET_POPUP = 9000012,
        SETTINGS_WALLET_CLOSE = 9000013,
        SETTINGS_MAIN_SCREEN = 9000014,
        SETTINGS_TIME_ZONE_ROW = 9000015,
        SETTINGS_TIME_ZONE_ROW_LABEL = 9000016,
        SETTINGS_TIME_ZONE_FIELD = 9000017,
        SETTINGS_TIME_ZONE_LIST = 9000018,
        SETTINGS_TIME_ZONE_SCROLL = 8000012,
        SETTINGS_TIME_ZONE_LABEL = 987,
        SETTINGS_HEADING = 10021021,
        SETTINGS_PROFILE = 10101110,
    };
    static constexpr const char* kNamePlaceholder = "YOUR NAME";
    static constexpr const char* kNameQuestion = "Do you want to update username?";
    static constexpr const char* kNoTimeZone = "SELECT TIMEZONE";
    static constexpr const char* kNameFieldImage = "YourNameBg.png";
    static constexpr const char* kWalletFieldImage = "Text_fld.png";
    // How long after the end of editing the name is checked.
    static constexpr float kNameCheckDelay = 0.5f;

    // The user-update bodies: one string member, escaped, no spaces.
    static std::string userNameBody(const std::string& name);
    static std::string walletBody(const std::string& address);
    static std::string timeZoneBody(const std::string& zone);

    // Told about a logout; not owned, written by the opener.
    KRSettingsScreenDelegate* settingsScreenDelegate { nullptr };
    std::map<std::string, std::string> timeZoneMap;
    eng::Node* nameField { nullptr };
    eng::Node* panel { nullptr };
    eng::Label* timeZoneLabel { nullptr };
    eng::Sprite* dropDownArrow { nullptr };
    eng::Sprite* dropDown { nullptr };
    bool musicStatus { true };
    bool soundStatus { true };
    bool exitPending { false };

protected:
    KRSettingsScreen() = default;
    bool init() override;

private:
    void setupUI();
    void addProfile();
    void addSwitches();
    void addTimeZoneField();
    TouchCallback callback();
    eng::EditBox* nameBox() const;
    void logout();
    void goToHomeScreen();
    void proceedWithWallet();
    void toggleDropDown();
    void chooseTimeZone(eng::Node* row);
    void sendUserUpdate(const std::string& body);
    void applyUser(const picojson::object& reply);
    void toggleSwitch(int tag, eng::Button* button);
    void playSceneMusic();
};
