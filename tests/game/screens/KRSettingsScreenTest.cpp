/*
 * Drives the settings screen with taps, typed text and hand-written server replies, and checks
 * what it sends, stores, shows and whether it stays open. A test sets the shared state the screen
 * starts from (profile, game state, sound, current scene), opens the screen, acts on it, and then
 * answers the last recorded request, so the time between request and reply can be examined too.
 * Leaving the screen may have to wait for an answer, so many tests follow the pending exit. Logout
 * goes to a recording delegate that plays the part of the scene layer.
 */
#include "ScreensFixture.h"

#include "game/screens/KRSettingsScreen.h"

#include "game/core/BaseScene.h"
#include "game/core/KRGameState.h"
#include "game/core/PlaceholderSizes.h"
#include "game/core/ScreenFactories.h"
#include "game/core/SoundManager.h"

#include "engine/scene/TransitionFade.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"

namespace {

using S = KRSettingsScreen;

// Ends right after the "user" key, with the outer object still open. It is valid JSON only once
// userReply has added a value and the closing brace.
const char* const kUserReplyPrefix = R"({"statusCode":200,"user":)";

// The argument has to be a complete JSON object: {"timeZone":"X"} becomes
// {"statusCode":200,"user":{"timeZone":"X"}}.
std::string userReply(const std::string& user) { return kUserReplyPrefix + user + "}"; }

// The scene layer as the settings screen sees it: it hears the logout, and like
// the mine takes the pause screen down and empties the token.
class LogoutRecorder : public KRSettingsScreenDelegate {
public:
    // The scene is borrowed, and the callback uses it, so it has to be alive whenever a logout is
    // tapped.
    explicit LogoutRecorder(eng::Node* scene) : m_scene(scene) { }
    void settingButtonCallback(int code) override
    {
        codes.push_back(code);
        // Read before the callback changes anything itself, so the value shows what the screen had
        // already done to the coins by the time it called.
        coinsAtCall = KRGameState::getCoins();
        m_scene->removeChildByName("pauseScreen");
        KRPlayerProfileData::getInstance()->setPlayerAuthToken("");
    }

    std::vector<int> codes;
    // Keeps this value until the first callback, so a logout that never arrives does not pass for
    // a recorded balance.
    float coinsAtCall { -1 };

private:
    // Not owned; the callback looks for the pause screen among the children of this node.
    eng::Node* m_scene;
};

class KRSettingsScreenTest : public screenstest::ScreensFixture {
protected:
    // The home screen test registers a factory that captures one of its local variables by
    // reference. Clearing the factories here keeps that reference from being used after the test
    // has ended.
    ~KRSettingsScreenTest() override { ScreenFactories::clear(); }

    // Names, zones and switches that the screen shows from the start must be set before this call.
    // A second call overwrites the screen pointer, so a test that opens several screens first
    // closes or removes the earlier one.
    S* openSettings()
    {
        screen = open(S::createScreen());
        screen->settingsScreenDelegate = &logout;
        return screen;
    }
    eng::Node* panel() const { return screen->panel; }
    // The field is a frame found by its tag with the edit box inside it, found by name. The result
    // is null without a frame, and most callers use it unchecked, so the screen must be open.
    eng::EditBox* nameBoxOf() const
    {
        eng::Node* frame = find(panel(), S::SETTINGS_NAME_FIELD);
        return frame ? frame->getChildByName<eng::EditBox>(S::kNameFieldImage) : nullptr;
    }
    // Goes through the keyboard, so it counts as editing, which setText alone does not show. The
    // text is added to what the field holds, and the keyboard stays open: the caller ends the
    // editing with closeKeyboard.
    void typeName(const std::string& text)
    {
        nameBoxOf()->openKeyboard();
        nameBoxOf()->insertText(text);
    }
    // Searched anew on every call, so it turns null as soon as the question has been answered and
    // removed.
    KRPopUp* question() const { return popUp(screen, POPUP_UPDATE_USERNAME); }
    eng::Button* button(int tag) const { return panel()->getChildByTag<eng::Button>(tag); }
    std::string normalImage(int tag) const
    {
        eng::Button* found = button(tag);
        return found && found->getNormalTexture() ? found->getNormalTexture()->getFileName() : "<none>";
    }
    // The wallet popup hangs on the panel, while the name question and the server messages are
    // looked up on the screen itself.
    eng::Node* walletPopup() const { return panel()->getChildByTag(S::SETTINGS_WALLET_POPUP); }
    // The extra frame lets the close take effect before the test looks at the screen or the pause
    // panel.
    void closeAndSettle()
    {
        tap(screen, S::SETTINGS_CLOSE);
        frames(1);
    }

