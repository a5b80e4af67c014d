/*
 * Builds the windows of the login popup, mostly from tables. initWithWindow creates the panel,
 * createUIOfPopup picks a layout by shownWindow, and buildForm hands the layout's rows to
 * addPiece, which turns a row into a sprite, label, field or button under the panel. The
 * one-time-code step is laid out by hand in updateUIUFor2FAuthentication instead. Positions are
 * fractions of the panel's content size, so the panel must exist, with its final image, before
 * anything is placed. Building only adds nodes: a form still on the panel would stay there
 * together with the new one.
 */
#include "game/server/KRLoginPopUp.h"

#include "game/core/LayoutScale.h"
#include "game/core/SharedArt.h"

#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

#include <span>

// The popup's forms: what each window shows, where, and how it is built.

namespace {

using Flag = eng::EditBox::InputFlag;
using Mode = eng::EditBox::InputMode;

// These tags mark a kind of node, not a single one: titles and button bases share the first, text
// labels the second. A node that must be found or told apart in a callback needs a tag of its own.
constexpr int TAG_DECORATION = 8;
constexpr int TAG_FORM_LABEL = 987;
constexpr int TAG_BLOCKER_BUTTON = 0;

const char* const kFont = SharedArt::kFont;
const eng::Color3B kDarkBrown = SharedArt::kDarkBrown;
const char* const kPanelImage = "popup.png";
const char* const kSignUpPanelImage = "popup_signUp2.png";
const char* const kFieldImage = "Text_fld.png";
const char* const kCloseImage = "Close.png";
constexpr float kPanelHeightShare = 0.6f;
constexpr float kSignUpPanelHeightShare = 0.85f;

} // namespace

// One element of a form, as fractions of the panel (of the button base for the
// button that sits on it).
struct KRLoginPopUp::FormPiece {
    // BUTTON_ON_BASE goes onto the last BUTTON_BASE built before it, so the base's row must come
    // first in a table. Only TITLE and BUTTON_BASE read widthShare; a value given to another kind
    // has no effect.
    enum Kind { TITLE, LABEL, FIELD, BUTTON, BUTTON_BASE, BUTTON_ON_BASE, FORGOT_LINK };
    Kind kind;
    int tag;
    const char* name; // image or text
    eng::Vec2 at;
    Flag flag { Flag::NONE };
    Mode mode { Mode::ANY };
    // Scaled to this share of the panel's width (0: as it comes); a title also
    // takes the panel's own scale.
    float widthShare { 0 };
};

// The span points at a table and does not copy it, so the rows must live at least as long as the
// layout. The tables below are namespace constants for that reason.
struct KRLoginPopUp::FormLayout {
    std::span<const FormPiece> pieces;
    int labelSize;
    // Replaces the title's share when not 0.
    float titleShare { 0 };
    // A close button after everything else.
    bool closeLast { false };
};

