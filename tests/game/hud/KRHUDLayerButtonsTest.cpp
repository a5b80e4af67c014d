/*
 * Presses the HUD's buttons with simulated touches and checks what follows: the ids the scene
 * hears, the sounds played, the popups opened and the links followed. Each test builds a HUD with
 * makeHud, sends whole taps or single touch phases, and then reads the recorders it shares with
 * the fixture. The info pop-out fades in, so the tests call settle before they measure its rows or
 * tap them. The recorders add up over a whole test, so later expectations include the earlier
 * taps.
 */
#include "HudFixture.h"

#include "game/hud/KRToolBoxPopup.h"

#include "engine/base/Log.h"
#include "engine/ui/LoadingBar.h"

namespace {

using hudtest::HudFixture;

class KRHUDLayerButtonsTest : public HudFixture {
protected:
    // This is null in a HUD without the town row, such as SCENE_MINE's, and popOutOpen
    // dereferences it unchecked. Both helpers therefore suit only tests that build SCENE_TOWN.
    eng::Node* info() const { return hud->getChildByTag(HUD_INFO); }
    bool popOutOpen() const { return info()->getChildByTag(KRHUDLayer::TAG_INFO_POP_OUT) != nullptr; }
};

TEST_F(KRHUDLayerButtonsTest, WhileAPopupIsOpenEveryButtonIsSilentAndStillSwallowsTheTouch)
{
    // Counts the releases that reach the scene's button at (90.88, 576). It has to stay 0 even
    // though the HUD's button does nothing with the touch, because a silent button must still
    // swallow it.
    int behind = 0;
    // A button of the scene lying under the pause button.
    BaseLayer::createButton("pause.png", 1, { 0.08f * 1136, 0.9f * 640 }, carrier,
                            [&](eng::Ref*, eng::Widget::TouchEventType type) {
                                // The comparison adds 1 for ENDED and 0 for the other phases, so
                                // one complete tap that got through would count once.
                                behind += type == eng::Widget::TouchEventType::ENDED;
                            },
                            1.0f);
    makeHud(SCENE_TOWN);
    // Setting the flag is enough to silence the buttons; no popup node is needed. It is set after
    // makeHud, so the HUD has to look at it when the touch arrives.
    MineDataManager::getInstance()->isPopUpOpen = true;
    for (int id : std::initializer_list<int> { HUD_PAUSE, HUD_INFO, HUD_TOOL_BOX, HUD_WITHDRAW, TOOL_LANTERN, HUD_SOCIAL_PAGE })
        tap(id);
    EXPECT_EQ(plays(SOUND_BUTTON_CLICK), 0);
    EXPECT_EQ(plays(SOUND_POPUP_SWIPE), 0);
    EXPECT_TRUE(carrier->ids.empty());
    EXPECT_FALSE(popOutOpen());
    EXPECT_EQ(hud->getChildByTag(KRHUDLayer::TAG_TOOL_PANEL_POPUP), nullptr);
    EXPECT_TRUE(links->openedUrls().empty());
    EXPECT_EQ(behind, 0);
}

TEST_F(KRHUDLayerButtonsTest, ATouchClicksWhenItBeginsAndSendsItsIdOnlyWhenReleasedOnTheButton)
{
    makeHud(SCENE_MINE);
    const eng::Vec2 pause = centreOf(hud->getChildByTag(HUD_PAUSE));
    touch(&eng::TouchDispatcher::touchBegan, pause);
    // The click belongs to the begin phase, so it has played before it is known whether the touch
    // will count as a press.
    EXPECT_EQ(plays(SOUND_BUTTON_CLICK), 1);
    EXPECT_TRUE(carrier->ids.empty());
    // Moving to (600, 300) and releasing there ends the touch away from the button, so no id is
    // sent.
    touch(&eng::TouchDispatcher::touchMoved, { 600, 300 });
    touch(&eng::TouchDispatcher::touchEnded, { 600, 300 });
    EXPECT_TRUE(carrier->ids.empty());

    touch(&eng::TouchDispatcher::touchBegan, pause);
    // The cancel is reported at the button's own centre, so its position cannot be what holds the
    // id back. The extra frame gives a delayed id the chance to show up.
    director().getTouchDispatcher().touchCancelled(1, pause);
    frames(1);
    EXPECT_TRUE(carrier->ids.empty());
    // Two begins make two clicks; the cancel neither adds a click nor counts as a release.
    EXPECT_EQ(plays(SOUND_BUTTON_CLICK), 2);

    for (int id : std::initializer_list<int> { HUD_PAUSE, HUD_MINED_ITEMS, HUD_TREASURE_MAP, HUD_STREAK, TOOL_LANTERN, TOOL_DYNAMITE,
                    TOOL_LADDER })
        tap(id);
    // No id was recorded before this loop, so the whole list can be compared, which also proves
    // the order and that no tap sent its id twice.
    EXPECT_EQ(carrier->ids, (std::vector<int> { HUD_PAUSE, HUD_MINED_ITEMS, HUD_TREASURE_MAP, HUD_STREAK,
                                                TOOL_LANTERN, TOOL_DYNAMITE, TOOL_LADDER }));
}

TEST_F(KRHUDLayerButtonsTest, TheHudActsBeforeTheSceneHearsTheId)
{
    makeHud(SCENE_TOWN);
    // The scene looks for the HUD's own result when the id arrives.
    struct Checking : hudtest::RecordingScene {
        KRHUDLayer* hud { nullptr };
        std::vector<bool> sawResult;
        void hudButtonDelegate(int id) override
        {
            // Records the id in the base class first, so that ids can be compared as in the other
            // tests.
            RecordingScene::hudButtonDelegate(id);
            if (id == HUD_TOOL_BOX)
                sawResult.push_back(hud->getChildByTag(KRHUDLayer::TAG_TOOL_PANEL_POPUP) != nullptr);
            // The pointer converts to bool: true for an open pop-out, false for a closed one.
            if (id == HUD_INFO)
                sawResult.push_back(hud->getChildByTag(HUD_INFO)->getChildByTag(KRHUDLayer::TAG_INFO_POP_OUT));
        }
    } checking;
    checking.hud = hud;
    // Replaces the fixture's carrier as receiver, so from here on the ids land in checking.ids.
    hud->hudLayerDelegate = &checking;
    eng::LogCapture log;
    tap(TOOL_DYNAMITE);
    EXPECT_TRUE(log.contains("tnt"));
    tap(HUD_INFO);
    tap(HUD_INFO);
    tap(HUD_TOOL_BOX);
    EXPECT_EQ(checking.ids, (std::vector<int> { TOOL_DYNAMITE, HUD_INFO, HUD_INFO, HUD_TOOL_BOX }));
    // The first info tap opens the pop-out (true), the second closes it (false) and the tool box
    // tap opens the panel (true). TOOL_DYNAMITE adds no entry. Were the scene told first, the
    // three values would be reversed.
    EXPECT_EQ(checking.sawResult, (std::vector<bool> { true, false, true }));
    auto* panel = hud->getChildByTag<KRToolBoxPopup>(KRHUDLayer::TAG_TOOL_PANEL_POPUP);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getLocalZOrder(), 10000);
    // Opening the tool panel does not leave the flag set that silences the buttons.
    EXPECT_FALSE(MineDataManager::getInstance()->isPopUpOpen);
}