    // Built from the base fixture's scene while the members are initialised, so the base
    // constructor must already have set it; a scene made later, in SetUp, would come too late.
    LogoutRecorder logout { scene };
    S* screen { nullptr };
};

// With an empty stored name the field shows "YOUR NAME", which differs from the stored "", so
// closing asks although nobody typed. "Digger" left alone is equal to the stored name and closes
// without a question.
TEST_F(KRSettingsScreenTest, TheNameQuestionIsAskedOnlyForAChangedName)
{
    struct Case {
        const char* stored;
        bool edited;      // typed "Digger" over the field, asked when the editing ends
        const char* sent; // null: closes at once
    };
    const Case cases[] = {
        { "", false, R"({"userName":"YOUR NAME"})" },
        { "Digger", false, nullptr },
        // Edited back to the same letters in lower case: it differs from the stored name.
        { "Digger", true, R"({"userName":"digger"})" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + (c.edited ? " edited" : ""));
        KRPlayerProfileData::getInstance()->setPlayerUserName(c.stored);
        // Forgets the requests of the previous row, so that the count of one below belongs to this
        // row.
        http->clear();
        // Hidden by hand, so that finding it visible later proves that closing the settings
        // brought it back.
        pausePanel->setVisible(false);
        openSettings();
        EXPECT_EQ(nameBoxOf()->getText(), std::string(c.stored).empty() ? "YOUR NAME" : c.stored);
        if (c.edited) {
            // Typing appends, so the field is emptied first; otherwise "Digger" would be followed
            // by the typed letters.
            nameBoxOf()->setText("");
            typeName("Digger");
            nameBoxOf()->closeKeyboard();
            // The check comes half a second after the editing ends, and 0.6 seconds are enough to
            // pass it.
            director().advance(0.6f, servertest::kFrame);
        } else {
            closeAndSettle();
        }
        if (!c.sent) {
            EXPECT_FALSE(isOpen(screen));
            EXPECT_TRUE(pausePanel->isVisible());
            EXPECT_TRUE(http->requests().empty());
            continue;
        }
        ASSERT_NE(question(), nullptr);
        EXPECT_TRUE(showsText(question(), S::kNameQuestion));
        tap(question(), TAG_POPUP_OK);
        // Stops the test here if nothing was sent, because the next line reads the first request.
        ASSERT_EQ(http->requests().size(), 1u);
        EXPECT_EQ(http->requests()[0].getMethod(), eng::HttpMethod::Put);
        EXPECT_EQ(lastPath(), "/v1/user");
        EXPECT_EQ(lastBody(), c.sent);
        EXPECT_TRUE(isBusy(screen));
        EXPECT_TRUE(isOpen(screen));
        // In the edited row the screen sent "digger" but the reply says "YOUR NAME", so the stored
        // name checked next can only have come from the reply.
        answerLast(userReply(R"({"userName":"YOUR NAME"})"));
        frames(1);
        EXPECT_EQ(KRPlayerProfileData::getInstance()->getPlayerUserName(), "YOUR NAME");
        // A question asked at the end of editing leaves the screen open; one asked by close closes it.
        EXPECT_EQ(isOpen(screen), c.edited);
        EXPECT_EQ(pausePanel->isVisible(), !c.edited);
        // The edited row's screen is still open, as nothing asked it to close, so it has to be
        // taken off by hand.
        if (c.edited)
            screen->removeFromParent();
    }
}

// Two triggers can ask about the name: the end of editing, after a delay, and the close button, at
// once. Here the second is answered before the first comes due, and the late check must not ask
// again while the request is running.
TEST_F(KRSettingsScreenTest, AQuestionAnsweredBeforeTheEditingsCheckIsNotAskedAgainOverTheBusyIndicator)
{
    KRPlayerProfileData::getInstance()->setPlayerUserName("Digger");
    openSettings();
    // A real tap starts the editing, so that the later press on close, outside the field, is what
    // ends it.
    tap(nameBoxOf());
    nameBoxOf()->insertText("s");
    // The press on close ends the editing, which asks again half a second later, and asks at once.
    closeAndSettle();
    ASSERT_NE(question(), nullptr);
    tap(question(), TAG_POPUP_OK);
    // The request is left unanswered on purpose: the delayed check has to fall into the time the
    // screen is busy.
    ASSERT_TRUE(isBusy(screen));
    // One second is well past the half-second delay, so the check has had its turn by now.
    director().advance(1.0f, servertest::kFrame);
    EXPECT_EQ(question(), nullptr);
    EXPECT_EQ(http->requests().size(), 1u);
}

// Here the question from close is still on the screen when the delayed check comes due, so a
// second one must not be stacked on it. Answering No drops the edit and still lets the screen
// close.
TEST_F(KRSettingsScreenTest, EditingThenCloseAsksOnceAndNoPutsTheStoredNameBack)
{
    KRPlayerProfileData::getInstance()->setPlayerUserName("Digger");
    openSettings();
    tap(nameBoxOf());
    ASSERT_TRUE(nameBoxOf()->isEditing());
    nameBoxOf()->insertText("s");
    // The press on close ends the editing and starts the delayed check.
    closeAndSettle();
    director().advance(1.0f, servertest::kFrame);
    // Counts instead of merely finding, since a lookup by tag would not notice a second question.
    EXPECT_EQ(countChildren(screen, POPUP_UPDATE_USERNAME), 1);
    // Close leaves this flag set while the question waits for its answer; the answer then carries
    // the exit out.
    EXPECT_TRUE(screen->exitPending);

    // No puts "Digger" back in place of "Diggers", sends nothing and goes on with the exit.
    tap(question(), TAG_POPUP_CANCEL);
    frames(1);
    EXPECT_EQ(nameBoxOf()->getText(), "Digger");
    EXPECT_FALSE(isOpen(screen));
    EXPECT_TRUE(http->requests().empty());
}

// The first editing ends at 0 seconds and the second at 0.2. Nothing is asked at 0.4, but the
// question is there at 0.6. Had the second end restarted the delay, it would not be due before
// 0.7.
TEST_F(KRSettingsScreenTest, TheEndOfEditingAsksHalfASecondLaterWithoutClosing)
{
    KRPlayerProfileData::getInstance()->setPlayerUserName("Digger");
    openSettings();
    typeName("s");
    nameBoxOf()->closeKeyboard();
    // A second session ended meanwhile is dropped with the first check.
    director().advance(0.2f, servertest::kFrame);
    // Ends a second editing session while the first check is still waiting, 0.2 seconds into its
    // delay.
    typeName("t");
    nameBoxOf()->closeKeyboard();
    director().advance(0.2f, servertest::kFrame);
    EXPECT_EQ(question(), nullptr);
    director().advance(0.2f, servertest::kFrame);
    ASSERT_NE(question(), nullptr);
    // Leaves time for a second check of its own, due at 0.7 seconds, to show itself as another
    // question.
    director().advance(1.0f, servertest::kFrame);
    EXPECT_EQ(countChildren(screen, POPUP_UPDATE_USERNAME), 1);
    // This question did not come from close, so no exit may be waiting for its answer.
    EXPECT_FALSE(screen->exitPending);

    // Yes sends the field as it is now; the reply stores it and the screen stays.
    tap(question(), TAG_POPUP_OK);
    // "Digger" plus "s" plus "t". The second letter is included although the question was raised
    // by the first check. The capital stays, because it was already in the field and not typed.
    EXPECT_EQ(lastBody(), R"({"userName":"Diggerst"})");
    answerLast(userReply(R"({"userName":"Diggerst"})"));
    EXPECT_EQ(KRPlayerProfileData::getInstance()->getPlayerUserName(), "Diggerst");
    EXPECT_TRUE(isOpen(screen));
}

// A rejected name leaves both the screen and the exit it was asked for in place. The exit is then
// carried out by the next reply that succeeds, even one to a quite different request.
TEST_F(KRSettingsScreenTest, AfterAFailedNameRequestTheNextSuccessfulReplyCloses)
{
    KRPlayerProfileData::getInstance()->setPlayerUserName("Digger");
    openSettings();
    // Set without any editing session, so no delayed check is started and the question below comes
    // from close alone.
    nameBoxOf()->setText("Prospector");
    closeAndSettle();
    tap(question(), TAG_POPUP_OK);
    answerLast(R"({"statusCode":400,"msg":"Name is taken"})");
    KRPopUp* message = popUp(screen, POPUP_MESSAGE);
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(showsText(message, "Name is taken"));
    tap(message, TAG_POPUP_OK);
    EXPECT_TRUE(isOpen(screen));
    // The failure does not withdraw the exit; this is what the wallet's reply acts on further
    // down.
    EXPECT_TRUE(screen->exitPending);
    // A refused name must not reach the profile.
    EXPECT_EQ(KRPlayerProfileData::getInstance()->getPlayerUserName(), "Digger");

    // The wallet's reply, without "user", carries the pending exit out.
    tap(screen, S::SETTINGS_WALLET);
    // The wallet serves here just as a source of another successful reply; what its field holds
    // does not matter.
    tap(walletPopup(), S::SETTINGS_WALLET_PROCEED);
    answerLast(R"({"statusCode":200})");
    frames(1);
    EXPECT_FALSE(isOpen(screen));
    EXPECT_TRUE(pausePanel->isVisible());
}

// No request means no reply that could carry out the exit, so without a token the screen has to go
// on with it by itself. If it waited, it would stay open for good.
TEST_F(KRSettingsScreenTest, WithoutASignedInPlayerYesSendsNothingAndThePendingExitGoesAhead)
{
    // An empty token is what makes the player count as signed out.
    KRPlayerProfileData::getInstance()->setPlayerAuthToken("");
    openSettings();
    closeAndSettle();
    tap(question(), TAG_POPUP_OK);
    frames(1);
    EXPECT_TRUE(http->requests().empty());
    EXPECT_FALSE(isOpen(screen));
    EXPECT_TRUE(pausePanel->isVisible());
}

// The picture of the wallet button tells whether an address is stored, so it is checked before and
// after the reply.
TEST_F(KRSettingsScreenTest, TheWalletAddressIsSentAsTypedAndStoredFromTheReply)
{
    KRPlayerProfileData::getInstance()->setPlayerwalletAddress("");
    openSettings();
    EXPECT_EQ(normalImage(S::SETTINGS_WALLET), "ButtonWallet.png");
    tap(screen, S::SETTINGS_WALLET);
    ASSERT_NE(walletPopup(), nullptr);
    EXPECT_TRUE(showsText(walletPopup(), "[Only enter a Ravencoin Address]"));
    // The mixed case matters: the name field turns typed letters into lower case, and a Ravencoin
    // address would become a different text if this one did the same.
    type(walletPopup(), S::SETTINGS_WALLET_FIELD, "RAbCdEf");
    tap(walletPopup(), S::SETTINGS_WALLET_PROCEED);
    EXPECT_EQ(lastBody(), R"({"walletAddress":"RAbCdEf"})");
    EXPECT_TRUE(isBusy(screen));

    answerLast(userReply(R"({"walletAddress":"RAbCdEf"})"));
    EXPECT_EQ(KRPlayerProfileData::getInstance()->getPlayerwalletAddress(), "RAbCdEf");
    EXPECT_EQ(normalImage(S::SETTINGS_WALLET), "UWalletAddress.png");
    // A successful reply takes the wallet popup down, but the screen stays, since no exit was
    // pending.
    EXPECT_EQ(walletPopup(), nullptr);
    EXPECT_TRUE(isOpen(screen));

    // It opens again with the stored address; its close button only closes it.
    tap(screen, S::SETTINGS_WALLET);
    EXPECT_EQ(fieldText(walletPopup(), S::SETTINGS_WALLET_FIELD), "RAbCdEf");
    // Without this the earlier request would still be recorded and the check that closing sends
    // nothing could not hold.
    http->clear();
    tap(walletPopup(), S::SETTINGS_WALLET_CLOSE);
    EXPECT_EQ(walletPopup(), nullptr);
    EXPECT_TRUE(http->requests().empty());
}

// After a refusal the player can correct the address: the message goes away on OK and the popup
// beneath it still holds the typed text.
TEST_F(KRSettingsScreenTest, AFailedWalletRequestKeepsThePopupAndWhatWasTyped)
{
    openSettings();
    tap(screen, S::SETTINGS_WALLET);
    type(walletPopup(), S::SETTINGS_WALLET_FIELD, "bad");
    tap(walletPopup(), S::SETTINGS_WALLET_PROCEED);
    answerLast(R"({"statusCode":400,"msg":"Invalid address"})");
    ASSERT_NE(popUp(screen, POPUP_MESSAGE), nullptr);
    tap(popUp(screen, POPUP_MESSAGE), TAG_POPUP_OK);
    EXPECT_EQ(popUp(screen, POPUP_MESSAGE), nullptr);
    ASSERT_NE(walletPopup(), nullptr);
    EXPECT_EQ(fieldText(walletPopup(), S::SETTINGS_WALLET_FIELD), "bad");
    // Relies on the fixture starting without a stored wallet address, as this test sets none.
    EXPECT_EQ(KRPlayerProfileData::getInstance()->getPlayerwalletAddress(), "");
}

// Switching the music on has to choose a track by the current scene, and in the mine also by the
// collapse state. It must leave music that already plays alone, and start nothing in a scene
// without a track, here the hospital.
TEST_F(KRSettingsScreenTest, TheMusicSwitchPlaysTheTrackOfTheSceneWhenNothingPlays)
{
    struct Case {
        int scene;
        // Passed on as the mini-game status; in the mine it selects "MineColapse.mp3" instead of
        // "MineScene.mp3".
        bool collapse;
        bool playing;
        const char* track; // null: nothing started
    };
    const Case cases[] = {
        { SCENE_TOWN, false, false, "GamePlay.mp3" },
        { SCENE_MINE, false, false, "MineScene.mp3" },
        { SCENE_MINE, true, false, "MineColapse.mp3" },
        { SCENE_MINE, true, true, nullptr },
        { SCENE_HOSPITAL, false, false, nullptr },
    };
    for (const Case& c : cases) {
        // The two collapse rows share one trace number; they differ in whether music is already
        // playing.
        SCOPED_TRACE(c.scene * 10 + c.collapse);
        WBXAppManager::sharedInstance()->currentScene = c.scene;
        KRGameState::setMiniGameStatus(c.collapse);
        // Off before the screen opens, so that the tap below switches the music on.
        SoundManager::setMusicStatus(false);
        // Stops the track the previous row started; otherwise this row would not begin in silence.
        audio->stopBackgroundMusic();
        openSettings();
        EXPECT_EQ(normalImage(S::SETTINGS_MUSIC), "Music_Disable.png");
        // Started on the audio engine directly, so something plays while the stored music switch
        // is still off.
        if (c.playing)
            audio->playBackgroundMusic("Other.mp3", true);
        // Counted after "Other.mp3" has started, so that any increase is due to the tap.
        const std::size_t before = audio->playedMusic().size();
        tap(screen, S::SETTINGS_MUSIC);
        EXPECT_TRUE(SoundManager::getMusicStatus());
        EXPECT_EQ(normalImage(S::SETTINGS_MUSIC), "Music_Enable.png");
        if (c.track) {
            ASSERT_EQ(audio->playedMusic().size(), before + 1);
            EXPECT_EQ(audio->getMusicFile(), c.track);
            EXPECT_TRUE(audio->isMusicLooping());
        } else {
            EXPECT_EQ(audio->playedMusic().size(), before);
        }
        screen->removeFromParent();
    }
}

// Each tap must change the stored switch and the button's picture at once, while the slider on the
// pause screen behind is brought up to date when the settings close.
TEST_F(KRSettingsScreenTest, TheSwitchesAreStoredAtOnceAndThePauseSliderFollowsOnClose)
{
    SoundManager::setMusicStatus(true);
    SoundManager::setSoundStatus(true);
    // Equal to the name in the field, so closing asks nothing and goes straight through.
    KRPlayerProfileData::getInstance()->setPlayerUserName("Digger");
    openSettings();
    EXPECT_EQ(normalImage(S::SETTINGS_MUSIC), "Music_Enable.png");
    EXPECT_EQ(normalImage(S::SETTINGS_SOUND), "Sound_Enable.png");
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());

