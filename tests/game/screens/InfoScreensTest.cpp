/*
 * Drives six information screens through one table of factories, panel tags and link lists, then
 * checks details of single screens. A test usually fills the shared link settings, creates a
 * screen and opens it over the fixture's scene, which also runs the clock past the entrance. Nodes
 * are then found by tag, touched at their centres, and judged by what the recording opener, the
 * pop-up flag and the click count show. The opener and the settings live for the whole test, so a
 * test that opens several screens clears the opener between checks.
 */
#include "InfoScreenFixture.h"

#include "game/screens/InfoLinks.h"
#include "game/screens/InfoScreenFrame.h"
#include "game/screens/KRBuyBitcoin.h"
#include "game/screens/KRCredits.h"
#include "game/screens/KRCryptoMining.h"
#include "game/screens/KRGlinter.h"
#include "game/screens/KRNFTDetails.h"
#include "game/screens/KRVisitLinks.h"

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <span>
#include <vector>

namespace {

// One row of the table that the looping tests walk. The span owns nothing and refers to the link
// list of the screen class, so a link added there is pressed by these tests without a change here.
struct ScreenCase {
    const char* name;
    BaseLayer* (*create)();
    // Differs for the NFT screen, which has a tag of its own; the frame test also checks that the
    // other tag is absent.
    int panelTag;
    std::span<const InfoLinks::Link> links;
};

// Gives all factories one signature. Each createScreen returns its own screen type, and a pointer
// to such a function does not convert to one returning BaseLayer*, although the returned pointer
// itself does.
template <typename Screen>
BaseLayer* make()
{
    return Screen::createScreen();
}

// The names serve as trace texts and also as keys for the layout test, so renaming one here means
// renaming its rows there.
const ScreenCase kScreens[] {
    { "glinter", &make<KRGlinter>, TAG_PANEL, KRGlinter::kLinks },
    { "crypto mining", &make<KRCryptoMining>, TAG_PANEL, KRCryptoMining::kLinks },
    { "visit links", &make<KRVisitLinks>, TAG_PANEL, KRVisitLinks::kLinks },
    { "nft", &make<KRNFTDetails>, KRNFTDetails::TAG_NFT_PANEL, KRNFTDetails::kLinks },
    { "buy bitcoin", &make<KRBuyBitcoin>, TAG_PANEL, KRBuyBitcoin::kLinks },
    { "credits", &make<KRCredits>, TAG_PANEL, KRCredits::kLinks },
};

// Builds the address from the setting's name, so two different settings never share one:
// "credits.music" becomes a host name beginning with "credits.music". A link wired to the wrong
// setting therefore shows up as a wrong address.
std::string addressOf(const char* setting)
{
    return std::string("https://") + setting + ".example/";
}

class InfoScreensTest : public InfoScreenFixture {
protected:
    // Walks the same lists the screens publish. A setting used by two links is written twice with
    // the same value, which does no harm.
    void configureEveryLink()
    {
        for (const ScreenCase& screen : kScreens)
            for (const InfoLinks::Link& link : screen.links)
                settings->setLink(link.setting, addressOf(link.setting));
    }