namespace {

using Piece = KRLoginPopUp::FormPiece;

const Piece kLoginForm[] = {
    { Piece::TITLE, TAG_DECORATION, "Login.png", { 0.5f, 1.0f } },
    { Piece::LABEL, TAG_FORM_LABEL, "EMAIL ", { 0.113757f, 0.817276f } },
    { Piece::FIELD, TAG_LOGIN_EMAIL, kFieldImage, { 0.5f, 0.717608f }, Flag::LOWERCASE_ALL_CHARACTERS, Mode::EMAIL_ADDRESS },
    { Piece::LABEL, TAG_FORM_LABEL, "PASSWORD ", { 0.113757f, 0.601329f } },
    { Piece::FIELD, TAG_LOGIN_PASSWORD, kFieldImage, { 0.5f, 0.501661f }, Flag::PASSWORD, Mode::URL },
    { Piece::BUTTON, TAG_LOGIN_SIGN_UP_FORM, "Signup_btn.png", { 0.285714f, 0.202658f } },
    { Piece::BUTTON, TAG_LOGIN_LOGIN, "Login_btn.png", { 0.714286f, 0.202658f } },
    { Piece::FORGOT_LINK, TAG_LOGIN_FORGOT, "Forgot password?", { 0.113757f, 0.375f } },
};

// Labels step down by 0.16 of the height, from 0.890276 to 0.250276, with the field 0.08 below its
// label. The referral row breaks the pattern: its smaller field stands to the right of the label
// at the same height, which leaves room for the send button at 0.13. A further row means
// recomputing the steps.
const Piece kSignUpForm[] = {
    { Piece::TITLE, TAG_DECORATION, "Signup_Title.png", { 0.5f, 0.97f } },
    { Piece::LABEL, TAG_FORM_LABEL, "Name ", { 0.113757f, 0.890276f } },
    { Piece::FIELD, TAG_SIGN_UP_NAME, kFieldImage, { 0.5f, 0.810276f }, Flag::LOWERCASE_ALL_CHARACTERS, Mode::EMAIL_ADDRESS },
    { Piece::LABEL, TAG_FORM_LABEL, "Email ", { 0.113757f, 0.730276f } },
    { Piece::FIELD, TAG_SIGN_UP_EMAIL, kFieldImage, { 0.5f, 0.650276f }, Flag::LOWERCASE_ALL_CHARACTERS, Mode::EMAIL_ADDRESS },
    { Piece::LABEL, TAG_FORM_LABEL, "Password ", { 0.113757f, 0.570276f } },
    { Piece::FIELD, TAG_SIGN_UP_PASSWORD, kFieldImage, { 0.5f, 0.490276f }, Flag::PASSWORD, Mode::URL },
    { Piece::LABEL, TAG_FORM_LABEL, "Confirm Password ", { 0.113757f, 0.410276f } },
    { Piece::FIELD, TAG_SIGN_UP_CONFIRM, kFieldImage, { 0.5f, 0.330276f }, Flag::PASSWORD, Mode::URL },
    { Piece::LABEL, TAG_FORM_LABEL, "Referral Code", { 0.113757f, 0.250276f } },
    { Piece::FIELD, TAG_SIGN_UP_REFERRAL, "Text_fld_small.png", { 0.715f, 0.250276f }, Flag::LOWERCASE_ALL_CHARACTERS,
      Mode::EMAIL_ADDRESS },
    { Piece::BUTTON, TAG_SIGN_UP_SEND, "SignUp_action_button.png", { 0.5f, 0.13f } },
    { Piece::BUTTON, TAG_LOGIN_CLOSE, kCloseImage, { 0.93f, 0.94f } },
};

// Stands ahead of the tables because kRecoveryForm and kCornerClose copy it while they are
// initialized, and the objects of one file are initialized from top to bottom.
const eng::Vec2 kCornerCloseAt { 0.960317f, 0.9701f };

// The base row precedes the button row that sits on it. The button's 0.51 and 0.5 are therefore
// fractions of the base, not of the panel.
const Piece kRecoveryForm[] = {
    { Piece::TITLE, TAG_DECORATION, "recover_password.png", { 0.5f, 1.0f }, Flag::NONE, Mode::ANY, 0.6f },
    { Piece::LABEL, TAG_FORM_LABEL, "YOUR EMAIL ", { 0.113757f, 0.68f } },
    { Piece::FIELD, TAG_LOGIN_EMAIL, kFieldImage, { 0.5f, 0.55f }, Flag::LOWERCASE_ALL_CHARACTERS, Mode::EMAIL_ADDRESS },
    { Piece::BUTTON_BASE, TAG_DECORATION, "Recovery_btn_bg.png", { 0.5f, 0.25f }, Flag::NONE, Mode::ANY, 0.8f },
    { Piece::BUTTON_ON_BASE, TAG_LOGIN_RECOVERY, "Email recovery link.png", { 0.51f, 0.5f } },
    { Piece::BUTTON, TAG_LOGIN_CLOSE, kCloseImage, kCornerCloseAt },
};

// Labels step down by 0.17, with the field 0.085 below. The table has no close button, because two
// layouts share it and only one of them shows that button; buildForm adds it when closeLast is
// set.
const Piece kResetForm[] = {
    { Piece::TITLE, TAG_DECORATION, "reset_password.png", { 0.5f, 1.0f }, Flag::NONE, Mode::ANY, 0.6f },
    { Piece::LABEL, TAG_FORM_LABEL, "New Password ", { 0.113757f, 0.805276f } },
    { Piece::FIELD, TAG_RESET_PASSWORD, kFieldImage, { 0.5f, 0.720276f }, Flag::PASSWORD, Mode::EMAIL_ADDRESS },
    { Piece::LABEL, TAG_FORM_LABEL, "Confirm New Password", { 0.113757f, 0.635276f } },
    { Piece::FIELD, TAG_RESET_CONFIRM, kFieldImage, { 0.5f, 0.550276f }, Flag::PASSWORD, Mode::ANY },
    { Piece::LABEL, TAG_FORM_LABEL, "OTP ", { 0.113757f, 0.465276f } },
    { Piece::FIELD, TAG_RESET_CODE, kFieldImage, { 0.5f, 0.380276f }, Flag::SENSITIVE, Mode::DECIMAL },
    { Piece::BUTTON_BASE, TAG_DECORATION, "Recovery_btn_bg.png", { 0.5f, 0.2f }, Flag::NONE, Mode::ANY, 0.8f },
    { Piece::BUTTON_ON_BASE, TAG_LOGIN_RESET, "reset_password_button.png", { 0.51f, 0.5f } },
};

const Piece kCornerClose { Piece::BUTTON, TAG_LOGIN_CLOSE, kCloseImage, kCornerCloseAt };

const KRLoginPopUp::FormLayout kLoginLayout { kLoginForm, 30 };
const KRLoginPopUp::FormLayout kSignUpLayout { kSignUpForm, 24 };
const KRLoginPopUp::FormLayout kRecoveryLayout { kRecoveryForm, 30 };
const KRLoginPopUp::FormLayout kResetLayout { kResetForm, 30 };
// The reset form that follows a recovery request: a larger title, smaller
// labels, and a way out.
const KRLoginPopUp::FormLayout kResetAfterRecoveryLayout { kResetForm, 20, 0.7f, true };

// The buttons of the one-time-code step, by the window it confirms.
struct CodeStepButtons {
    // The key that codeStepButtons searches for. The two tags beside it let buttonCallback tell
    // which flow a resend or continue press belongs to, although the step looks the same for each
    // window.
    AuthWindow window;
    int resend;
    int proceed;
};
const CodeStepButtons kCodeStepButtons[] = {
    { AUTH_LOGIN, TAG_CODE_LOGIN_RESEND, TAG_CODE_LOGIN_CONTINUE },
    { AUTH_SIGN_UP, TAG_CODE_SIGN_UP_RESEND, TAG_CODE_SIGN_UP_CONTINUE },
    { AUTH_WITHDRAWAL_OTP, TAG_CODE_WITHDRAWAL_RESEND, TAG_CODE_WITHDRAWAL_CONTINUE },
};

const CodeStepButtons& codeStepButtons(AuthWindow window)
{
    for (const CodeStepButtons& buttons : kCodeStepButtons)
        if (buttons.window == window)
            return buttons;
    // A window without a row gets the login pair, so a new window that uses the code step needs
    // its own row above, or its presses would arrive under the login tags.
    return kCodeStepButtons[0];
}

// Scales the node so that its width is `share` of `width`.
void fitWidth(eng::Node* node, float share, float width, const std::string& asset)
{
    // One factor serves both axes, so the node keeps its proportions. With a share of 0.8, a width
    // of 500 and a node 200 wide, the target is 400 and the scale 2.
    node->setScale(LayoutScale::fit(share * width, node->getContentSize().width, asset));
}

} // namespace

