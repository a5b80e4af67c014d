/*
 * Builds the settings popup and turns its touches into local changes, requests or a change of
 * screen. Touches arrive in buttonCallbackK. The two switches act on SoundManager at once, while a
 * name or wallet address becomes a small JSON body, goes out through SignedInRequest and is stored
 * by applyUser when the reply comes. The screen is the server's delegate from init until onExit.
 * The exitPending flag joins closing to the name question: while it is set, the answer to the
 * question or the reply that follows finishes the close.
 */
#include "game/screens/KRSettingsScreen.h"

#include "game/screens/PausePanel.h"
#include "game/screens/ScreenCommon.h"
#include "game/server/SignedInRequest.h"

#include "game/server/JsonReply.h"
#include "game/server/JsonText.h"
#include "game/server/KRServerListener.h"

#include "game/core/GameUtils.h"
#include "game/core/KRActivityIndicator.h"
#include "game/core/KRGameState.h"
#include "game/core/KRPlayerProfileData.h"
#include "game/core/KRPopUp.h"
#include "game/core/PopUpFlag.h"
#include "game/core/ScreenFactories.h"
#include "game/core/SoundManager.h"
#include "game/core/WBXAppManager.h"

#include "engine/base/Log.h"
#include "engine/scene/CallFunc.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sequence.h"
#include "engine/scene/TransitionFade.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Label.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/Sprite.h"

namespace {

constexpr const char* kPanelImage = "popup_setting.png";
constexpr const char* kPanelName = "BasePopUp";
constexpr const char* kWalletImage = "UWalletAddress.png";
constexpr const char* kNoWalletImage = "ButtonWallet.png";
constexpr float kWalletWidth = 0.6f;
constexpr float kNoWalletWidth = 0.52f;
constexpr float kMusicVolume = 10.0f;
constexpr float kHomeFade = 0.1f;
constexpr float kNameFontSize = 70;
constexpr int TAG_SWITCH_LABEL = 30;
constexpr int kSwitchLabelFontSize = 30;
// The delayed name checks, so that they can be dropped without the entrance animation.
constexpr int TAG_NAME_CHECK = 9000099;

// The panel's buttons: image, tag, position and width, as shares of the panel.
struct PanelButton {
    const char* image;
    int tag;
    float x;
    float y;
    float width;
};
// Works out at 0.755 of the panel's width. The factor 0.22 is also the width of both switches, so
// a centred switch reaches from 0.645 to 0.865.
constexpr float kSwitchX = 0.15f + 2.75f * 0.22f;
// The images here are only the starting ones. setupUI puts the right on or off picture on the two
// switches once the buttons exist, and takes another image and width for the wallet button when an
// address is stored.
constexpr PanelButton kPanelButtons[] {
    { "Music_Disable.png", KRSettingsScreen::SETTINGS_MUSIC, kSwitchX, 0.68776f, 0.22f },
    { "Sound_Disable.png", KRSettingsScreen::SETTINGS_SOUND, kSwitchX, 0.60276f, 0.22f },
    { "Timezone_input.png", KRSettingsScreen::SETTINGS_TIME_ZONE_FIELD, 0.5f, 0.47776f, 0.7f },
    { "mainScreenBtn.png", KRSettingsScreen::SETTINGS_MAIN_SCREEN, 0.7f, 0.35276f, 0.3f },
    { kNoWalletImage, KRSettingsScreen::SETTINGS_WALLET, 0.5f, 0.22776f, kNoWalletWidth },
    { "ButtonLogout.png", SETTINGS_LOGOUT, 0.5f, 0.10276f, 0.34f },
};

struct SwitchLabel {
    const char* text;
    float y;
};
// The heights repeat those of the two switches in kPanelButtons; a row that moves has to be
// changed in both tables, or the text and its switch drift apart.
constexpr SwitchLabel kSwitchLabels[] { { "MUSIC", 0.68776f }, { "SOUND EFFECTS", 0.60276f } };
constexpr float kSwitchLabelX = 0.15f;

// A switch's images, off and on.
struct SwitchLook {
    int tag;
    const char* on;
    const char* off;
};
constexpr SwitchLook kSwitchLooks[] {
    { KRSettingsScreen::SETTINGS_MUSIC, "Music_Enable.png", "Music_Disable.png" },
    { KRSettingsScreen::SETTINGS_SOUND, "Sound_Enable.png", "Sound_Disable.png" },
};

// Gives null for a tag that is no switch, so callers test the result. The pointer leads into the
// constant table and stays valid.
const SwitchLook* switchLook(int tag)
{
    for (const SwitchLook& look : kSwitchLooks)
        if (look.tag == tag)
            return &look;
    return nullptr;
}

// Only the value is escaped; the key goes in as it stands and must be a plain name. The key
// "userName" with the value "bob" gives {"userName":"bob"}.
std::string oneMember(const char* key, const std::string& value)
{
    return std::string("{\"") + key + "\":\"" + JsonText::escape(value) + "\"}";
}

// createEditBox returns a frame that holds the real edit box as a child, named after the frame's
// image. A null frame, or one without such a child, gives null.
eng::EditBox* boxOf(eng::Node* frame, const std::string& name)
{
    return frame ? frame->getChildByName<eng::EditBox>(name) : nullptr;
}

} // namespace