    // The node's place as shares of its parent's area (the inner container
    // for what scrolls, the panel otherwise).
    static eng::Vec2 shareOf(const eng::Node* node)
    {
        // The node must have a parent with a size other than zero. In a panel of 1000 x 800, a
        // node at y 760 gives 0.95.
        const eng::Size area = node->getParent()->getContentSize();
        return { node->getPosition().x / area.width, node->getPosition().y / area.height };
    }
};

TEST_F(InfoScreensTest, EveryLinkOpensItsConfiguredAddressOnceAndTheScreenStays)
{
    configureEveryLink();
    for (const ScreenCase& c : kScreens) {
        SCOPED_TRACE(c.name);
        // Opened rather than merely created, because the presses below need the screen in the
        // scene and at rest.
        BaseLayer* screen = open(c.create());
        for (const InfoLinks::Link& link : c.links) {
            SCOPED_TRACE(link.tag);
            // The search is depth first and returns the first match, so a tag must be unique
            // within its screen.
            eng::Node* button = find(screen, link.tag);
            ASSERT_NE(button, nullptr);
            // Emptied before each press, so that comparing the whole list proves one opening, made
            // by this press, and not just that the address occurs somewhere.
            opener->clear();
            press(button);
            EXPECT_EQ(opener->openedUrls(), std::vector<std::string> { addressOf(link.setting) });
            EXPECT_EQ(screen->getParent(), scene);
        }
        // Screens share one scene and one z-order; removing this one keeps them from piling up
        // while the table is walked.
        screen->removeFromParent();
    }
}

// Splits the press into its two halves: the flag and the click belong to the touch going down, the
// resume and the removal to its release.
TEST_F(InfoScreensTest, CloseResumesTheEngineAndRemovesTheScreenAndEveryTouchClearsThePopUpFlag)
{
    for (const ScreenCase& c : kScreens) {
        SCOPED_TRACE(c.name);
        BaseLayer* screen = open(c.create());
        // Closing takes the screen out of the scene and with it the scene's reference. This extra
        // one keeps the pointer valid for the getParent check, and the release at the end of the
        // pass balances it.
        screen->retain();
        // Raised first, since the fixture starts with the flag down and clearing it would
        // otherwise show nothing.
        MineDataManager::getInstance()->isPopUpOpen = true;
        const int clicks = plays(SOUND_BUTTON_CLICK);
        eng::Node* close = find(screen, TAG_CLOSE);
        ASSERT_NE(close, nullptr);
        began(centreOf(close));
        EXPECT_FALSE(MineDataManager::getInstance()->isPopUpOpen);
        EXPECT_EQ(plays(SOUND_BUTTON_CLICK), clicks + 1);
        // Paused between the two halves, so the resumed engine below is the result of the release.
        director().pause();
        ended(centreOf(close));
        EXPECT_FALSE(director().isPaused());
        EXPECT_EQ(screen->getParent(), nullptr);
        screen->release();
    }
}

TEST_F(InfoScreensTest, TheFrameIsTheSameOnEveryScreen)
{
    for (const ScreenCase& c : kScreens) {
        SCOPED_TRACE(c.name);
        BaseLayer* screen = open(c.create());
        // Looks among direct children only, unlike find: the panel has to hang on the screen
        // itself.
        auto* panel = dynamic_cast<eng::Sprite*>(screen->getChildByTag(c.panelTag));
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(screen->getChildByTag(c.panelTag == TAG_PANEL ? KRNFTDetails::TAG_NFT_PANEL : TAG_PANEL), nullptr);
        // In a window of 960 x 640 this is (480, 304), a little below the middle.
        EXPECT_EQ(panel->getPosition(), eng::Vec2(0.5f * kWinWidth, 0.475f * kWinHeight));
        // The scaled height is 576 of 640; art 800 high needs a scale of 0.72 for that.
        EXPECT_FLOAT_EQ(panel->getScale() * panel->getContentSize().height, 0.9f * kWinHeight);
        // The panel lies above the blocker, which covers the window and dims it.
        const auto& children = screen->getChildren();
        eng::Node* blocker = screen->getChildByTag(TAG_BLOCKER);
        ASSERT_NE(blocker, nullptr);
        // Compares places in the child list: the blocker has to come before the panel.
        EXPECT_LT(std::find(children.begin(), children.end(), blocker) - children.begin(),
                  std::find(children.begin(), children.end(), panel) - children.begin());
        EXPECT_EQ(blocker->getOpacity(), 0);
        EXPECT_FLOAT_EQ(blocker->getScale() * blocker->getContentSize().width, kWinWidth);

        eng::Node* close = panel->getChildByTag(TAG_CLOSE);
        ASSERT_NE(close, nullptr);
        EXPECT_FLOAT_EQ(shareOf(close).x, 0.9313f);
        EXPECT_FLOAT_EQ(shareOf(close).y, 0.95f);
        // Measured in the panel's own units, before the panel is scaled: 116.7 of a width of 1000.
        // Art 100 wide would need a scale of 1.167.
        EXPECT_NEAR(close->getScale() * close->getContentSize().width, 0.1167f * 1000, 0.01f);
        ASSERT_NE(panel->getChildByTag(InfoScreenFrame::TAG_HEADING), nullptr);
        EXPECT_FLOAT_EQ(shareOf(panel->getChildByTag(InfoScreenFrame::TAG_HEADING)).y, 0.96f);
        screen->removeFromParent();
    }
}

// Creates the screens without opening them. Only positions relative to the parent are read, so
// neither the scene nor the entrance matters here.
TEST_F(InfoScreensTest, TheLinksSitWhereTheLayoutPutsThem)
{
    struct Place {
        const char* screen;
        int tag;
        float x;
        float y;
    };
    // The shares refer to each link's direct parent, so moving a link into another container
    // changes what its numbers mean. Even steps show up as equal differences: 0.95, 0.82 and 0.69
    // lie 0.13 apart.
    const Place places[] {
        { "glinter", KRGlinter::TAG_RAVENCOIN_WALLET, 0.1f, 0.4f },
        { "crypto mining", KRCryptoMining::TAG_RIG_ARTICLE, 0.2f, 0.85f },
        { "crypto mining", KRCryptoMining::TAG_RIG_VIDEO, 0.4f, 0.85f },
        { "crypto mining", KRCryptoMining::TAG_MINING_OS, 0.2f, 0.65f },
        { "crypto mining", KRCryptoMining::TAG_POOL_STATS, 0.5f, 0.45f },
        { "crypto mining", KRCryptoMining::TAG_PROFITABILITY, 0.5f, 0.35f },
        { "crypto mining", KRCryptoMining::TAG_CIRCUIT_BREAKER, 0.5f, 0.25f },
        { "visit links", KRVisitLinks::TAG_WHAT_IS_CRYPTO, 0.15f, 0.95f },
        { "visit links", KRVisitLinks::TAG_WHAT_IS_BITCOIN, 0.15f, 0.82f },
        { "visit links", KRVisitLinks::TAG_PROOF_OF_WORK, 0.15f, 0.69f },
        { "visit links", KRVisitLinks::TAG_BLUE_WALLET, 0.2f, 0.475f },
        { "visit links", KRVisitLinks::TAG_ZELCORE, 0.4f, 0.475f },
        { "visit links", KRVisitLinks::TAG_SAMURAI, 0.6f, 0.475f },
        { "visit links", KRVisitLinks::TAG_COINBASE, 0.8f, 0.475f },
        { "visit links", KRVisitLinks::TAG_BITCOIN_INFO, 0.5f, 0.305f },
        { "visit links", KRVisitLinks::TAG_BITCOIN_PODCAST, 0.5f, 0.175f },
        { "nft", KRNFTDetails::TAG_COLLECTION, 0.15f, 0.7f },
        { "nft", KRNFTDetails::TAG_MARKETPLACE, 0.15f, 0.45f },
        { "buy bitcoin", KRBuyBitcoin::TAG_CASH_APP, 0.48f, 0.95f },
        { "buy bitcoin", KRBuyBitcoin::TAG_STRIKE, 0.48f, 0.47f },
        { "buy bitcoin", KRBuyBitcoin::TAG_LOLLI, 0.48f, 0.23f },
        { "credits", KRCredits::TAG_CREATOR, 0.5f, 0.770276f },
        { "credits", KRCredits::TAG_BREAD_SOUND, 0.5f, 0.130276f },
    };
    for (const ScreenCase& c : kScreens) {
        BaseLayer* screen = c.create();
        for (const Place& place : places) {
            // Both names are plain character pointers; building a string makes this compare the
            // text and not the pointers. A place whose name matches no screen is passed over, so
            // the spelling must follow the table.
            if (std::string(place.screen) != c.name)
                continue;
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(place.tag));
            eng::Node* button = find(screen, place.tag);
            ASSERT_NE(button, nullptr);
            EXPECT_NEAR(shareOf(button).x, place.x, 1e-5f);
            EXPECT_NEAR(shareOf(button).y, place.y, 1e-5f);
        }
    }
}

