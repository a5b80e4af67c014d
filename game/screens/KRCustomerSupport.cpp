/*
 * Collects a subject and an issue text, posts them as JSON for the signed-in player and reports
 * the outcome in a popup. A touch on submit reads the two fields from the node tree by tag,
 * refuses empty ones with a toast, and otherwise hands the request over with this form as its
 * delegate. The reply arrives in one of the server callbacks, and answering the popup leads
 * through okButtonAction to close, which restores the pause panel before the form goes away.
 */
#include "game/screens/KRCustomerSupport.h"

#include "game/screens/PausePanel.h"
#include "game/screens/ScreenCommon.h"
#include "game/server/SignedInRequest.h"

#include "game/server/JsonRedaction.h"
#include "game/server/JsonText.h"

#include "game/core/GameUtils.h"
#include "game/core/KRActivityIndicator.h"
#include "game/core/KRPopUp.h"
#include "game/core/MessageBox.h"
#include "game/core/PopUpFlag.h"

#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/Sprite.h"

namespace {

constexpr const char* kPanelImage = "popup_setting.png";
constexpr const char* kFieldImage = "Text_fld.png";
constexpr float kLabelX = 0.113757f;
constexpr int kLabelFontSize = 30;
constexpr int TAG_HEADING = 10021021;
// The issue box is this many times as high as the subject field's picture, so it follows that art.
constexpr int kIssueHeightInFields = 6;
constexpr const char* kIssueFont = "arial.fnt";
constexpr float kIssueFontSize = 28;
constexpr float kToastScale = 0.35f;

struct PanelButton {
    const char* image;
    int tag;
    float width; // of the panel's width
};
constexpr PanelButton kSubmit { "Submit.png", KRCustomerSupport::SUPPORT_SUBMIT, 0.4f };

// Passes a null node on as a null field, so lookups can be chained without a check between them.
eng::EditBox* fieldIn(eng::Node* node, int tag)
{
    return node ? node->getChildByTag<eng::EditBox>(tag) : nullptr;
}

} // namespace

KRCustomerSupport* KRCustomerSupport::createScreen()
{
    auto* form = new KRCustomerSupport();
    return eng::autoreleaseIfInitialized(form, form->init());
}

bool KRCustomerSupport::init()
{
    if (!BaseLayer::init())
        return false;
    setupUI();
    return true;
}

// The text is joined by hand, so the escaping is what keeps it valid JSON: an unescaped quote in
// the issue would end the string early. The issue travels under the name content. With the subject
// Hi and the issue Help the result is {"subject":"Hi","content":"Help"}.
std::string KRCustomerSupport::body(const std::string& subject, const std::string& issue)
{
    return "{\"subject\":\"" + JsonText::escape(subject) + "\",\"content\":\"" + JsonText::escape(issue) + "\"}";
}

void KRCustomerSupport::setupUI()
{
    const eng::Size size = getContentSize();
    addTouchBlocker(TAG_BLOCKER, true);

    // Created without a parent and added at the end, once its children are in place and its scale
    // is set.
    BaseSprite* panel = createSprite(kPanelImage, SUPPORT_PANEL, { 0.5f * size.width, 0.475f * size.height }, nullptr, 0);
    const eng::Size panelSize = panel->getContentSize();
    const auto callback = [this](eng::Ref* sender, eng::Widget::TouchEventType type) { buttonCallback(sender, type); };

    ScreenCommon::addCornerClose(panel, SUPPORT_CLOSE, callback);

    BaseSprite* heading = createSprite("Miner_Support.png", TAG_HEADING, ScreenCommon::at(panel, 0.5f, 0.975f), panel, 0);
    heading->setScale(ScreenCommon::widthScale(heading, 0.58f, panelSize.width, "Miner_Support.png"));

    createTTFLabel("Subject ", ScreenCommon::at(panel, kLabelX, 0.86f), { 0, 0.5f }, panel, ScreenCommon::kBrown,
                   ScreenCommon::kFont, kLabelFontSize, KRPopUp::TAG_LABEL);
    // The call returns the field's picture, and the edit box is a child of it under the same tag.
    // That is why the box is looked up inside the sprite here and again in submit.
    eng::Sprite* subject = createEditBox(kFieldImage, ScreenCommon::at(panel, 0.5f, 0.78f), {}, "", SUPPORT_SUBJECT,
                                         panel, eng::EditBox::InputFlag::LOWERCASE_ALL_CHARACTERS,
                                         eng::EditBox::InputMode::EMAIL_ADDRESS, 1.0f);
    if (eng::EditBox* box = fieldIn(subject, SUPPORT_SUBJECT))
        box->setMaxLength(kSubjectLimit);

    createTTFLabel("Your Issue ", ScreenCommon::at(panel, kLabelX, 0.7f), { 0, 0.5f }, panel, ScreenCommon::kBrown,
                   ScreenCommon::kFont, kLabelFontSize, KRPopUp::TAG_LABEL);
    const eng::Size fieldSize = subject->getContentSize();
    eng::EditBox* issue = eng::EditBox::create({ fieldSize.width, kIssueHeightInFields * fieldSize.height },
                                               eng::Scale9Sprite::create(kFieldImage));
    // Anchored at its top edge, so the tall box hangs down from 0.65, just under its caption at
    // 0.7, however high the field picture makes it.
    issue->setAnchorPoint({ 0.5f, 1.0f });
    issue->setPosition(ScreenCommon::at(panel, 0.5f, 0.65f));
    issue->setTag(SUPPORT_ISSUE);
    issue->setFont(kIssueFont, kIssueFontSize);
    issue->setFontColor(eng::Color3B::WHITE);
    issue->setReturnType(eng::EditBox::KeyboardReturnType::SEND);
    issue->setInputMode(eng::EditBox::InputMode::ANY);
    issue->setMaxLength(kIssueLimit);
    // This box is a direct child of the panel, unlike the subject's, and submit searches for it
    // accordingly.
    panel->addChild(issue);

    eng::Button* submit = createButton(kSubmit.image, kSubmit.tag, ScreenCommon::at(panel, 0.5f, 0.12f), panel,
                                       callback, 1.0f);
    submit->setScale(ScreenCommon::widthScale(submit, kSubmit.width, panelSize.width, kSubmit.image));

    // The children above were sized in the panel's unscaled units, so this single scale fits the
    // whole form to 0.9 of the layer's height.
    panel->setScale(ScreenCommon::heightScale(panel, 0.9f, size.height, kPanelImage));
    addChild(panel);
}

