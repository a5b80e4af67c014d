#include "ShotFixture.h"

#include "game/core/BaseLayer.h"
#include "game/core/BaseScene.h"
#include "game/core/KRPopUp.h"
#include "game/core/MessageBox.h"
#include "game/core/ResourceSetup.h"

#include "engine/assets/Image.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"

#include <cstdlib>
#include <filesystem>

namespace {

using eng::Vec2;

// The generic popup and a toast over a screen, through the desktop program with
// no game art: what a player sees when the art is missing. Set
// KORVEL_KEEP_SCREENSHOTS to a folder to keep the picture and look at it.
class CoreOverlaysShotTest : public apptest::ShotFixture {
protected:
    void startScreen()
    {
        start(launching([this] {
            ResourceSetup::apply(*eng::Director::getInstance().getOpenGLView());
            BaseScene* scene = BaseScene::create();
            screen = BaseLayer::create();
            scene->addChild(screen);
            screen->setBackgroundSprite("town_bg.png");
            const eng::Size win = screen->winSize;
            // A button in a corner of the screen behind the popup.
            BaseLayer::createButton("Shop.png", 1, { 0.08f * win.width, 0.1f * win.height }, screen,
                [this](eng::Ref*, eng::Widget::TouchEventType type) {
                    pressed += type == eng::Widget::TouchEventType::ENDED;
                },
                1);
            eng::Director::getInstance().runWithScene(scene);
            return true;
        }));
    }

    BaseLayer* screen = nullptr;
    int pressed = 0;
};

TEST_F(CoreOverlaysShotTest, PopupDimsAndBlocksTheWholeWindowUnderAToastWithoutArt)
{
    startScreen();
    runSeconds(0.1);
    const eng::Size win = screen->winSize;
    KRPopUp* popup = KRPopUp::showPopUpWith("Help!",
        "You have run out of ladders. Would you like to send an SOS to be evacuated? You will need to pay 200 "
        "Coins and leave your mined items behind.",
        true, POPUP_SOS, "Yes", "No");
    screen->addChild(popup, Z_POPUP);
    MessageBox::showMessage(true, 0.6f, { 0.5f * win.width, 0.9f * win.height }, "Please enter a valid email",
        screen);
    runSeconds(1.0);

    saveShot("overlays.png");

    // The corner button behind the popup takes no touch.
    eng::TouchDispatcher& touches = eng::Director::getInstance().getTouchDispatcher();
    const Vec2 corner { 0.08f * win.width, 0.1f * win.height };
    touches.touchBegan(1, corner);
    touches.touchEnded(1, corner);
    runSeconds(0.05);
    EXPECT_EQ(pressed, 0);
}

} // namespace