TEST_F(InfoScreensTest, RowsBesideEachOtherKeepTheirOrderAndSpacing)
{
    // Registered before the screens are created, so that the offsets below can be worked out from
    // known widths: 1.5 x 200 is 300 and 1.1 x 150 is 165.
    registerSizes({ { "Revencoin_Wallet.png", { 200, 80 } }, { "PurchaseNFTIcon.png", { 150, 150 } } });
    // The second wallet starts one and a half unscaled widths of the first to its right.
    KRGlinter* glinter = KRGlinter::createScreen();
    eng::Node* first = find(glinter, KRGlinter::TAG_RAVENCOIN_WALLET);
    eng::Node* second = find(glinter, KRGlinter::TAG_WALLET_VENDOR);
    EXPECT_FLOAT_EQ(second->getPosition().x - first->getPosition().x, 1.5f * 200);
    EXPECT_EQ(second->getPosition().y, first->getPosition().y);
    // Anchored at its top left corner, so its x is its left edge and does not depend on its width.
    EXPECT_EQ(first->getAnchorPoint(), eng::Vec2(0, 1));

    KRNFTDetails* nft = KRNFTDetails::createScreen();
    eng::Node* purchase = find(nft, KRNFTDetails::TAG_MARKETPLACE);
    eng::Node* raven = find(nft, KRNFTDetails::TAG_RAVENCOIN_NFTS);
    EXPECT_FLOAT_EQ(raven->getPosition().x - purchase->getPosition().x, 1.1f * 150);
    // Anchored at the middle of its left edge, so here too x is where the picture starts.
    EXPECT_EQ(raven->getAnchorPoint(), eng::Vec2(0, 0.5f));
    EXPECT_EQ(nft->getChildByTag(TAG_PANEL), nullptr);

    // Left to right, the free wallets are 25003, 25006, 25007, 25008.
    KRVisitLinks* visit = KRVisitLinks::createScreen();
    std::vector<int> wallets { 25003, 25006, 25007, 25008 };
    // Orders the tags by where their nodes stand. The list begins in the expected order, so a pair
    // standing the other way round would be swapped and fail the comparison.
    std::sort(wallets.begin(), wallets.end(), [&](int left, int right) {
        return find(visit, left)->getPosition().x < find(visit, right)->getPosition().x;
    });
    EXPECT_EQ(wallets, (std::vector<int> { 25003, 25006, 25007, 25008 }));
}