    tap(screen, S::SETTINGS_MUSIC);
    tap(screen, S::SETTINGS_SOUND);
    EXPECT_FALSE(SoundManager::getMusicStatus());
    EXPECT_FALSE(SoundManager::getSoundStatus());
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // Switching the sound off also has to leave no effect running, not just keep new ones from
    // starting.
    EXPECT_TRUE(audio->activeEffects().empty());
    EXPECT_EQ(normalImage(S::SETTINGS_MUSIC), "Music_Disable.png");
    EXPECT_EQ(normalImage(S::SETTINGS_SOUND), "Sound_Disable.png");

    closeAndSettle();
    EXPECT_FALSE(isOpen(screen));
    EXPECT_TRUE(pausePanel->isVisible());
    EXPECT_FALSE(musicSlider->isEnabled());
    // Stops the test here when there is no texture, as its file name is read next.
    ASSERT_NE(musicSlider->getProgressBarTexture(), nullptr);
    EXPECT_EQ(musicSlider->getProgressBarTexture()->getFileName(), "FillingDisable.png");

    // Opened again with the music off, the screen keeps it off.
    openSettings();
    // Depends on the reopened screen having left the music off. Had it switched the music on, this
    // tap would turn it off again and the slider would stay disabled.
    tap(screen, S::SETTINGS_MUSIC);
    closeAndSettle();
    EXPECT_TRUE(musicSlider->isEnabled());
    EXPECT_EQ(musicSlider->getProgressBarTexture()->getFileName(), "Filling.png");
}