void KRCustomerSupport::onEnter()
{
    BaseLayer::onEnter();
    GameUtils::popUpAnimation(this);
}

void KRCustomerSupport::onExit()
{
    BaseLayer::onExit();
    ScreenCommon::releaseServer(this);
}

void KRCustomerSupport::buttonCallback(eng::Ref* sender, eng::Widget::TouchEventType type)
{
    PopUpFlag::lower();
    // Holds no value unless a button was released, and an empty optional equals neither tag, so
    // other touch events end here.
    const std::optional<int> tag = releasedButtonTag(sender, type);
    if (tag == SUPPORT_SUBMIT)
        submit();
    else if (tag == SUPPORT_CLOSE)
        close();
}

void KRCustomerSupport::submit()
{
    eng::Node* panel = getChildByTag(SUPPORT_PANEL);
    if (!panel)
        return;
    // Two steps down for the subject: first the picture on the panel, then the box inside it.
    eng::EditBox* subject = fieldIn(panel->getChildByTag(SUPPORT_SUBJECT), SUPPORT_SUBJECT);
    eng::EditBox* issue = fieldIn(panel, SUPPORT_ISSUE);
    // A field that cannot be found reads as empty and is refused like one left blank.
    const std::string subjectText = subject ? subject->getText() : "";
    const std::string issueText = issue ? issue->getText() : "";
    // The subject is checked first, so with both fields empty only its message appears. Just a
    // text of length zero is refused; a single space counts as filled in.
    const char* refusal = subjectText.empty() ? kEmptySubject : issueText.empty() ? kEmptyIssue : nullptr;
    if (refusal) {
        const eng::Size size = panel->getContentSize();
        // Placed at the middle of the panel's top edge, in the panel's own units.
        MessageBox::showMessage(true, kToastScale, { 0.5f * size.width, size.height }, refusal, panel);
        return;
    }
    const std::string params = body(subjectText, issueText);
    // The log gets the redacted form of the body, while the request below carries the full one.
    eng::log("Params - %s", JsonRedaction::forLog(params).c_str());
    // An earlier refusal is taken off the panel only when the post reports success in starting;
    // otherwise it stays.
    if (SignedInRequest::post(this, this, params, REQ_CUSTOMER_SUPPORT))
        MessageBox::hideMessage(panel);
}

// The pause panel is brought back while this form is still in the tree, because the call takes the
// form as its argument. Removal comes last, as it may destroy the form.
void KRCustomerSupport::close()
{
    PausePanel::show(this);
    removeFromParent();
}

void KRCustomerSupport::serverResponseCompletedWithData(int tag, picojson::object)
{
    // Stopped before the tag is looked at, so a reply to some other request also ends the spinner.
    KRActivityIndicator::stopAnimating(this);
    if (tag != REQ_CUSTOMER_SUPPORT)
        return;
    ScreenCommon::showMessage(this, this, kSentText);
}

// A failure is shown through the same popup as a success, so answering it closes the form too and
// the typed texts are gone.
void KRCustomerSupport::serverListenerResponseFaliure(int, std::string message)
{
    KRActivityIndicator::stopAnimating(this);
    ScreenCommon::showMessage(this, this, message);
}

void KRCustomerSupport::serverResponseComplete(int)
{
    KRActivityIndicator::stopAnimating(this);
}

void KRCustomerSupport::okButtonAction(Popup_Type type)
{
    // The popup's type doubles as its child tag. Once the popup is removed, a second answer finds
    // nothing and returns, so the form is not closed twice.
    if (!getChildByTag(type))
        return;
    removeChildByTag(type);
    close();
}

// Both answers mean the same here: the popup only informs.
void KRCustomerSupport::cancelButtonAction(Popup_Type type)
{
    okButtonAction(type);
}