KRSettingsScreen* KRSettingsScreen::createScreen()
{
    auto* screen = new KRSettingsScreen();
    return eng::autoreleaseIfInitialized(screen, screen->init());
}

bool KRSettingsScreen::init()
{
    if (!BaseLayer::init())
        return false;
    setupTimeZoneData();
    setupUI();
    // Comes last because the reply handler uses the panel without testing it, so the panel has to
    // exist before the screen can be called. onExit gives the place up again.
    KRServerListener::getInstance()->setKRServerDelegate(this);
    return true;
}

std::string KRSettingsScreen::userNameBody(const std::string& name) { return oneMember("userName", name); }
std::string KRSettingsScreen::walletBody(const std::string& address) { return oneMember("walletAddress", address); }
std::string KRSettingsScreen::timeZoneBody(const std::string& zone) { return oneMember("timeZone", zone); }

// The callback holds a bare pointer to this screen, so it belongs on buttons that live inside the
// screen's own tree.
KRSettingsScreen::TouchCallback KRSettingsScreen::callback()
{
    return [this](eng::Ref* sender, eng::Widget::TouchEventType type) { buttonCallbackK(sender, type); };
}

// The panel is filled at its natural size and scaled at the very end. Positions and widths of the
// children are shares of its unscaled content size, and the final scale carries them along.
void KRSettingsScreen::setupUI()
{
    musicStatus = SoundManager::getMusicStatus();
    soundStatus = SoundManager::getSoundStatus();
    const eng::Size size = getContentSize();
    addTouchBlocker(TAG_BLOCKER, true);

    eng::Scale9Sprite* sprite = eng::Scale9Sprite::create(kPanelImage);
    sprite->setPosition(ScreenCommon::at(this, 0.5f, 0.475f));
    sprite->setName(kPanelName);
    panel = sprite;
    const eng::Size panelSize = panel->getContentSize();

    ScreenCommon::addCornerClose(panel, SETTINGS_CLOSE, callback());
    BaseSprite* heading = createSprite("Title.png", SETTINGS_HEADING, ScreenCommon::at(panel, 0.5f, 0.975f), panel, 0);
    heading->setScale(ScreenCommon::widthScale(heading, 0.58f, panelSize.width, "Title.png"));

    addProfile();
    addSwitches();
    for (const PanelButton& entry : kPanelButtons) {
        const bool wallet = entry.tag == SETTINGS_WALLET;
        // With an address stored, the wallet button takes the other image and is 0.6 of the panel
        // wide instead of 0.52. The other entries keep what the table says.
        const bool stored = !KRPlayerProfileData::getInstance()->getPlayerwalletAddress().empty();
        const char* image = wallet && stored ? kWalletImage : entry.image;
        const float width = wallet && stored ? kWalletWidth : entry.width;
        eng::Button* button = createButton(image, entry.tag, ScreenCommon::at(panel, entry.x, entry.y), panel,
                                           callback(), 1.0f);
        button->setScale(ScreenCommon::widthScale(button, width, panelSize.width, image));
    }
    addTimeZoneField();

    // This does more than set the pictures: with the music switch on and nothing playing it starts
    // the scene's track, and with a switch off it stops that kind of sound. Both buttons must have
    // been created by now, as they are looked up by tag.
    updateStatusOfMusicSoundButton(musicStatus, SETTINGS_MUSIC, panel->getChildByTag<eng::Button>(SETTINGS_MUSIC));
    updateStatusOfMusicSoundButton(soundStatus, SETTINGS_SOUND, panel->getChildByTag<eng::Button>(SETTINGS_SOUND));
    panel->setScale(ScreenCommon::heightScale(panel, 0.9f, size.height, kPanelImage));
    addChild(panel);
}