// In byte order '+' (0x2B) comes before '-' (0x2D), so the 21 rows with a plus fill 0 to 20 and
// the 14 with a minus fill 21 to 34. The order is also that of the rows in the drop-down list.
TEST_F(KRSettingsScreenTest, TheTimeZoneTableKeepsItsByteOrder)
{
    openSettings();
    ASSERT_EQ(screen->timeZoneMap.size(), 35u);
    // Copied into a vector because the map cannot be read by position.
    std::vector<std::pair<std::string, std::string>> rows(screen->timeZoneMap.begin(), screen->timeZoneMap.end());
    EXPECT_EQ(rows[0].first, "(GMT+00:00) Greenwich Mean Time : Dublin, Edinburgh, Lisbon, London");
    EXPECT_EQ(rows[20].first, "(GMT+13:00) Nuku'alofa");
    EXPECT_EQ(rows[21].first, "(GMT-01:00) Azores");
    // The signs are opposite by convention: in the Etc zones, GMT+12 lies twelve hours behind GMT.
    EXPECT_EQ(rows[34], (std::pair<std::string, std::string> { "(GMT-12:00) International Date Line West", "Etc/GMT+12" }));

    struct Case {
        const char* zone;
        const char* shown;
    };
    const Case cases[] = {
        { "0", S::kNoTimeZone },
        { "Asia/Kolkata", S::kNoTimeZone }, // the table has the older alias
        { "Asia/Calcutta", "(GMT+05:30) Chennai, Kolkata, Mumbai, New Delhi" },
        { "US/Eastern", "(GMT-05:00) Eastern Time (US & Canada)" },
    };
    // The lookup runs backwards, from the stored zone to the text shown. A zone the table lacks
    // yields the text for no time zone, not an empty one.
    for (const Case& c : cases)
        EXPECT_EQ(S::findKeyUsingValue(screen->timeZoneMap, c.zone), c.shown) << c.zone;
    // No zone was set in this test, so the label shows the same text as a failed lookup.
    EXPECT_EQ(screen->timeZoneLabel->getString(), S::kNoTimeZone);
}

