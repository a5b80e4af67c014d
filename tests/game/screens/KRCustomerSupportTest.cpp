/*
 * Tests a support form from typing to the closing of the answer. The fixture opens a form for each
 * test; helpers fill its two fields and tap submit, and the outcome is read from the recorded HTTP
 * requests, the busy state, the toast and the message pop-up. A request stays unanswered until the
 * test calls answerLast, so the state before and after the reply can be checked separately.
 * Leaving the form, by its close button or by dismissing the answer, must bring the pause panel
 * back.
 */
#include "ScreensFixture.h"

#include "game/screens/KRCustomerSupport.h"

#include "engine/ui/EditBox.h"

namespace {

class KRCustomerSupportTest : public screenstest::ScreensFixture {
protected:
    KRCustomerSupportTest() { form = open(KRCustomerSupport::createScreen()); }

    eng::Node* panel() const { return form->getChildByTag(KRCustomerSupport::SUPPORT_PANEL); }
    eng::EditBox* issueBox() const { return panel()->getChildByTag<eng::EditBox>(KRCustomerSupport::SUPPORT_ISSUE); }
    // Enters the text through the keyboard calls and not through setText, so it counts as typed
    // input, which the limit test depends on.
    void typeIssue(const std::string& text)
    {
        issueBox()->openKeyboard();
        issueBox()->insertText(text);
        issueBox()->closeKeyboard();
    }
    void fill(const std::string& subject, const std::string& issue)
    {
        type(form, KRCustomerSupport::SUPPORT_SUBJECT, subject);
        typeIssue(issue);
    }
    void submit() { tap(form, KRCustomerSupport::SUPPORT_SUBMIT); }

    // The helpers above work on this pointer, so a test that reopens the form has to store the new
    // one here.
    KRCustomerSupport* form { nullptr };
};

TEST_F(KRCustomerSupportTest, AnEmptyFieldIsRefusedAndBlanksCountAsFilled)
{
    struct Case {
        const char* subject;
        const char* issue;
        const char* toast; // null: sent
    };
    // The first row leaves both fields empty and expects the subject's message, which fixes the
    // order of the checks. The last row shows that a single blank passes both.
    const Case cases[] = {
        { "", "", KRCustomerSupport::kEmptySubject },
        { "", "my pick broke", KRCustomerSupport::kEmptySubject },
        { "pick", "", KRCustomerSupport::kEmptyIssue },
        { " ", " ", nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.subject) + "|" + c.issue);
        // A new form and an empty request list keep text, busy state and requests of the previous
        // case out of this one.
        form->removeFromParent();
        form = open(KRCustomerSupport::createScreen());
        http->clear();
        fill(c.subject, c.issue);
        submit();
        EXPECT_EQ(toastText(panel()), c.toast ? c.toast : "");
        EXPECT_EQ(http->requests().size(), c.toast ? 0u : 1u);
        EXPECT_EQ(isBusy(form), c.toast == nullptr);
    }
}

TEST_F(KRCustomerSupportTest, TheFieldsStopAtTheirLimits)
{
    // Both texts run past their limits: 70 characters are cut to 60 and 300 to 255.
    fill(std::string(70, 's'), std::string(300, 'i'));
    EXPECT_EQ(fieldText(form, KRCustomerSupport::SUPPORT_SUBJECT), std::string(60, 's'));
    EXPECT_EQ(issueBox()->getText(), std::string(255, 'i'));
    // Line breaks stay in the issue.
    issueBox()->setText("");
    typeIssue("one\ntwo");
    EXPECT_EQ(issueBox()->getText(), "one\ntwo");
}

TEST_F(KRCustomerSupportTest, QuotesBackslashesAndLineBreaksReachTheServerEscaped)
{
    fill("Say \"hi\"", "a\\b\nc \"d\"");
    submit();
    ASSERT_EQ(http->requests().size(), 1u);
    EXPECT_EQ(http->requests()[0].getMethod(), eng::HttpMethod::Post);
    EXPECT_EQ(lastPath(), "/v1/customer-support");
    // The subject field lower-cases what is typed.
    EXPECT_EQ(lastBody(), R"({"subject":"say \"hi\"","content":"a\\b\nc \"d\""})");
    EXPECT_EQ(listener->getKRServerDelegate(), form);
}

TEST_F(KRCustomerSupportTest, TheAnswerToEitherReplyClosesTheFormAndShowsThePausePanel)
{
    struct Case {
        const char* reply;
        const char* shown;
    };
    const Case cases[] = {
        { R"({"statusCode":200})", KRCustomerSupport::kSentText },
        { R"({"statusCode":500,"msg":"Try later"})", "Try later" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // Dismissing the answer closed the form in the previous case, so a new one is needed; the
        // first case uses the fixture's.
        if (!isOpen(form))
            form = open(KRCustomerSupport::createScreen());
        // The previous case left the panel visible, which would let the check at the end pass by
        // itself.
        pausePanel->setVisible(false);
        fill("pick", "it broke");
        submit();
        answerLast(c.reply);
        EXPECT_FALSE(isBusy(form));
        KRPopUp* message = popUp(form, POPUP_MESSAGE);
        ASSERT_NE(message, nullptr);
        EXPECT_TRUE(showsText(message, c.shown));
        // The reply alone does not close the form; that waits for the OK tap.
        EXPECT_TRUE(isOpen(form));
        tap(message, TAG_POPUP_OK);
        EXPECT_FALSE(isOpen(form));
        EXPECT_TRUE(pausePanel->isVisible());
    }
}

TEST_F(KRCustomerSupportTest, CloseShowsThePausePanelAndDropsTheForm)
{
    fill("pick", "it broke");
    tap(form, KRCustomerSupport::SUPPORT_CLOSE);
    EXPECT_FALSE(isOpen(form));
    EXPECT_TRUE(pausePanel->isVisible());
    EXPECT_TRUE(http->requests().empty());
}

TEST_F(KRCustomerSupportTest, NothingIsSentWithoutASignedInPlayer)
{
    // The token is emptied while the form is already open, so it has to be checked at the moment
    // of submitting.
    KRPlayerProfileData::getInstance()->setPlayerAuthToken("");
    fill("pick", "it broke");
    submit();
    EXPECT_TRUE(http->requests().empty());
    EXPECT_FALSE(isBusy(form));
    EXPECT_TRUE(isOpen(form));
}

} // namespace
