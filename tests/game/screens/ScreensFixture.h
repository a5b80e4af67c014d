/*
 * Sets up the surroundings the screen tests share: a signed-in player in the town, recorders in
 * place of sound, the Java bridge and the URL opener, and a small pause screen tree on the running
 * scene. A test passes its screen to open(), which hangs it on the pause layer, and then reads the
 * result through the recorders, the request helpers and the child lookups. The app manager is a
 * singleton, so the destructor puts its current scene back for the next test.
 */
#pragma once

#include "tests/game/server/PopUpFixture.h"

#include "game/core/BaseLayer.h"
#include "game/core/KRPlayerProfileData.h"
#include "game/core/KRPopUp.h"
#include "game/core/WBXAppManager.h"

#include "engine/services/RecordingAudioEngine.h"
#include "engine/services/RecordingJavaBridge.h"
#include "engine/services/RecordingUrlOpener.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"

#include <string>

namespace screenstest {

// Twenty characters long; SignInReply drops a token of ten or fewer.
inline const std::string kToken = "signed-in-token-0001";

// A signed-in player and, on the running scene, a stand-in of the pause screen
// that opens these screens: a layer named "pauseScreen" whose hidden panel
// (TAG_PANEL) holds the music slider row. Screens are added to it at z 500, as
// the pause screen adds them.
class ScreensFixture : public servertest::PopUpFixture {
protected:
    ScreensFixture()
    {
        const std::pair<const char*, eng::Size> sizes[] = {
            { "popup_setting.png", { 900, 1000 } }, { "Cross_Button.png", { 100, 100 } },
            { "Profile.png", { 700, 200 } },         { "YourNameBg.png", { 400, 90 } },
            { "Music_Disable.png", { 200, 80 } },    { "Sound_Disable.png", { 200, 80 } },
            { "Timezone_input.png", { 600, 90 } },   { "timeZonesBG.png", { 700, 600 } },
            { "Time_Bg.png", { 600, 84 } },          { "mainScreenBtn.png", { 300, 90 } },
            { "ButtonWallet.png", { 400, 90 } },     { "UWalletAddress.png", { 400, 90 } },
            { "ButtonLogout.png", { 300, 90 } },     { "Proceed_Button.png", { 300, 90 } },
            { "My_Score.png", { 800, 140 } },        { "PlayerDetail_Bg.png", { 800, 140 } },
            { "ThisYear.png", { 300, 90 } },         { "ThisMonth.png", { 300, 90 } },
            { "Submit.png", { 300, 90 } },           { "Cancel.png", { 300, 90 } },
            { "popupInvite.png", { 800, 900 } },     { "Copy.png", { 300, 90 } },
            { "Share.png", { 300, 90 } },            { "CopiedCode.png", { 700, 80 } },
        };
        for (const auto& [name, size] : sizes)
            eng::ImageSizeRegistry::getInstance().registerSize(name, size);
        // The recorders come from the member initialisers below, which run before this body, so
        // the services get live objects here.
        eng::Services::setAudio(audio);
        eng::Services::setJavaBridge(bridge);
        eng::Services::setUrlOpener(opener);
        KRPlayerProfileData::getInstance()->setPlayerAuthToken(kToken);
        WBXAppManager::sharedInstance()->currentScene = SCENE_TOWN;

        pause = BaseLayer::create();
        pause->setName("pauseScreen");
        scene->addChild(pause, 500);
        pausePanel = eng::Sprite::create("popup.png");
        pausePanel->setTag(TAG_PANEL);
        pausePanel->setVisible(false);
        pause->addChild(pausePanel);
        // The row lies between panel and slider, so a walk down the tree by tag goes TAG_PANEL,
        // then 8000012, then 8000004.
        eng::Node* row = eng::Node::create();
        row->setTag(8000012);
        pausePanel->addChild(row);
        musicSlider = eng::Slider::create();
        musicSlider->setTag(8000004);
        row->addChild(musicSlider);
    }
    ~ScreensFixture() override { WBXAppManager::sharedInstance()->currentScene = SCENE_START; }

    template <class T>
    T* open(T* screen)
    {
        keep(screen);
        pause->addChild(screen, 500);
        settle();
        return screen;
    }
    // Reads the screen's parent, so the screen object must still exist after it has closed.
    static bool isOpen(const eng::Node* screen) { return screen->getParent() != nullptr; }

    // The last request: its method, its path after the server and its body.
    std::string lastPath() const
    {
        // Cuts off as many characters as the server address has, so the request must have gone to
        // that server.
        return http->requests().empty() ? "" : http->requests().back().getUrl().substr(servertest::kServerUrl.size());
    }
    std::string lastBody() const { return http->requests().empty() ? "" : http->requests().back().getBody(); }
    // Needs at least one request: with none, size() - 1 wraps round to a huge index.
    void answerLast(const std::string& body) { answer(http->requests().size() - 1, body); }

    // The generic popup of that type on the screen.
    static KRPopUp* popUp(eng::Node* screen, Popup_Type type)
    {
        // Null when there is no such child or when it is not a KRPopUp.
        return dynamic_cast<KRPopUp*>(screen->getChildByTag(type));
    }
    static int countChildren(const eng::Node* node, int tag)
    {
        int count = 0;
        // The comparison adds 1 or 0, and grandchildren are not visited: direct children tagged 5,
        // 7 and 5 give 2 for tag 5.
        for (const eng::Node* child : node->getChildren())
            count += child->getTag() == tag;
        return count;
    }

    std::shared_ptr<eng::RecordingAudioEngine> audio = std::make_shared<eng::RecordingAudioEngine>();
    std::shared_ptr<eng::RecordingJavaBridge> bridge = std::make_shared<eng::RecordingJavaBridge>();
    std::shared_ptr<eng::RecordingUrlOpener> opener = std::make_shared<eng::RecordingUrlOpener>();
    // Not owned here: they hang in the scene's tree, where the constructor puts them.
    BaseLayer* pause { nullptr };
    eng::Sprite* pausePanel { nullptr };
    eng::Slider* musicSlider { nullptr };
};

} // namespace screenstest