bool KRLoginPopUp::initWithWindow(AuthWindow window)
{
    if (!BaseLayer::init())
        return false;

    addTouchBlocker(TAG_BLOCKER_BUTTON, true);

    // Must be set before createUIOfPopup, which chooses the form by it; the code step later picks
    // its button tags from it as well.
    shownWindow = window;
    const bool signUp = window == AUTH_SIGN_UP;
    const char* image = signUp ? kSignUpPanelImage : kPanelImage;
    BaseSprite* sheet = createSprite(image, TAG_LOGIN_PANEL, eng::Vec2(winSize.width / 2, winSize.height / 2), this, 0);
    const float share = signUp ? kSignUpPanelHeightShare : kPanelHeightShare;
    // The panel is fitted by height. On a screen 1000 units high, an 800-unit panel image gets 0.6
    // * 1000 / 800 = 0.75. The sign-up panel may take 0.85 of the height, as it holds more rows.
    sheet->setScale(LayoutScale::fit(share * winSize.height, sheet->getContentSize().height, image));

    createUIOfPopup();
    return true;
}

BaseLayer::TouchCallback KRLoginPopUp::buttonHandler()
{
    // The handler holds a plain pointer to the popup, so it must not outlive it. It is given to
    // buttons under the popup's own panel.
    return [this](eng::Ref* sender, eng::Widget::TouchEventType type) { buttonCallback(sender, type); };
}