TEST_F(KRHUDLayerButtonsTest, WithoutAReceiverAnIdGoesNowhere)
{
    makeHud(SCENE_MINE);
    hud->hudLayerDelegate = nullptr;
    eng::LogCapture log;
    tap(HUD_PAUSE);
    // The id appears as its number, 100 for HUD_PAUSE. The tap must get through a null delegate
    // and leave this line as its only trace.
    EXPECT_TRUE(log.contains("HUD button 100 has no receiver"));
}

TEST_F(KRHUDLayerButtonsTest, TheInfoPopOutTogglesAndItsRowsSendTheirIds)
{
    makeHud(SCENE_TOWN);
    tap(HUD_INFO);
    ASSERT_TRUE(popOutOpen());
    EXPECT_EQ(plays(SOUND_POPUP_SWIPE), 1);
    eng::Node* base = info()->getChildByTag(KRHUDLayer::TAG_INFO_POP_OUT);
    // The pop-out starts fully transparent, and its rows are measured after settle has run the
    // animation out.
    EXPECT_EQ(base->getOpacity(), 0);
    settle();

    // The column rises from the info button's top-right corner in steps of its height.
    const int rows[] { HUD_BITCOIN_INFO, HUD_BUY_EARN, HUD_CRYPTO_MINING, HUD_GLINTER_INFO, HUD_NFT_INFO,
                       HUD_CREDITS, HUD_LEARN_MORE };
    const eng::Size infoSize = info()->getContentSize();
    // Row 0 is expected at two button heights and row 6 at eight. The button's top edge is at one
    // height, so the first row's middle lies one full height above it.
    for (std::size_t row = 0; row < std::size(rows); ++row) {
        eng::Node* button = base->getChildByTag(rows[row]);
        ASSERT_NE(button, nullptr) << rows[row];
        // Rows and info button have different parents, so both points are taken to world space
        // before they are compared.
        const eng::Vec2 rightMiddle = button->convertToWorldSpace(
            { button->getContentSize().width, button->getContentSize().height / 2 });
        const eng::Vec2 expected = info()->convertToWorldSpace(
            { infoSize.width, infoSize.height * static_cast<float>(row + 2) });
        EXPECT_NEAR(rightMiddle.x, expected.x, 0.01f) << rows[row];
        EXPECT_NEAR(rightMiddle.y, expected.y, 0.01f) << rows[row];
    }

    // A row leaves the pop-out open; a touch anywhere else closes it.
    tap(HUD_CREDITS);
    tap(HUD_NFT_INFO);
    EXPECT_TRUE(popOutOpen());
    // The point (300, 200) lies on none of the rows, so HUD_INFO_CLOSE takes the touch. That node
    // exists only along with the pop-out, and its id reaches the scene like that of a visible
    // button.
    tapAt({ 300, 200 });
    EXPECT_FALSE(popOutOpen());
    EXPECT_EQ(info()->getChildByTag(HUD_INFO_CLOSE), nullptr);
    EXPECT_EQ(carrier->ids, (std::vector<int> { HUD_INFO, HUD_CREDITS, HUD_NFT_INFO, HUD_INFO_CLOSE }));
    // One swipe for opening and one for closing; the two row taps add none.
    EXPECT_EQ(plays(SOUND_POPUP_SWIPE), 2);

    tap(HUD_INFO);
    tap(HUD_INFO);
    EXPECT_FALSE(popOutOpen());
    // Closing through the info button swipes as well, so the second round brings the count from 2
    // to 4.
    EXPECT_EQ(plays(SOUND_POPUP_SWIPE), 4);
}