void KRSettingsScreen::addProfile()
{
    const eng::Size panelSize = panel->getContentSize();
    BaseSprite* profile = createSprite("Profile.png", SETTINGS_PROFILE, ScreenCommon::at(panel, 0.5f, 0.81276f), panel,
                                       0);
    const eng::Size profileSize = profile->getContentSize();
    BaseSprite* face = createSprite("Miner_Face.png", -1, ScreenCommon::at(profile, 0.17f, 0.5f), profile, 0);
    face->setScale(ScreenCommon::heightScale(face, 1.0f, profileSize.height, "Miner_Face.png"));

    nameField = createEditBox(kNameFieldImage, ScreenCommon::at(profile, 0.655f, 0.5f), { 0.5f, 0.5f }, "",
                              SETTINGS_NAME_FIELD, profile, eng::EditBox::InputFlag::LOWERCASE_ALL_CHARACTERS,
                              eng::EditBox::InputMode::EMAIL_ADDRESS, 1.0f);
    nameField->setOpacity(0);
    if (eng::EditBox* box = nameBox()) {
        box->setOpacity(0);
        box->setFontSize(kNameFontSize);
        box->setDelegate(this);
        const std::string name = KRPlayerProfileData::getInstance()->getPlayerUserName();
        box->setText(name.empty() ? kNamePlaceholder : name);
    }
    // Scaled after the face and the name field are in place, since both were laid out against the
    // unscaled profile size and shrink or grow with it.
    profile->setScale(ScreenCommon::heightScale(profile, 0.17f, panelSize.height, "Profile.png"));
}

void KRSettingsScreen::addSwitches()
{
    for (const SwitchLabel& label : kSwitchLabels)
        createTTFLabel(label.text, ScreenCommon::at(panel, kSwitchLabelX, label.y), { 0, 0.5f }, panel,
                       ScreenCommon::kBrown, ScreenCommon::kFont, kSwitchLabelFontSize, TAG_SWITCH_LABEL);
}

// The box is looked up anew on each call and not kept in a member. Callers test for null, which
// comes back when the frame or the box is not there.
eng::EditBox* KRSettingsScreen::nameBox() const
{
    return boxOf(nameField, kNameFieldImage);
}

void KRSettingsScreen::onEnter()
{
    BaseLayer::onEnter();
    GameUtils::popUpAnimation(this);
}

void KRSettingsScreen::onExit()
{
    BaseLayer::onExit();
    // The box and the server listener both hold this screen as their delegate, so each link is cut
    // when the screen leaves. They were set while the screen was being built, and onEnter does not
    // renew them.
    if (eng::EditBox* box = nameBox())
        box->setDelegate(nullptr);
    ScreenCommon::releaseServer(this);
}

// One handler serves all buttons of the popup and tells them apart by tag. The popup flag is
// lowered on every touch event, even on those for which releasedButtonTag then gives no tag.
void KRSettingsScreen::buttonCallbackK(eng::Ref* sender, eng::Widget::TouchEventType type)
{
    PopUpFlag::lower();
    const std::optional<int> tag = releasedButtonTag(sender, type);
    if (!tag)
        return;
    switch (*tag) {
    case SETTINGS_CLOSE:
        // True means the name question has been opened, so closing waits for its answer. With
        // "bob" stored and "bob" in the field nothing is asked and the screen closes at once; with
        // "bobby" in the field it stays until the question is dealt with.
        exitPending = updateUsername(nameBox() ? nameBox()->getText() : "");
        // The question is open now; a check still waiting would ask again once it is answered.
        if (exitPending)
            stopAllActionsByTag(TAG_NAME_CHECK);
        if (!exitPending)
            exitFromSettings();
        break;
    case SETTINGS_MUSIC:
    case SETTINGS_SOUND: toggleSwitch(*tag, dynamic_cast<eng::Button*>(sender)); break;
    case SETTINGS_WALLET: addWallet(); break;
    case SETTINGS_LOGOUT: logout(); break;
    case SETTINGS_WALLET_PROCEED: proceedWithWallet(); break;
    case SETTINGS_WALLET_CLOSE: panel->removeChildByTag(SETTINGS_WALLET_POPUP); break;
    case SETTINGS_MAIN_SCREEN: goToHomeScreen(); break;
    case SETTINGS_TIME_ZONE_FIELD: toggleDropDown(); break;
    case SETTINGS_TIME_ZONE_ROW: chooseTimeZone(dynamic_cast<eng::Node*>(sender)); break;
    default: break;
    }
}

