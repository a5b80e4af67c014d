#include "ShotFixture.h"

#include "app/NodeInfo.h"

#include "game/server/KRLoginPopUp.h"
#include "game/server/KRTAndC.h"
#include "game/server/ServerRequest.h"

#include "game/core/BaseLayer.h"
#include "game/core/BaseScene.h"
#include "game/core/ResourceSetup.h"

#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Label.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// The account popup's forms and the terms popup over a screen, through the
// desktop program with no game art: fields, labels and buttons have room of their
// own on the panel. Set KORVEL_KEEP_SCREENSHOTS to a folder to keep the pictures.
class AccountPopupsShotTest : public apptest::ShotFixture {
protected:
    void startScreen() { screen = startPlainScreen(); }

    static constexpr int kFormLabelTag = 987;

    // What a player reads or presses: the form's labels, fields, buttons.
    static void collect(eng::Node* node, std::vector<eng::Node*>& out)
    {
        for (eng::Node* child : node->getChildren()) {
            if (!child->isVisible())
                continue;
            const auto* label = dynamic_cast<eng::Label*>(child);
            if (dynamic_cast<eng::Button*>(child) || dynamic_cast<eng::EditBox*>(child)
                || (label && child->getTag() == kFormLabelTag))
                out.push_back(child);
            if (!dynamic_cast<eng::Button*>(child) && !dynamic_cast<eng::EditBox*>(child))
                collect(child, out);
        }
    }

    // No two of them overlap, and each lies inside the panel (a close button may
    // sit on the panel's corner).
    static void expectRoomForEach(eng::Node* panel, const std::string& name)
    {
        std::vector<eng::Node*> pieces;
        collect(panel, pieces);
        ASSERT_GT(pieces.size(), 2u) << name;
        const eng::Rect panelRect = korvel::NodeInfo::worldRect(*panel);
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const eng::Rect rect = korvel::NodeInfo::worldRect(*pieces[i]);
            const std::string what = name + ": " + korvel::NodeInfo::kind(*pieces[i]) + " "
                + std::to_string(pieces[i]->getTag()) + " " + korvel::NodeInfo::text(*pieces[i]).value_or("");
            EXPECT_GE(rect.getMinX(), panelRect.getMinX() - 1) << what;
            EXPECT_LE(rect.getMaxX(), panelRect.getMaxX() + 1) << what;
            for (std::size_t j = i + 1; j < pieces.size(); ++j) {
                const eng::Rect other = korvel::NodeInfo::worldRect(*pieces[j]);
                // A field's edit box lies on its frame.
                if (pieces[i]->getParent() == pieces[j] || pieces[j]->getParent() == pieces[i])
                    continue;
                EXPECT_FALSE(rect.intersectsRect(other))
                    << what << " overlaps " << korvel::NodeInfo::kind(*pieces[j]) << " " << pieces[j]->getTag() << " "
                    << korvel::NodeInfo::text(*pieces[j]).value_or("");
            }
        }
    }

    BaseLayer* screen = nullptr;
};

TEST_F(AccountPopupsShotTest, EveryFormIsReadableWithoutTheArt)
{
    startScreen();
    struct Form {
        const char* name;
        AuthWindow window;
        std::function<void(KRLoginPopUp*)> step;
    };
    const Form forms[] = {
        { "login", AUTH_LOGIN, {} },
        { "sign-up", AUTH_SIGN_UP, {} },
        { "forgot-password", AUTH_FORGOT_PASSWORD, {} },
        // The forms that replies bring up on the emptied panel.
        { "new-password", AUTH_FORGOT_PASSWORD,
          [](KRLoginPopUp* popup) { popup->serverResponseCompletedWithData(REQ_FORGOT_PASSWORD, {}); } },
        { "reset-password", AUTH_RESET_PASSWORD, {} },
        { "withdrawal-code", AUTH_WITHDRAWAL_OTP, {} },
        { "sign-up-code", AUTH_SIGN_UP,
          [](KRLoginPopUp* popup) {
              popup->serverResponseCompletedWithData(REQ_REGISTER, { { "msg", picojson::value("Code sent") } });
          } },
    };
    for (const Form& form : forms) {
        SCOPED_TRACE(form.name);
        KRLoginPopUp* popup = KRLoginPopUp::createPopup(form.window);
        screen->addChild(popup, 500);
        runSeconds(1.0);
        if (form.step) {
            form.step(popup);
            runSeconds(0.1);
        }
        saveShot(std::string(form.name) + ".png");
        expectRoomForEach(popup->getChildByTag(KRLoginPopUp::TAG_LOGIN_PANEL), form.name);
        popup->removeFromParent();
        runSeconds(0.1);
    }
}

TEST_F(AccountPopupsShotTest, TheTermsPopupIsReadableWithoutTheArt)
{
    startScreen();
    KRTAndC* terms = KRTAndC::createScene();
    screen->addChild(terms, 500);
    runSeconds(1.0);
    saveShot("terms.png");
    expectRoomForEach(terms->getChildByTag(6613), "terms");
}

} // namespace