// Tries every label of the table in the real field, since a long list of cities could wrap or run
// over the edge. The sizes are those registered for the window.
TEST_F(KRSettingsScreenTest, EveryTimeZoneLabelStaysInsideItsFieldWithTheLaunchSizes)
{
    // Sizes from elsewhere are dropped and the launch sizes registered before the screen opens, so
    // that the layout is made with them.
    eng::ImageSizeRegistry::getInstance().clear();
    PlaceholderSizes::registerFor({ servertest::kWinWidth, servertest::kWinHeight });
    openSettings();
    eng::Node* field = panel()->getChildByTag(S::SETTINGS_TIME_ZONE_FIELD);
    ASSERT_NE(field, nullptr);
    const eng::Size size = field->getContentSize();
    for (const auto& [label, zone] : screen->timeZoneMap) {
        SCOPED_TRACE(label);
        screen->timeZoneLabel->setString(label);
        // This box is in the coordinates of the label's parent. Comparing it with zero and the
        // field's own size takes the label to be a child of the field.
        const eng::Rect box = screen->timeZoneLabel->getBoundingBox();
        EXPECT_GE(box.getMinY(), 0);
        EXPECT_LE(box.getMaxY(), size.height);
        EXPECT_LE(box.getMaxX(), size.width);
    }
    // And the field keeps clear of its neighbours on the panel.
    for (const int neighbour : { S::SETTINGS_SOUND, S::SETTINGS_MAIN_SCREEN })
        EXPECT_FALSE(field->getBoundingBox().intersectsRect(panel()->getChildByTag(neighbour)->getBoundingBox()))
            << neighbour;
}