// The reference makes the flip land in the member itself, which is then stored and drawn. Any tag
// but SETTINGS_MUSIC counts as the sound switch, so call it with those two tags only.
void KRSettingsScreen::toggleSwitch(int tag, eng::Button* button)
{
    bool& status = tag == SETTINGS_MUSIC ? musicStatus : soundStatus;
    status = !status;
    if (tag == SETTINGS_MUSIC)
        SoundManager::setMusicStatus(status);
    else
        SoundManager::setSoundStatus(status);
    updateStatusOfMusicSoundButton(status, tag, button);
}

// Brings the sound and the picture in line with the given state; it does not store it. An unknown
// tag returns before anything is touched. Music that is already playing goes on without a restart,
// and switching sounds on needs no action here. A null button is allowed: the audio part still
// runs.
void KRSettingsScreen::updateStatusOfMusicSoundButton(bool on, int tag, eng::Button* button)
{
    const SwitchLook* look = switchLook(tag);
    if (!look)
        return;
    if (tag == SETTINGS_MUSIC && on && !SoundManager::isMusicPlaying())
        playSceneMusic();
    else if (tag == SETTINGS_MUSIC && !on)
        SoundManager::stopMusic();
    else if (tag == SETTINGS_SOUND && !on)
        SoundManager::stopSounds();
    if (button)
        button->loadTextureNormal(on ? look->on : look->off);
}

// Picks the track from the scene the game is in, and does nothing outside the town and the mine.
// In the mine the mini game decides: while its status is set MUSIC_MINE_COLLAPSE plays, otherwise
// MUSIC_MINE_SCENE.
void KRSettingsScreen::playSceneMusic()
{
    const int scene = WBXAppManager::sharedInstance()->currentScene;
    if (scene != SCENE_TOWN && scene != SCENE_MINE)
        return;
    const MUSICENUM track = scene == SCENE_TOWN           ? MUSIC_GAME_PLAY
                            : KRGameState::getMiniGameStatus() ? MUSIC_MINE_COLLAPSE
                                                               : MUSIC_MINE_SCENE;
    SoundManager::stopMusic();
    SoundManager::playMusicByTag(track, kMusicVolume, true);
}

// The open popup is its own guard: it is found by its tag, so a second call while it is there
// returns false. The text serves only for the comparison. What is sent is read from the field
// again when the player answers "Yes".
bool KRSettingsScreen::updateUsername(std::string text)
{
    if (getChildByTag(POPUP_UPDATE_USERNAME) || text == KRPlayerProfileData::getInstance()->getPlayerUserName())
        return false;
    KRPopUp* popup = KRPopUp::showPopUpWith("Message", kNameQuestion, true, POPUP_UPDATE_USERNAME, "Yes", "No");
    popup->setPopUpDelegate(this);
    addChild(popup, Z_POPUP);
    return true;
}

void KRSettingsScreen::editBoxEditingDidEndWithAction(eng::EditBox* editBox, EndAction)
{
    if (editBox != nameBox())
        return;
    // Copied now because the check runs half a second later, when the field may hold something
    // else.
    const std::string text = editBox->getText();
    // A check started meanwhile goes with this one when it runs.
    eng::Action* check = eng::Sequence::create({ eng::DelayTime::create(kNameCheckDelay), eng::CallFunc::create([this, text] {
        updateUsername(text);
        stopAllActionsByTag(TAG_NAME_CHECK);
    }) });
    // The tag has to be on the action before anyone can drop it: the close button and a finished
    // check both stop waiting checks by this tag.
    check->setTag(TAG_NAME_CHECK);
    runAction(check);
}

void KRSettingsScreen::editBoxReturn(eng::EditBox*) { }

void KRSettingsScreen::adsDidFinish(int) { }

// A popup's type is also its child tag, so the first line closes whichever popup was answered.
// Plain messages need nothing more; a "Yes" to the name question sends the name.
void KRSettingsScreen::okButtonAction(Popup_Type type)
{
    removeChildByTag(type);
    if (type != POPUP_UPDATE_USERNAME)
        return;
    const std::string name = nameBox() ? nameBox()->getText() : "";
    // When the request goes out, exitPending stays set and serverResponseCompletedWithData
    // finishes the close. When it does not go out and no close was waiting, the screen just stays
    // open.
    if (!SignedInRequest::put(this, this, userNameBody(name), REQ_UPDATE_USER) && exitPending) {
        // Nothing will answer, so the close that asked goes ahead.
        exitPending = false;
        exitFromSettings();
    }
}