eng::Sprite* KRLoginPopUp::panel() const
{
    // Looked up by tag at each call, not kept in a field. Callers use the result at once, so the
    // panel has to be attached under this tag before a form is built.
    return getChildByTag<eng::Sprite>(TAG_LOGIN_PANEL);
}

void KRLoginPopUp::createUIOfPopup()
{
    eng::Sprite* sheet = panel();
    switch (shownWindow) {
    case AUTH_LOGIN: buildForm(kLoginLayout); break;
    case AUTH_SIGN_UP:
        // A sign-up sent back from its code step gets its own panel image again.
        sheet->setTexture(kSignUpPanelImage);
        buildForm(kSignUpLayout);
        break;
    case AUTH_FORGOT_PASSWORD: buildForm(kRecoveryLayout); break;
    case AUTH_RESET_PASSWORD: buildForm(kResetLayout); break;
    // The code step has no table: it swaps the panel image and centres its parts, so it is built
    // by its own method.
    case AUTH_WITHDRAWAL_OTP: updateUIUFor2FAuthentication(); break;
    }
}

void KRLoginPopUp::resetPassword()
{
    buildForm(kResetAfterRecoveryLayout);
}

void KRLoginPopUp::buildForm(const FormLayout& form)
{
    // Carries the last button base from one addPiece call to the next. It starts empty for each
    // form, so a button cannot land on a base from an earlier one.
    eng::Node* base = nullptr;
    for (const FormPiece& piece : form.pieces)
        addPiece(piece, form, base);
    if (form.closeLast)
        addPiece(kCornerClose, form, base);
}

void KRLoginPopUp::addPiece(const FormPiece& piece, const FormLayout& form, eng::Node*& base)
{
    eng::Sprite* sheet = panel();
    const eng::Size size = sheet->getContentSize();
    const eng::Vec2 at(piece.at.x * size.width, piece.at.y * size.height);
    const TouchCallback callback = buttonHandler();

    switch (piece.kind) {
    case FormPiece::TITLE: {
        BaseSprite* title = createSprite(piece.name, piece.tag, at, sheet, 0);
        // The layout's share wins over the row's. The reset title has 0.6 in its row but gets 0.7
        // after a recovery request; when both are 0 the image keeps its own size.
        const float share = form.titleShare > 0 ? form.titleShare : piece.widthShare;
        if (share > 0)
            fitWidth(title, share, size.width * sheet->getScale(), piece.name);
        break;
    }
    case FormPiece::LABEL:
        createTTFLabel(piece.name, at, eng::Vec2(0, 0.5f), sheet, kDarkBrown, kFont, form.labelSize, piece.tag);
        break;
    case FormPiece::FIELD:
        createEditBox(piece.name, at, eng::Vec2(0, 0), "", piece.tag, sheet, piece.flag, piece.mode, 1.0f);
        break;
    case FormPiece::BUTTON: createButton(piece.name, piece.tag, at, sheet, callback, 1.0f); break;
    case FormPiece::BUTTON_BASE: {
        BaseSprite* sprite = createSprite(piece.name, piece.tag, at, sheet, 0);
        // There is no test for 0 here as there is for a title, so a base row has to name a share.
        // The target leaves out the panel's scale: 0.8 of a 600-unit panel is 480.
        fitWidth(sprite, piece.widthShare, size.width, piece.name);
        base = sprite;
        break;
    }
    case FormPiece::BUTTON_ON_BASE: {
        // Without an earlier base the button falls back to the panel, and its fractions then refer
        // to the panel. On a base of 400 by 100, the position 0.51, 0.5 becomes 204, 50.
        eng::Node* holder = base ? base : sheet;
        const eng::Size baseSize = holder->getContentSize();
        createButton(piece.name, piece.tag, eng::Vec2(piece.at.x * baseSize.width, piece.at.y * baseSize.height), holder,
                     callback, 1.0f);
        break;
    }
    case FormPiece::FORGOT_LINK: {
        eng::Button* link = addTextButton(piece.tag, piece.name, 25, at, eng::Vec2(0, 0.5f));
        // Reaches the title only because addTextButton turned on cascading opacity; the button has
        // no image of its own to dim.
        link->setOpacity(100);
        break;
    }
    }
}