// Each setting is written before the screen that shows it is created, and the screens are checked
// one after another with the same settings object.
TEST_F(InfoScreensTest, CellsShowWhatTheyOpenAndAMissingSettingShowsAndOpensNothing)
{
    settings->setLink("visit_links.bitcoin_info", "https://bitcoin-info.example/page");
    settings->setLink("crypto_mining.pool_stats.domain", "pools.example");
    settings->setLink("credits.music", "https://music.example/");
    settings->setLink(InfoLinks::kCompanyName, "Example Games Ltd");
    settings->setLink(KRBuyBitcoin::kReferralCode, "CODE42");
    const auto labelOf = [&](BaseLayer* screen, int tag) {
        for (eng::Node* child : find(screen, tag)->getChildren())
            if (auto* label = dynamic_cast<eng::Label*>(child); label && label->getTag() == InfoScreenFrame::TAG_CELL_LABEL)
                return label->getString();
        return std::string("<none>");
    };

    KRVisitLinks* visit = open(KRVisitLinks::createScreen());
    EXPECT_EQ(labelOf(visit, KRVisitLinks::TAG_BITCOIN_INFO), "https://bitcoin-info.example/page");
    EXPECT_EQ(labelOf(visit, KRVisitLinks::TAG_BITCOIN_PODCAST), "");
    press(find(visit, KRVisitLinks::TAG_BITCOIN_INFO));
    // Its setting was never written. The list below still holds one address, so this press added
    // nothing.
    press(find(visit, KRVisitLinks::TAG_BITCOIN_PODCAST));
    EXPECT_EQ(opener->openedUrls(), std::vector<std::string> { "https://bitcoin-info.example/page" });

    KRCryptoMining* mining = KRCryptoMining::createScreen();
    EXPECT_EQ(labelOf(mining, KRCryptoMining::TAG_POOL_STATS), "pools.example");
    // A plain cell carries the label alone; the partner cell checked further down has a heading
    // child as well.
    EXPECT_EQ(find(mining, KRCryptoMining::TAG_POOL_STATS)->getChildByTag(InfoScreenFrame::TAG_HEADING), nullptr);

    KRBuyBitcoin* partners = KRBuyBitcoin::createScreen();
    // The referral code comes from its own setting and is placed inside the fixed text.
    EXPECT_EQ(labelOf(partners, KRBuyBitcoin::TAG_BLOCKFI), "Earn Interest : BlockFi(Ref Code: CODE42)");
    EXPECT_NE(find(partners, KRBuyBitcoin::TAG_BLOCKFI)->getChildByTag(InfoScreenFrame::TAG_HEADING), nullptr);

    // The music and the bread sound share one source; the creator's cell names the maker and opens nothing.
    KRCredits* credits = open(KRCredits::createScreen());
    EXPECT_EQ(labelOf(credits, KRCredits::TAG_MUSIC), "https://music.example/");
    EXPECT_EQ(labelOf(credits, KRCredits::TAG_BREAD_SOUND), "https://music.example/");
    // The setting holds the name without a full stop; the cell adds it.
    EXPECT_EQ(labelOf(credits, KRCredits::TAG_CREATOR), "Example Games Ltd.");
    // The page opened from the first screen is still recorded and would spoil the comparison
    // below.
    opener->clear();
    press(find(credits, KRCredits::TAG_CREATOR));
    press(find(credits, KRCredits::TAG_BREAD_SOUND));
    EXPECT_EQ(opener->openedUrls(), std::vector<std::string> { "https://music.example/" });

    // Without a maker's name the cell is empty, not a full stop alone.
    settings->setLink(InfoLinks::kCompanyName, "");
    EXPECT_EQ(labelOf(open(KRCredits::createScreen()), KRCredits::TAG_CREATOR), "");
}