void KRSettingsScreen::cancelButtonAction(Popup_Type type)
{
    removeChildByTag(type);
    if (type != POPUP_UPDATE_USERNAME)
        return;
    // Putting the stored name back makes the field and the profile equal, so the next press on
    // close finds no difference and does not ask again.
    if (eng::EditBox* box = nameBox())
        box->setText(KRPlayerProfileData::getInstance()->getPlayerUserName());
    if (exitPending) {
        exitPending = false;
        exitFromSettings();
    }
}

// The order matters: the pause panel is found through this screen's parent, which is gone after
// removeFromParent. The removal may also end the screen's life, so callers clear exitPending
// beforehand and touch no member afterwards.
void KRSettingsScreen::exitFromSettings()
{
    PausePanel::refreshAndShow(this);
    removeFromParent();
}

void KRSettingsScreen::logout()
{
    // Tested before the reset, so that the game data is not wiped while nobody is there to carry
    // out the rest of the logout.
    if (!settingsScreenDelegate) {
        eng::log("Logout ignored: the settings screen has no delegate");
        return;
    }
    KRGameState::resetAllGameData();
    // The delegate takes the pause screen down with this screen on it.
    settingsScreenDelegate->settingButtonCallback(SETTINGS_LOGOUT);
}

void KRSettingsScreen::goToHomeScreen()
{
    // If no home scene can be made, the current one stays and nothing happens.
    if (eng::Scene* home = ScreenFactories::createScene(ScreenFactories::SceneId::HOME))
        eng::Director::getInstance().replaceScene(eng::TransitionFade::create(kHomeFade, home));
}

// Opens the address popup as a child of the panel. Its tag, SETTINGS_WALLET_POPUP, is how
// proceedWithWallet, the close button and the reply handler find it again, so it has to stay the
// same in all of them.
void KRSettingsScreen::addWallet()
{
    const eng::Size size = getContentSize();
    eng::LayerColor* dim = eng::LayerColor::create({ 0, 0, 0, 170 }, size.width, size.height);
    dim->setPosition(0, 0);
    // The layer hangs under the popup and so inside the scaled panel. Enlarging it three times
    // lets it reach well past the popup's surroundings; its alpha of 170 out of 255 darkens them
    // by two thirds.
    dim->setScale(3.0f);
    eng::Button* blocker = createButton("PlainBg.jpg", ScreenCommon::at(dim, 0.5f, 0.5f), TAG_BLOCKER);
    blocker->setOpacity(0);
    blocker->setScale(ScreenCommon::widthScale(blocker, 1.0f, winSize.width, "PlainBg.jpg"));
    dim->addChild(blocker);

    BaseSprite* popup = createSprite("popup.png", SETTINGS_WALLET_POPUP, ScreenCommon::at(panel, 0.5f, 0.5f), panel, 0);
    // The depth of -1 draws the dark layer behind the popup, and as a child it disappears together
    // with it.
    popup->addChild(dim, -1);
    const eng::Size popupSize = popup->getContentSize();

    BaseSprite* heading = createSprite("AddWalletHeading.png", 8, ScreenCommon::at(popup, 0.5f, 1.0f), popup, 0);
    heading->setScale(ScreenCommon::widthScale(heading, 0.7f, popupSize.width, "AddWalletHeading.png"));
    createTTFLabel("ADD ADDRESS ", ScreenCommon::at(popup, 0.113757f, 0.717276f), { 0, 0.5f }, popup,
                   ScreenCommon::kBrown, ScreenCommon::kFont, 30, KRPopUp::TAG_LABEL);
    createTTFLabelWithoutBoundry("[Only enter a Ravencoin Address]", ScreenCommon::at(popup, 0.113757f, 0.617276f),
                                 { 0, 0.5f }, popup, { 178, 34, 34 }, ScreenCommon::kFont, 24, KRPopUp::TAG_LABEL);
    // An address is case-sensitive: it is sent exactly as typed.
    eng::Sprite* field = createEditBox(kWalletFieldImage, ScreenCommon::at(popup, 0.5f, 0.5f), {}, "",
                                       SETTINGS_WALLET_FIELD, popup, eng::EditBox::InputFlag::NONE,
                                       eng::EditBox::InputMode::EMAIL_ADDRESS, 1.0f);
    // The field starts with the stored address, so a player can correct it instead of typing it
    // anew.
    if (eng::EditBox* box = boxOf(field, kWalletFieldImage))
        box->setText(KRPlayerProfileData::getInstance()->getPlayerwalletAddress());
    eng::Button* proceed = createButton("Proceed_Button.png", SETTINGS_WALLET_PROCEED,
                                        ScreenCommon::at(popup, 0.5f, 0.202658f), popup, callback(), 1.0f);
    proceed->setScale(ScreenCommon::widthScale(proceed, 0.6f, popupSize.width, "Proceed_Button.png"));
    createButton("Close.png", SETTINGS_WALLET_CLOSE, ScreenCommon::at(popup, 0.960317f, 0.9701f), popup, callback(),
                 1.0f);
}