eng::Button* KRLoginPopUp::addTextButton(int tag, const std::string& title, float titleSize, eng::Vec2 position,
                                         eng::Vec2 anchor)
{
    // Without an image the title is the button's whole size, and so its hit area.
    eng::Button* button = createButtonWithText(title, tag, position, panel(), buttonHandler(), titleSize);
    eng::Label* label = button->getTitleLabel();
    label->enableBold();
    label->enableShadow(eng::Color4B(0, 0, 0, 255), eng::Vec2(2, -2), 0);
    // Bold widens the title after the button took its size from the plain one.
    button->resetContentSize();
    // A dimmed link dims its title, which is all there is of it.
    button->setCascadeOpacityEnabled(true);
    button->setAnchorPoint(anchor);
    return button;
}

void KRLoginPopUp::updateUIUFor2FAuthentication()
{
    eng::Sprite* sheet = panel();
    // The scale stays: a sign-up panel keeps the one made for its taller image.
    sheet->setTexture(kPanelImage);
    // Read after the texture is swapped, since the fractions below are meant for the panel with
    // its new image.
    const eng::Size size = sheet->getContentSize();
    const auto at = [&](float x, float y) { return eng::Vec2(x * size.width, y * size.height); };

    BaseSprite* title = createSprite("Verify.png", TAG_DECORATION, at(0.5f, 1.0f), sheet, 0);
    fitWidth(title, 0.7f, size.width, "Verify.png");

    eng::Label* heading = createTTFLabel("VERIFICATION CODE", at(0.5f, 0.79f), eng::Vec2(0.5f, 0.5f), sheet, kDarkBrown,
                                         kFont, 80, TAG_FORM_LABEL);
    fitWidth(heading, 0.7f, size.width, "VERIFICATION CODE");
    // The heading's centre, half the panel's width, is the column on which the notice, the field
    // and both buttons below line up.
    const float x = heading->getPositionX();

    eng::Label* notice = createTTFLabel("WE'VE SENT THE OTP TO YOUR EMAIL", eng::Vec2(x, 0.64f * size.height),
                                        eng::Vec2(0.5f, 0.5f), sheet, kDarkBrown, kFont, 50, TAG_FORM_LABEL);
    fitWidth(notice, 0.65f, size.width, "WE'VE SENT THE OTP TO YOUR EMAIL");

    createEditBox(kFieldImage, eng::Vec2(x, 0.49f * size.height), eng::Vec2(0.5f, 0.5f), "", TAG_CODE_FIELD, sheet,
                  Flag::LOWERCASE_ALL_CHARACTERS, Mode::EMAIL_ADDRESS, 1.0f);
    const TouchCallback callback = buttonHandler();
    createButton(kCloseImage, TAG_LOGIN_CLOSE, at(kCornerCloseAt.x, kCornerCloseAt.y), sheet, callback, 1.0f);

    // shownWindow must still name the window being confirmed, because the code step has no value
    // of its own here.
    const CodeStepButtons& buttons = codeStepButtons(shownWindow);
    addTextButton(buttons.resend, "RESEND OTP", 30, eng::Vec2(x, 0.34f * size.height), eng::Vec2(0.5f, 0.5f));
    eng::Button* proceed = createButton("Continue.png", buttons.proceed, eng::Vec2(x, 0.19f * size.height), sheet,
                                        callback, 1.0f);
    // Fitted by width after creation, which replaces the scale of 1 passed to createButton.
    fitWidth(proceed, 0.35f, size.width, "Continue.png");
}

