#pragma once

#include "ServerFixture.h"

#include "game/server/WBXLoginPopUpDelegate.h"

#include "engine/base/RefPtr.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Label.h"

#include "tests/support/NodeSearch.h"

#include <string>
#include <vector>

namespace servertest {

constexpr float kFrame = 1.0f / 60;
constexpr float kWinWidth = 960;
constexpr float kWinHeight = 640;

// The popup's opener as the popup sees it: every call, in order.
class RecordingOpener : public WBXLoginPopUpDelegate {
public:
    void buttonCalled(int buttonTag) override { calls.push_back("button " + std::to_string(buttonTag)); }
    void loginSignupSuccessfull() override { calls.push_back("signed in"); }
    void withdrawalOTP(std::string code) override { calls.push_back("code " + code); }

    std::vector<std::string> calls;
};

// A running scene with art of known sizes (missing files measure what is
// registered), on top of the server fixture's recording client.
class PopUpFixture : public ServerFixture {
protected:
    PopUpFixture()
    {
        useView({ kWinWidth, kWinHeight }, { kWinWidth, kWinHeight });
        registerSizes({
            { "PlainBg.jpg", { 480, 320 } },      { "popup.png", { 800, 500 } },
            { "popup_signUp2.png", { 800, 900 } }, { "Text_fld.png", { 500, 60 } },
            { "Text_fld_small.png", { 200, 60 } }, { "Recovery_btn_bg.png", { 400, 100 } },
            { "T&CPopup.png", { 1000, 800 } },     { "T&CText_area.png", { 900, 400 } },
            { "Close.png", { 60, 60 } },           { "Continue.png", { 300, 80 } },
            { "Login_btn.png", { 250, 80 } },      { "Signup_btn.png", { 250, 80 } },
            { "SignUp_action_button.png", { 250, 80 } }, { "Email recovery link.png", { 300, 60 } },
            { "reset_password_button.png", { 300, 60 } }, { "T&CConfirm_Button.png", { 300, 90 } },
        });
        scene = eng::Scene::create();
        director().runWithScene(scene);
        frames(1);
    }

    // Lets the entrance animation finish, so that touches land where the layout says.
    static void settle() { director().advance(1.0f, kFrame); }

    // The first node with the tag under root, depth first.
    static eng::Node* find(eng::Node* root, int tag) { return test::findByTag(root, tag); }
    template <class T>
    static T* find(eng::Node* root, int tag) { return dynamic_cast<T*>(find(root, tag)); }

    // A press and release on the widget's centre through the touch dispatcher.
    static void tap(eng::Node* widget)
    {
        ASSERT_NE(widget, nullptr);
        const eng::Vec2 at = centreOf(widget);
        director().getTouchDispatcher().touchBegan(1, at);
        frames(1);
        director().getTouchDispatcher().touchEnded(1, at);
        frames(1);
    }
    void tap(eng::Node* root, int tag) { tap(find(root, tag)); }

    // Types into the field of that tag as the keyboard would.
    void type(eng::Node* root, int tag, const std::string& text) { test::typeInto(root, tag, text); }
    static std::string fieldText(eng::Node* root, int tag)
    {
        eng::Node* frame = find(root, tag);
        auto* field = frame ? frame->getChildByTag<eng::EditBox>(tag) : nullptr;
        return field ? field->getText() : "<no field>";
    }

    // The text of the toast on the node, "" when none is shown.
    static std::string toastText(eng::Node* node)
    {
        eng::Node* box = node ? node->getChildByName("messageBox") : nullptr;
        if (!box)
            return "";
        for (eng::Node* child : box->getChildren())
            if (auto* label = dynamic_cast<eng::Label*>(child))
                return label->getString();
        return "";
    }

    // Some label under root shows exactly this text.
    static bool showsText(eng::Node* root, const std::string& text) { return test::showsText(root, text); }

    // Every label under root that shows something, depth first, leaving out
    // what the edit boxes show.
    static std::vector<std::string> shownTexts(eng::Node* root)
    {
        std::vector<std::string> texts;
        if (dynamic_cast<eng::EditBox*>(root))
            return texts;
        for (eng::Node* child : root->getChildren()) {
            if (auto* label = dynamic_cast<eng::Label*>(child); label && !label->getString().empty())
                texts.push_back(label->getString());
            for (std::string& text : shownTexts(child))
                texts.push_back(std::move(text));
        }
        return texts;
    }

    static bool isBusy(eng::Node* node) { return node->getChildByTag(999) != nullptr; }

    // Keeps a popup readable after it has removed itself (the frame would free it).
    template <class T>
    T* keep(T* node)
    {
        kept.emplace_back(node);
        return node;
    }

    eng::Scene* scene { nullptr };
    std::vector<eng::RefPtr<eng::Node>> kept;
};

} // namespace servertest