TEST_F(InfoScreensTest, TheBlockerSwallowsTapsOutsideThePanelAndALinkOpensAsOftenAsItIsPressed)
{
    configureEveryLink();
    // Opposite corners of the window, outside the panel: a blocker anywhere but over the whole window misses one.
    const eng::Vec2 corners[] = { { 40, 40 }, { kWinWidth - 40, kWinHeight - 40 } };
    int pressedBelow = 0;
    // Lays counting buttons under the screen before it opens. The assertion matters: had a button
    // not been created, a count of zero would prove nothing.
    for (const eng::Vec2 at : corners)
        ASSERT_NE(BaseLayer::createButton("PlainBg.jpg", 1, at, scene,
                                          [&](eng::Ref*, eng::Widget::TouchEventType) { ++pressedBelow; }, 0.1f),
                  nullptr);
    KRNFTDetails* screen = open(KRNFTDetails::createScreen());

    // With art of 1000 x 800 scaled by 0.72 the panel spans x 120 to 840, so taps at x 40 and x
    // 920 fall beside it.
    for (const eng::Vec2 at : corners)
        tap(at);
    EXPECT_EQ(pressedBelow, 0);
    EXPECT_EQ(screen->getParent(), scene);

    eng::Node* collection = find(screen, KRNFTDetails::TAG_COLLECTION);
    press(collection);
    press(collection);
    EXPECT_EQ(opener->openedUrls().size(), 2u);

    // A press that slides off the link and ends elsewhere clicks and clears the flag, and opens nothing.
    opener->clear();
    MineDataManager::getInstance()->isPopUpOpen = true;
    // The screen has already clicked for earlier presses, so the check counts from here.
    const int clicks = plays(SOUND_BUTTON_CLICK);
    // Down on the link, then away to the window's corner: the click and the cleared flag come from
    // the first touch, while the opening needs a release on the link.
    began(centreOf(collection));
    moved({ 5, 5 });
    ended({ 5, 5 });
    EXPECT_EQ(plays(SOUND_BUTTON_CLICK), clicks + 1);
    EXPECT_FALSE(MineDataManager::getInstance()->isPopUpOpen);
    EXPECT_TRUE(opener->openedUrls().empty());
}

TEST_F(InfoScreensTest, ScrollingContentOpensAtTheTopAndADragThatBeganOnALinkScrollsInstead)
{
    configureEveryLink();
    for (const ScreenCase& c : kScreens) {
        BaseLayer* screen = open(c.create());
        eng::ScrollView* view = nullptr;
        // The first link stands for its screen; it must be visible with the content at the top,
        // since nothing scrolls it into view here.
        eng::Node* link = find(screen, c.links.front().tag);
        // Climbs from the link until an ancestor turns out to be a scroll view, and ends with null
        // when there is none.
        for (eng::Node* up = link->getParent(); up && !view; up = up->getParent())
            view = dynamic_cast<eng::ScrollView*>(up);
        // A screen that does not scroll has nothing to check here, but must still leave the scene.
        if (!view) {
            screen->removeFromParent();
            continue;
        }
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(view->getScrolledPercentVertical(), 0);
        EXPECT_EQ(view->getDirection(), eng::ScrollView::Direction::VERTICAL);
        EXPECT_TRUE(view->isBounceEnabled());
        // Together with the drag below this covers touches that the links and the scroll view both
        // have to see.
        EXPECT_FALSE(view->isSwallowTouches());

        opener->clear();
        // Kept as a value, because the link moves with the content during the drag and its centre
        // would no longer be the starting point.
        const eng::Vec2 start = centreOf(link);
        began(start);
        // Moves up by 60 in two steps. The content follows the finger upwards, so the scrolled
        // share rises above zero, and the release does not count as a press.
        moved(start + eng::Vec2(0, 30));
        moved(start + eng::Vec2(0, 60));
        ended(start + eng::Vec2(0, 60));
        EXPECT_TRUE(opener->openedUrls().empty());
        EXPECT_GT(view->getScrolledPercentVertical(), 0);
        screen->removeFromParent();
    }
}

} // namespace