// Follows a choice from the opened list to the server and back. The label keeps the old zone until
// the reply arrives, so a refused or lost request would not show a zone that was never stored.
TEST_F(KRSettingsScreenTest, AChosenZoneIsSentAndShownOnlyFromTheReply)
{
    KRGameState::setTimeZone("Asia/Seoul");
    openSettings();
    EXPECT_EQ(screen->timeZoneLabel->getString(), "(GMT+09:00) Seoul");

    // The field opens and closes the list; each opening builds it anew.
    tap(screen, S::SETTINGS_TIME_ZONE_FIELD);
    ASSERT_NE(panel()->getChildByTag(S::SETTINGS_TIME_ZONE_LIST), nullptr);
    // The arrow shows the state of the list: 90 degrees while it is open, 0 when closed.
    EXPECT_FLOAT_EQ(screen->dropDownArrow->getRotation(), 90);
    tap(screen, S::SETTINGS_TIME_ZONE_FIELD);
    EXPECT_EQ(panel()->getChildByTag(S::SETTINGS_TIME_ZONE_LIST), nullptr);
    EXPECT_FLOAT_EQ(screen->dropDownArrow->getRotation(), 0);
    tap(screen, S::SETTINGS_TIME_ZONE_FIELD);
    // Lets the reopened list come to rest before a row in it is tapped.
    settle();

    // Row 34 is the highest, at the top of the list as it opens.
    auto* scroll = panel()->getChildByTag(S::SETTINGS_TIME_ZONE_LIST)->getChildByTag<eng::ScrollView>(
        S::SETTINGS_TIME_ZONE_SCROLL);
    ASSERT_NE(scroll, nullptr);
    ASSERT_EQ(scroll->getChildren().size(), 35u);
    // The rows are added in table order, so the last child is row 34, the date line zone.
    eng::Node* top = scroll->getChildren().back();
    EXPECT_GT(top->getPositionY(), scroll->getChildren().front()->getPositionY());
    tap(top);
    EXPECT_EQ(panel()->getChildByTag(S::SETTINGS_TIME_ZONE_LIST), nullptr);
    EXPECT_EQ(lastBody(), R"({"timeZone":"Etc/GMT+12"})");
    // The request is out but unanswered, so Seoul still has to be shown.
    EXPECT_EQ(screen->timeZoneLabel->getString(), "(GMT+09:00) Seoul");

    answerLast(userReply(R"({"timeZone":"Etc/GMT+12"})"));
    EXPECT_EQ(KRGameState::getTimeZone(), "Etc/GMT+12");
    EXPECT_EQ(screen->timeZoneLabel->getString(), "(GMT-12:00) International Date Line West");
}

