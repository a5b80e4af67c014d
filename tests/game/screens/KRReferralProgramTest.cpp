/*
 * Checks what the referral popup passes to the platform side and how it behaves on screen. The
 * tests open it with or without a stored code, tap its buttons and then read the recorded bridge
 * messages, the notice's opacity or the popup flag. Copy and share go through the bridge and send
 * no server request.
 */
#include "ScreensFixture.h"

#include "game/screens/KRReferralProgram.h"

#include "game/core/KRGameState.h"
#include "game/core/MineDataManager.h"

namespace {

const char* const kStoreUrl = "https://store.example/korvel";

class KRReferralProgramTest : public screenstest::ScreensFixture {
protected:
    KRReferralProgramTest() { settings->setLink(KRReferralProgram::kStoreLink, kStoreUrl); }

    KRReferralProgram* openWithCode(const char* code)
    {
        // A null code leaves the store as it is, so a caller that wants no code must delete an
        // earlier one first.
        if (code)
            KRGameState::setReferralCode(code);
        popup = keep(KRReferralProgram::create());
        scene->addChild(popup, 500);
        settle();
        return popup;
    }
    eng::Node* notice() const { return find(popup, KRReferralProgram::TAG_COPIED_NOTICE); }

    KRReferralProgram* popup { nullptr };
};

TEST_F(KRReferralProgramTest, CopyAndShareHandTheCodeToThePlatformSide)
{
    struct Case {
        const char* stored; // null: none stored
        const char* code;
    };
    for (const Case& c : { Case { "KRV-7Q2", "KRV-7Q2" }, Case { nullptr, "0" } }) {
        SCOPED_TRACE(c.code);
        // The first pass has stored KRV-7Q2; without this the second pass would show that code
        // again instead of the fallback "0".
        if (!c.stored)
            store->deleteKey("ReferralCode");
        bridge->clear();
        openWithCode(c.stored);
        EXPECT_TRUE(showsText(popup, c.code));
        EXPECT_TRUE(showsText(popup, "SHARE YOUR CODE"));

        tap(popup, KRReferralProgram::TAG_COPY);
        tap(popup, KRReferralProgram::TAG_SHARE);
        // The invite ends with the store link from the settings, while the copy button sends the
        // bare code.
        const std::string invite = std::string("Join me on The Korvel Miner, Enter my code ") + c.code +
                                   " to earn 200 coins back on registration! " + kStoreUrl;
        ASSERT_EQ(bridge->messages().size(), 2u);
        EXPECT_EQ(bridge->messages()[0].name, "setTextToClipBoard");
        EXPECT_EQ(bridge->messages()[0].parameters, (eng::JavaBridge::Parameters { { "Text", c.code } }));
        EXPECT_EQ(bridge->messages()[1].name, "shareReferralCode");
        EXPECT_EQ(bridge->messages()[1].parameters, (eng::JavaBridge::Parameters { { "Text", invite } }));
        EXPECT_TRUE(http->requests().empty());
        EXPECT_TRUE(isOpen(popup));
        popup->removeFromParent();
    }
}

TEST_F(KRReferralProgramTest, TheCopiedNoticeFadesInAndOutWithItsLabel)
{
    openWithCode("KRV-7Q2");
    ASSERT_NE(notice(), nullptr);
    EXPECT_EQ(notice()->getOpacity(), 0);
    EXPECT_TRUE(notice()->isCascadeOpacityEnabled());
    tap(popup, KRReferralProgram::TAG_COPY);
    // At 0.4 s the notice is fully opaque, and 0.6 s later, 1.0 s after the tap, it is transparent
    // again.
    director().advance(0.4f, servertest::kFrame);
    EXPECT_EQ(notice()->getOpacity(), 255);
    director().advance(0.6f, servertest::kFrame);
    EXPECT_EQ(notice()->getOpacity(), 0);
}

TEST_F(KRReferralProgramTest, CloseClearsThePopupFlagAndRemovesThePopupMidFade)
{
    openWithCode("KRV-7Q2");
    MineDataManager::getInstance()->isPopUpOpen = true;
    tap(popup, KRReferralProgram::TAG_COPY);
    // Close follows copy at once, while the notice's fade is still under way, so the removal has
    // to cope with a running action.
    tap(popup, KRReferralProgram::TAG_CLOSE_BUTTON);
    EXPECT_FALSE(isOpen(popup));
    EXPECT_FALSE(MineDataManager::getInstance()->isPopUpOpen);
    settle();
}

} // namespace