// Walks from the panel to the popup, its field and the edit box, and sends nothing if one of them
// is missing. The popup stays open meanwhile; it is the reply that removes it, so after a failure
// the typed address is still there.
void KRSettingsScreen::proceedWithWallet()
{
    eng::Node* popup = panel->getChildByTag(SETTINGS_WALLET_POPUP);
    eng::EditBox* box = popup ? boxOf(popup->getChildByTag(SETTINGS_WALLET_FIELD), kWalletFieldImage) : nullptr;
    if (box)
        sendUserUpdate(walletBody(box->getText()));
}

// The result of the request is dropped here, which suits updates that no close is waiting for.
// okButtonAction calls the request itself because it needs that result.
void KRSettingsScreen::sendUserUpdate(const std::string& body)
{
    SignedInRequest::put(this, this, body, REQ_UPDATE_USER);
}

// Chooses the picture from the stored address, so the profile must be updated first, as applyUser
// does.
void KRSettingsScreen::updateUI()
{
    auto* wallet = panel ? panel->getChildByTag<eng::Button>(SETTINGS_WALLET) : nullptr;
    if (wallet)
        wallet->loadTextureNormal(KRPlayerProfileData::getInstance()->getPlayerwalletAddress().empty() ? kNoWalletImage
                                                                                                       : kWalletImage);
}

// The indicator stops for any reply, but only a user update is handled further. The reply is
// applied before the pending close, because the screen may be gone after exitFromSettings.
void KRSettingsScreen::serverResponseCompletedWithData(int tag, picojson::object reply)
{
    KRActivityIndicator::stopAnimating(this);
    if (tag != REQ_UPDATE_USER)
        return;
    applyUser(reply);
    panel->removeChildByTag(SETTINGS_WALLET_POPUP);
    if (exitPending) {
        exitPending = false;
        exitFromSettings();
    }
}

// Name, wallet and zone share one request tag, so the reply itself decides what changes: each
// member present is stored and the rest is left alone. A reply holding only "walletAddress" leaves
// the name and zone as they were; one without a "user" object changes nothing.
void KRSettingsScreen::applyUser(const picojson::object& reply)
{
    const std::optional<JsonReply> user = JsonReply(reply).getObject("user");
    if (!user)
        return;
    KRPlayerProfileData* profile = KRPlayerProfileData::getInstance();
    if (std::optional<std::string> name = user->getString("userName")) {
        if (eng::EditBox* box = nameBox())
            box->setText(*name);
        profile->setPlayerUserName(*name);
    }
    if (std::optional<std::string> wallet = user->getString("walletAddress")) {
        profile->setPlayerwalletAddress(*wallet);
        updateUI();
    }
    if (std::optional<std::string> zone = user->getString("timeZone")) {
        KRGameState::setTimeZone(*zone);
        // The reply carries the zone's id, while the label shows the matching text from the table.
        if (timeZoneLabel)
            timeZoneLabel->setString(findKeyUsingValue(timeZoneMap, KRGameState::getTimeZone()));
    }
}

void KRSettingsScreen::serverListenerResponseFaliure(int, std::string message)
{
    KRActivityIndicator::stopAnimating(this);
    // This screen is the message's delegate too, so "Ok" comes back to okButtonAction, which
    // removes the popup. The profile is untouched, and the typed name stays in its field.
    ScreenCommon::showMessage(this, this, message);
}

// Gets a tag and no reply object, so the name to store is read from the field.
void KRSettingsScreen::serverResponseComplete(int tag)
{
    KRActivityIndicator::stopAnimating(this);
    if (tag == REQ_UPDATE_USER && nameBox())
        KRPlayerProfileData::getInstance()->setPlayerUserName(nameBox()->getText());
}