// A touch on the frame of the list must neither reach a control underneath nor close the list.
TEST_F(KRSettingsScreenTest, TheOpenTimeZoneListTakesEveryTouchOnItOutsideItsRows)
{
    openSettings();
    tap(screen, S::SETTINGS_TIME_ZONE_FIELD);
    settle();
    eng::Node* list = panel()->getChildByTag(S::SETTINGS_TIME_ZONE_LIST);
    ASSERT_NE(list, nullptr);
    const eng::Size size = list->getContentSize();
    // The list's frame, outside the scrolling rows, in two opposite corners.
    for (const eng::Vec2 share : { eng::Vec2 { 0.02f, 0.02f }, eng::Vec2 { 0.98f, 0.98f } }) {
        SCOPED_TRACE(share.x);
        // Turns the share into a point on the screen: 0.02 lies just inside the lower left corner,
        // 0.98 just inside the upper right one.
        const eng::Vec2 at = list->convertToWorldSpace({ share.x * size.width, share.y * size.height });
        int pressedBelow = 0;
        // Puts a button on the panel at exactly the point to be touched, so that a touch let
        // through would be counted.
        eng::Button* below = BaseLayer::createButton("PlainBg.jpg", 1, panel()->convertToNodeSpace(at), panel(),
            [&](eng::Ref*, eng::Widget::TouchEventType) { ++pressedBelow; }, 0.05f);
        // Below the panel's other children, and so beneath the open list.
        below->setLocalZOrder(-1);
        // Sent to the dispatcher as a bare point, so that the tree decides who receives it.
        director().getTouchDispatcher().touchBegan(1, at);
        frames(1);
        director().getTouchDispatcher().touchEnded(1, at);
        frames(1);
        EXPECT_EQ(pressedBelow, 0);
        EXPECT_NE(panel()->getChildByTag(S::SETTINGS_TIME_ZONE_LIST), nullptr);
        // Its listener counts into a variable of this loop pass, so the button must be gone before
        // the pass ends.
        below->removeFromParent();
    }
}