TEST_F(KRHUDLayerButtonsTest, WithoutTheArtThePopOutsRowsClearTheBars)
{
    makeHud(SCENE_TOWN);
    tap(HUD_INFO);
    settle();
    eng::Node* base = info()->getChildByTag(KRHUDLayer::TAG_INFO_POP_OUT);
    ASSERT_NE(base, nullptr);
    // Builds the box from two opposite corners in world space, because the rows and the bars hang
    // under different parents. This holds for nodes that are moved or scaled, not for rotated
    // ones.
    const auto worldBox = [](const eng::Node* node) {
        const eng::Size size = node->getContentSize();
        const eng::Vec2 low = node->convertToWorldSpace({ 0, 0 });
        const eng::Vec2 high = node->convertToWorldSpace({ size.width, size.height });
        return eng::Rect { low.x, low.y, high.x - low.x, high.y - low.y };
    };
    // The rows must clear the node around each bar, which is why the bar's parent is measured and
    // not the bar.
    for (const eng::LoadingBar* bar : { hud->getHealthBar(), hud->getWaterBar() })
        for (eng::Node* row : base->getChildren())
            EXPECT_FALSE(worldBox(row).intersectsRect(worldBox(bar->getParent()))) << row->getTag();
}

TEST_F(KRHUDLayerButtonsTest, TheThreeLinksOpenTheConfiguredAddresses)
{
    settings->setLink(KRHUDLayer::kVideoChannelLink, "https://video.example.org/channel");
    settings->setLink(KRHUDLayer::kSocialPageLink, "https://social.example.org/korvel");
    settings->setLink(KRHUDLayer::kChatInviteLink, "https://chat.example.org/invite/abc");
    makeHud(SCENE_TOWN);
    tap(HUD_SOCIAL_PAGE);
    tap(HUD_CHAT_INVITE);
    tap(HUD_INFO);
    // HUD_LEARN_MORE is a row of the pop-out, so the fade has to finish before it is tapped.
    settle();
    tap(HUD_LEARN_MORE);
    // The addresses come in the order of the taps; the last shows that HUD_LEARN_MORE leads to the
    // video channel link.
    EXPECT_EQ(links->openedUrls(), (std::vector<std::string> { "https://social.example.org/korvel",
                                                               "https://chat.example.org/invite/abc",
                                                               "https://video.example.org/channel" }));
    EXPECT_EQ(carrier->ids, (std::vector<int> { HUD_SOCIAL_PAGE, HUD_CHAT_INVITE, HUD_INFO, HUD_LEARN_MORE }));
}

TEST_F(KRHUDLayerButtonsTest, ALinkTheBuildDoesNotNameOpensNothing)
{
    makeHud(SCENE_TOWN);
    eng::LogCapture log;
    tap(HUD_CHAT_INVITE);
    EXPECT_TRUE(links->openedUrls().empty());
    EXPECT_TRUE(log.contains("chat_invite"));
    // The id is sent even when there is no address to open, so the scene hears the press either
    // way.
    EXPECT_EQ(carrier->ids, (std::vector<int> { HUD_CHAT_INVITE }));
}

} // namespace