// The order matters because the scene layer takes the screens down: the game data has to be reset
// before the callback, not after it.
TEST_F(KRSettingsScreenTest, LogoutResetsTheGameDataBeforeTellingTheSceneLayer)
{
    openSettings();
    // A value that is easy to recognise; the coins must no longer be 750 when the delegate is
    // called.
    KRGameState::setCoins(750);
    tap(screen, SETTINGS_LOGOUT);
    EXPECT_EQ(logout.codes, std::vector<int> { SETTINGS_LOGOUT });
    EXPECT_NE(logout.coinsAtCall, 750.0f);
    // Equal to the balance now, so nothing changed the coins after the callback either.
    EXPECT_FLOAT_EQ(logout.coinsAtCall, KRGameState::getCoins());
    // The token and the pause screen are cleared by the recorder, not the settings screen, so
    // these two checks show that its callback ran to the end.
    EXPECT_EQ(KRPlayerProfileData::getInstance()->getPlayerAuthToken(), "");
    EXPECT_EQ(scene->getChildByName("pauseScreen"), nullptr);
    // The pause screen was removed in the middle of a tap. Two more frames let anything still
    // scheduled run without it.
    frames(2);
}

// With nobody to take the scene down, a logout must change nothing: coins, token and the open
// screen all stay as they were.
TEST_F(KRSettingsScreenTest, WithoutADelegateLogoutIsIgnored)
{
    openSettings();
    screen->settingsScreenDelegate = nullptr;
    KRGameState::setCoins(750);
    tap(screen, SETTINGS_LOGOUT);
    EXPECT_FLOAT_EQ(KRGameState::getCoins(), 750.0f);
    EXPECT_EQ(KRPlayerProfileData::getInstance()->getPlayerAuthToken(), screenstest::kToken);
    EXPECT_TRUE(isOpen(screen));
}

TEST_F(KRSettingsScreenTest, TheMainScreenButtonFadesToTheHomeScreen)
{
    // Stays null until the factory runs, which shows that the home scene is built in answer to the
    // tap.
    BaseScene* home = nullptr;
    ScreenFactories::setSceneFactory(ScreenFactories::SceneId::HOME, [&home] {
        home = BaseScene::create();
        return home;
    });
    openSettings();
    tap(screen, S::SETTINGS_MAIN_SCREEN);
    frames(1);
    ASSERT_NE(home, nullptr);
    // While the fade lasts, the transition itself is the running scene, and the home scene takes
    // over after it.
    auto* fade = dynamic_cast<eng::TransitionFade*>(director().getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.1f);
    // Twice the length of the fade, so it must be over.
    director().advance(0.2f, servertest::kFrame);
    EXPECT_EQ(director().getRunningScene(), home);
    EXPECT_TRUE(http->requests().empty());
}

TEST_F(KRSettingsScreenTest, TheScreenTakesTheServerClientWhileItIsOpen)
{
    // Starts with nobody registered, so the null after closing shows that the screen has withdrawn
    // itself.
    listener->setKRServerDelegate(nullptr);
    openSettings();
    EXPECT_EQ(listener->getKRServerDelegate(), screen);
    // Set after opening, to the text already in the field: the name is compared when the screen
    // closes, so no question stands in the way.
    KRPlayerProfileData::getInstance()->setPlayerUserName("YOUR NAME");
    closeAndSettle();
    EXPECT_EQ(listener->getKRServerDelegate(), nullptr);
}

} // namespace
