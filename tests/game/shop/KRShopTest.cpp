/*
 * Drives the shop popup as a player would, by tapping its buttons or calling its price callback,
 * and checks the requests sent, the messages shown, the stored game state and what the town
 * delegate is told. A typical trade test stores balances and bag counts, opens the shop, answers
 * the item-list request, presses a price, counts up in the quantity popup, confirms and answers
 * the trade. Order matters: the shop counts the bag when it is created, and a trade is answered
 * before the next one starts. Game state is static and carries over between the steps of a test,
 * so the looping tests set afresh what their cases depend on.
 */
#include "ShopFixture.h"

#include "game/shop/BagContents.h"
#include "game/shop/KRShop.h"
#include "game/shop/KRShopCell.h"

#include "game/core/GameUtils.h"
#include "game/core/KRGameState.h"
#include "game/core/PopupResult.h"

#include "engine/ui/Label.h"

#include <functional>
#include <limits>

namespace {

using S = KRGameState;

// The entries cover the ways an item can be listed. Coal has no store_price, so it can only be
// sold; Random NFT has no selling_price, so it can only be bought; Dynamite has neither and
// appears on no tab. Mystery is a name the shop does not know, and the 20.9 of Lantern shows that
// a price is cut to whole coins. Changing the order or the number of entries shifts the rows and
// totals the tests expect.
const std::string kGameData = R"({"statusCode":200,"data":{"allItems":[
    {"name":"Food","_id":"id-food","store_price":8,"selling_price":1},
    {"name":"Lantern","_id":"id-lantern","store_price":20.9,"selling_price":10},
    {"name":"Iron_Pick_1","_id":"id-pick","store_price":20,"selling_price":25},
    {"name":"Coal","_id":"id-coal","selling_price":10},
    {"name":"Small_Backpack","_id":"id-small","store_price":100,"selling_price":50},
    {"name":"Medium_Backpack","_id":"id-medium","store_price":150,"selling_price":75},
    {"name":"Glinters","_id":"id-glinters","store_price":25,"selling_price":20},
    {"name":"Random NFT","_id":"id-nft","store_price":100},
    {"name":"Mystery","_id":"id-mystery","store_price":5,"selling_price":5},
    {"name":"Dynamite","_id":"id-dynamite"}
]}})";

// Keeps the order of the list, so comparing the result checks the row order as well as the
// content.
std::vector<std::string> serverNames(const eng::RefVector<ShopItemData>& items)
{
    std::vector<std::string> names;
    for (const ShopItemData* item : items)
        names.push_back(item->serverName);
    return names;
}

// Used to compare with the fixed catalogue, which GameUtils builds as new objects on each call, so
// comparing pointers would not work.
std::vector<ShopItem> itemTypes(const eng::RefVector<ShopItemData>& items)
{
    std::vector<ShopItem> types;
    for (const ShopItemData* item : items)
        types.push_back(item->itemType);
    return types;
}

// The helpers look up nodes at the moment of use and do not cache them, because a tap can remove
// the trade popup and scrolling can change which rows have a cell.
class KRShopTest : public shoptest::ShopFixture {
protected:
    void open()
    {
        // The delegate is set before the popup joins the scene, so it is in place for whatever the
        // shop does on entering. When settle() returns, a logged-in shop has sent its list request
        // and is still waiting for the answer.
        shop = keep(KRShop::showShopPopup());
        ASSERT_NE(shop, nullptr);
        shop->setShopDelegate(&town);
        scene->addChild(shop, Z_POPUP);
        settle();
    }
    // Opened, with the server's list in place.
    void openWithServerList()
    {
        // The list request is the first one, so a test that does not clear the log sees its first
        // trade as request two. Needs a logged-in player, since a logged-out shop sends nothing.
        open();
        ASSERT_EQ(requestCount(), 1u);
        answerLast(kGameData);
    }

    void showTab(int tag) { tap(shop, tag); }
    eng::Button* tab(int tag) const { return find<eng::Button>(shop, tag); }
    // Returns a marker text when the label is absent, so the comparison fails with a readable
    // value and no null pointer is followed.
    std::string bannerText() const
    {
        auto* label = find<eng::Label>(shop, KRShop::TAG_MESSAGE_LABEL);
        return label ? label->getString() : "<none>";
    }

    // Searches the list of the tab on show, so the tab has to be chosen first. With the server's
    // list, Glinters is row 5 when buying and row 6 when selling, because Coal is listed only for
    // selling.
    int rowOf(const std::string& serverName) const
    {
        for (std::size_t i = 0; i < shop->shopItems.size(); ++i)
            if (shop->shopItems.at(i)->serverName == serverName)
                return static_cast<int>(i);
        ADD_FAILURE() << serverName << " is not listed";
        // priceButtonCallback opens nothing for row -1, so a missing name ends as a reported
        // failure and not as an access outside the list.
        return -1;
    }
    // Presses the price button of the row that lists the server's item.
    void pressPrice(const std::string& serverName) { shop->priceButtonCallback(rowOf(serverName), nullptr); }
    // Null while no trade popup is open, which the tests use as the sign that a press was refused
    // or a trade has finished.
    eng::Node* tradePopup() const { return shop->getChildByTag(KRShop::TAG_TRADE_POPUP); }
    // Looks the popup up again before each tap. With times at 0 nothing is tapped, which the limit
    // cases use to confirm without counting up.
    void press(int tag, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            tap(tradePopup(), tag);
    }
    std::string countText() const
    {
        auto* label = find<eng::Label>(tradePopup(), KRShop::TAG_COUNT_LABEL);
        return label ? label->getString() : "<none>";
    }
    // Depends on what the table has on show, so a test scrolls to a row before asking for it. A
    // null cell stays null through the cast, and priceButton() passes it on for the caller to
    // assert.
    KRShopCell* cell(long row) const { return dynamic_cast<KRShopCell*>(shop->shopTable->cellAtIndex(row)); }
    eng::Button* priceButton(long row) const
    {
        KRShopCell* shown = cell(row);
        return shown ? find<eng::Button>(shown, KRShopCell::TAG_PRICE_BUTTON) : nullptr;
    }

    // Null until open() runs. The close test reads it after the popup has left its parent, so the
    // object has to outlive the scene's hold on it; that is why open() passes it through keep().
    KRShop* shop { nullptr };
};

TEST_F(KRShopTest, EnteringAsksOnceForTheItemListThatThenReplacesTheFixedCatalogue)
{
    open();
    ASSERT_EQ(requestCount(), 1u);
    EXPECT_EQ(request(0).getMethod(), eng::HttpMethod::Get);
    EXPECT_EQ(request(0).getUrl(), servertest::kServerUrl + "/v1/game-data?allItems=true");
    EXPECT_TRUE(isBusy(shop));
    // Until the reply arrives the fixed catalogue is on show, so the player is not left with an
    // empty table.
    EXPECT_EQ(itemTypes(shop->shopItems), itemTypes(GameUtils::createBuyingShopData()));

    answerLast(kGameData);
    EXPECT_FALSE(isBusy(shop));
    EXPECT_EQ(requestCount(), 1u);
    // Unknown names are skipped; an item without prices is kept but listed nowhere.
    EXPECT_EQ(serverNames(shop->serverItems),
              (std::vector<std::string> { "Food", "Lantern", "Iron_Pick_1", "Coal", "Small_Backpack",
                                          "Medium_Backpack", "Glinters", "Random NFT", "Dynamite" }));
    const ShopItemData* dynamite = shop->serverItems.back();
    // A price missing from the reply is stored as -1, and that is what keeps the item out of both
    // the buying and the selling list.
    EXPECT_EQ(dynamite->buyPrice, -1);
    EXPECT_EQ(dynamite->sellPrice, -1);
    EXPECT_EQ(dynamite->serverId, "id-dynamite");
    // The display name is kept apart from the server's name: serverName stays "Dynamite", while
    // name is the text shown to the player.
    EXPECT_EQ(dynamite->name, "DYNAMITE");
    EXPECT_EQ(shop->serverItems.at(1)->buyPrice, 20);
    EXPECT_EQ(serverNames(shop->buyItems),
              (std::vector<std::string> { "Food", "Lantern", "Iron_Pick_1", "Small_Backpack", "Medium_Backpack",
                                          "Glinters", "Random NFT" }));
    EXPECT_EQ(serverNames(shop->sellItems),
              (std::vector<std::string> { "Food", "Lantern", "Iron_Pick_1", "Coal", "Small_Backpack",
                                          "Medium_Backpack", "Glinters" }));
    // The shop opens in buying mode, so the rows on show are the seven buyable items of the nine
    // that were kept.
    EXPECT_EQ(serverNames(shop->shopItems), serverNames(shop->buyItems));
    EXPECT_EQ(shop->shopTable->getNumberOfCells(), 7);

    // A later list replaces this one instead of adding to it.
    picojson::value second;
    // Handed straight to the delegate method, with no request behind it. The method takes the
    // whole reply object and finds "data" in it itself.
    picojson::parse(second, R"({"data":{"allItems":[{"name":"Lantern","_id":"id-2","store_price":3}]}})");
    shop->serverResponseCompletedWithData(REQ_GET_GAME_DATA, second.get<picojson::object>());
    EXPECT_EQ(serverNames(shop->serverItems), (std::vector<std::string> { "Lantern" }));
    EXPECT_EQ(shop->shopTable->getNumberOfCells(), 1);
}

TEST_F(KRShopTest, AListWithoutKnownNamesOrWithoutDataKeepsTheFixedCatalogue)
{
    open();
    // Mystery is the only entry and is skipped as unknown, which leaves nothing to list. An empty
    // result does not replace the fixed catalogue.
    answerLast(R"({"statusCode":200,"data":{"allItems":[{"name":"Mystery","_id":"x","store_price":5}]}})");
    EXPECT_TRUE(shop->serverItems.empty());
    EXPECT_EQ(itemTypes(shop->shopItems), itemTypes(GameUtils::createBuyingShopData()));
    // An object without "data" has to be tolerated too, and leaves the rows as they were.
    picojson::object noData;
    shop->serverResponseCompletedWithData(REQ_GET_GAME_DATA, noData);
    EXPECT_EQ(itemTypes(shop->shopItems), itemTypes(GameUtils::createBuyingShopData()));
}

TEST_F(KRShopTest, LoggedOutTheShopShowsTheFixedListsAndSendsNothing)
{
    logOut();
    // Enough coins that the balance check lets the price press through; otherwise the popup would
    // not open and the confirm step below would prove nothing.
    S::setCoins(500);
    open();
    EXPECT_EQ(requestCount(), 0u);
    EXPECT_FALSE(isBusy(shop));
    EXPECT_EQ(itemTypes(shop->shopItems), itemTypes(GameUtils::createBuyingShopData()));
    // Checks the price as well as the type, since without a server list the built-in prices are
    // the ones shown.
    EXPECT_EQ(shop->shopItems.front()->buyPrice, GameUtils::createBuyingShopData().front()->buyPrice);
    showTab(KRShop::TAG_SELL_TAB);
    EXPECT_EQ(itemTypes(shop->shopItems), itemTypes(GameUtils::createSellingShopData()));

    showTab(KRShop::TAG_BUY_TAB);
    shop->priceButtonCallback(0, nullptr);
    press(KRShop::TAG_PLUS);
    // One item is counted, so the missing login is what holds the trade back: nothing is sent, no
    // message appears and the popup stays open.
    press(KRShop::TAG_CONFIRM);
    EXPECT_EQ(requestCount(), 0u);
    EXPECT_NE(tradePopup(), nullptr);
    EXPECT_EQ(messageOn(shop), "");
}

TEST_F(KRShopTest, TheTabsSwitchTheListTheImagesAndTheBanner)
{
    // Stored before opening because the total is taken when the shop is created. Five items in a
    // bag for 25 leave the 20 free places named in the banner.
    S::setLanternCountInBag(5);
    openWithServerList();
    EXPECT_EQ(imageOf(tab(KRShop::TAG_BUY_TAB)), "BUY_press.png");
    EXPECT_EQ(imageOf(tab(KRShop::TAG_SELL_TAB)), "Sell.png");
    EXPECT_EQ(bannerText(), "Space for 20 Items left in backPack. [5/25]");

    showTab(KRShop::TAG_SELL_TAB);
    EXPECT_FALSE(shop->isBuyMode);
    EXPECT_EQ(imageOf(tab(KRShop::TAG_BUY_TAB)), "BUY.png");
    EXPECT_EQ(imageOf(tab(KRShop::TAG_SELL_TAB)), "Sell_press.png");
    EXPECT_EQ(bannerText(), "You can only sell BackPack Items And rewards!");
    EXPECT_EQ(serverNames(shop->shopItems), serverNames(shop->sellItems));

    showTab(KRShop::TAG_BUY_TAB);
    EXPECT_TRUE(shop->isBuyMode);
    EXPECT_EQ(imageOf(tab(KRShop::TAG_BUY_TAB)), "BUY_press.png");
    EXPECT_EQ(imageOf(tab(KRShop::TAG_SELL_TAB)), "Sell.png");
    EXPECT_EQ(bannerText(), "Space for 20 Items left in backPack. [5/25]");
    EXPECT_EQ(serverNames(shop->shopItems), serverNames(shop->buyItems));
}

TEST_F(KRShopTest, RowsShowTheModesPriceAndSellOnlyWhatTheBagHolds)
{
    S::setLanternCountInBag(2);
    openWithServerList();
    // Row 6, the last of the buying list, hence the jump to the bottom before its cell is read.
    // Its price button has another image because it is paid in Glinter and not in coins.
    const int nft = rowOf("Random NFT");
    shop->shopTable->setContentOffset({ 0, 0 });
    // Bring the NFT's row into view.
    shop->shopTable->jumpToBottom();
    ASSERT_NE(priceButton(nft), nullptr);
    EXPECT_EQ(imageOf(priceButton(nft)), "GlinterPriceImg.png");
    EXPECT_EQ(find<eng::Label>(priceButton(nft), KRShopCell::TAG_TITLE)->getString(), "100");
    shop->shopTable->jumpToTop();
    ASSERT_NE(priceButton(0), nullptr);
    EXPECT_EQ(imageOf(priceButton(0)), "PriceBtn.png");
    EXPECT_TRUE(priceButton(0)->isEnabled());
    // The cell's tag equals its row index.
    EXPECT_EQ(cell(0)->getTag(), 0);

    showTab(KRShop::TAG_SELL_TAB);
    // Food: none in the bag. Lantern: two.
    ASSERT_NE(priceButton(1), nullptr);
    // The price still shows on a row that cannot be sold; only the button is disabled.
    EXPECT_FALSE(priceButton(0)->isEnabled());
    EXPECT_EQ(find<eng::Label>(priceButton(0), KRShopCell::TAG_TITLE)->getString(), "1");
    EXPECT_TRUE(priceButton(1)->isEnabled());
    EXPECT_EQ(find<eng::Label>(priceButton(1), KRShopCell::TAG_TITLE)->getString(), "10");
}

TEST_F(KRShopTest, ARowKeepsItsNameAndItsPriceEachInItsOwnBoxWithoutTheArt)
{
    // One to four digits, so the price text grows while the button has to keep it inside and the
    // item's name has to stay clear of the button.
    const int prices[] = { 8, 20, 200, 2000 };
    for (const int price : prices) {
        SCOPED_TRACE(price);
        eng::RefPtr<ShopItemData> item(GameUtils::getShopItemDetails(SHOP_ITEM_IRON_PICK_1));
        // Gives back the reference that came with the object, leaving the RefPtr as its holder.
        // The cell below is not released this way.
        item->release();
        item->buyPrice = price;
        eng::RefPtr<KRShopCell> row(KRShopCell::createCell());
        row->setUpUI(item.get(), { 770, 140 }, true);
        eng::Node* panel = row->getChildByTag(KRShopCell::TAG_PANEL);
        auto* button = find<eng::Button>(row.get(), KRShopCell::TAG_PRICE_BUTTON);
        eng::Node* name = panel->getChildByTag(KRShopCell::TAG_TITLE);
        eng::Node* title = button->getChildByTag(KRShopCell::TAG_TITLE);
        ASSERT_NE(name, nullptr);
        ASSERT_NE(title, nullptr);
        const eng::Rect nameBox = name->getBoundingBox();
        const eng::Rect buttonBox = button->getBoundingBox();
        const eng::Rect titleBox = title->getBoundingBox();
        const eng::Size buttonSize = button->getContentSize();
        EXPECT_LE(nameBox.getMaxX(), buttonBox.getMinX());
        // The title is a child of the button, so its box is measured in the button's own space and
        // has to lie between 0 and the button's content size.
        EXPECT_GE(titleBox.getMinX(), 0);
        EXPECT_LE(titleBox.getMaxX(), buttonSize.width);
        EXPECT_GE(titleBox.getMinY(), 0);
        EXPECT_LE(titleBox.getMaxY(), buttonSize.height);
    }
}

TEST_F(KRShopTest, ThePriceButtonOpensTheQuantityPopupWhoseCountStaysWithinTheFreeSpace)
{
    S::setCoins(50);
    // 23 of 25 places are taken, so two lanterns fit and the third press of + has to be refused.
    S::setLanternCountInBag(23);
    openWithServerList();
    // Through the row itself.
    tap(priceButton(rowOf("Lantern")));
    ASSERT_NE(tradePopup(), nullptr);
    EXPECT_EQ(shop->selectedItem->serverName, "Lantern");
    EXPECT_TRUE(showsText(tradePopup(), "LANTERN"));
    EXPECT_TRUE(showsText(tradePopup(), "20"));
    EXPECT_TRUE(showsText(tradePopup(), "BUY"));
    EXPECT_EQ(countText(), "0");

    // Confirming nothing sends nothing, and - never goes below one.
    press(KRShop::TAG_CONFIRM);
    // At 0 the minus button does nothing, and further down it stops at 1, so once something has
    // been counted the player cannot go back to 0.
    press(KRShop::TAG_MINUS);
    EXPECT_EQ(countText(), "0");
    press(KRShop::TAG_PLUS);
    EXPECT_EQ(countText(), "1");
    press(KRShop::TAG_MINUS);
    EXPECT_EQ(countText(), "1");
    press(KRShop::TAG_PLUS);
    EXPECT_EQ(countText(), "2");
    EXPECT_EQ(messageOn(shop), "");
    // 23 + 3 would be 26, over the capacity of 25. The refused press shows the message and leaves
    // the count at 2.
    press(KRShop::TAG_PLUS);
    EXPECT_EQ(countText(), "2");
    EXPECT_EQ(messageOn(shop), "Sorry, You Can't add more, your backpack is full.");
    // The one request is the item list, which proves that confirming a count of 0 sent nothing.
    EXPECT_EQ(requestCount(), 1u);

    dismissMessage(shop);
    EXPECT_EQ(messageOn(shop), "");
    tap(tradePopup(), KRShop::TAG_POPUP_CLOSE);
    EXPECT_EQ(tradePopup(), nullptr);
    // Closing the popup also lets go of the selected item, so no stale choice is left for a later
    // trade.
    EXPECT_FALSE(shop->selectedItem);
}

TEST_F(KRShopTest, WithoutCoinsEveryRowButTheNftIsRefused)
{
    S::setCoins(0);
    // Covers the NFT's price of 100 while coins are at 0, so the two balances are shown to be
    // checked separately.
    S::setGlinter(150);
    openWithServerList();
    for (const char* name : { "Food", "Lantern", "Iron_Pick_1", "Small_Backpack", "Medium_Backpack", "Glinters" }) {
        pressPrice(name);
        EXPECT_EQ(messageOn(shop), "Sorry, you do not have enough coins to purchase.") << name;
        EXPECT_EQ(tradePopup(), nullptr) << name;
        dismissMessage(shop);
    }
    pressPrice("Random NFT");
    EXPECT_EQ(messageOn(shop), "");
    ASSERT_NE(tradePopup(), nullptr);
    // The NFT popup has a buy button of its own; there is no counting up before the purchase.
    EXPECT_NE(find(tradePopup(), KRShop::TAG_NFT_BUY), nullptr);
    tap(tradePopup(), KRShop::TAG_POPUP_CLOSE);

    // Half a Glinter short of 100. A balance rounded before the comparison would let this through.
    S::setGlinter(99.5f);
    pressPrice("Random NFT");
    EXPECT_EQ(messageOn(shop), "Sorry, you do not have enough Glinter to purchase.");
    EXPECT_EQ(tradePopup(), nullptr);

    // Selling tests no balance.
    dismissMessage(shop);
    S::setLanternCountInBag(1);
    showTab(KRShop::TAG_SELL_TAB);
    pressPrice("Lantern");
    EXPECT_NE(tradePopup(), nullptr);
    EXPECT_TRUE(showsText(tradePopup(), "SELL"));
    EXPECT_TRUE(showsText(tradePopup(), "10"));
}

// One row of the limit table: the state to store, the presses to make and the message expected at
// the end.
struct LimitCase {
    const char* what;
    bool buy;
    const char* item;
    // Runs after the tab is chosen and the coins are refilled, but before the price is pressed, so
    // it can override the refilled coins.
    std::function<void()> stored;
    int pluses;
    bool confirm;
    // "" when the trade goes out.
    const char* message;
};

TEST_F(KRShopTest, TheTradeLimitsRefuseWithTheirMessages)
{
    // Sets only the stored total and not the item counts behind it, because the free space is
    // worked out from that total.
    const auto bagOf = [](int items) { return [items] { S::setInBagItemCount(items); }; };
    // The inner lambda runs later, from the loop, so it captures the arguments by value; a
    // reference would point to parameters that no longer exist.
    const auto backpacks = [](int small, int medium, const char* inUse) {
        return [=] {
            S::setSmallBackpackCount(small);
            S::setMediumBackpackCount(medium);
            S::setBagPackType(inUse);
        };
    };
    // Counting limits answer the press of + that goes too far: with 3 lanterns the fourth press is
    // refused, and 2.75 Glinters count as 2, so the third is. Backpack ownership is tested at
    // Confirm: three small ones can be counted without a message, while two medium ones are
    // refused on confirming. A small backpack confirmed at 0 also gets the ownership message,
    // whereas a lantern at 0 is passed over silently.
    const LimitCase cases[] = {
        { "no coins", true, "Lantern", [] { S::setCoins(0); }, 0, false,
          "Sorry, you do not have enough coins to purchase." },
        { "too few tokens for the NFT", true, "Random NFT", [] { S::setGlinter(99.9f); }, 0, false,
          "Sorry, you do not have enough Glinter to purchase." },
        { "a full bag", true, "Lantern", bagOf(25), 1, false, "Sorry, You Can't add more, your backpack is full." },
        { "backpacks count past a full bag", true, "Small_Backpack", bagOf(25), 3, false, "" },
        { "tokens count past a full bag", true, "Glinters", bagOf(25), 3, true, "" },
        { "selling more than the bag holds", false, "Lantern", [] { S::setLanternCountInBag(3); }, 4, false,
          "You only have 3 in your backpack to sell." },
        { "selling more tokens than held", false, "Glinters", [] { S::setGlinter(2.75f); }, 3, false,
          "You have only 2 \"Glinters\" to sell." },
        { "selling more backpacks than owned", false, "Medium_Backpack", backpacks(1, 1, "0"), 2, false,
          "You have only 1 \"MEDIUM BACKPACK\" to sell." },
        { "a second medium backpack", true, "Medium_Backpack", backpacks(1, 1, "0"), 1, true,
          "Sorry, You Can only Own one Backpack of \"Medium\" Type." },
        { "two medium backpacks at once", true, "Medium_Backpack", backpacks(1, 0, "0"), 2, true,
          "Sorry, You Can only Own one Backpack of \"Medium\" Type." },
        { "no small backpack at all", true, "Small_Backpack", backpacks(0, 1, "0"), 0, true,
          "Sorry, You Can only Own one Backpack of \"Small\" Type." },
        { "a first small backpack", true, "Small_Backpack", backpacks(0, 1, "0"), 1, true, "" },
        { "the bag in use", false, "Small_Backpack", backpacks(1, 1, "Small_Backpack"), 1, true,
          "Sorry, You Can't Sell, Currently Used bag." },
        { "the last bag", false, "Small_Backpack", backpacks(1, 0, "0"), 1, true,
          "Sorry, You Can't Sell, please Keep one BackPack to Enter mine." },
        { "the bag not in use", false, "Medium_Backpack", backpacks(1, 1, "Small_Backpack"), 1, true, "" },
    };
    openWithServerList();
    for (const LimitCase& limit : cases) {
        SCOPED_TRACE(limit.what);
        // Empties the request log, so the count checked below covers this case alone and not the
        // list or earlier trades.
        http->clear();
        showTab(limit.buy ? KRShop::TAG_BUY_TAB : KRShop::TAG_SELL_TAB);
        S::setCoins(1000);
        limit.stored();
        pressPrice(limit.item);
        // A price press refused for lack of balance opens no popup, and then there is nothing to
        // count or confirm.
        if (tradePopup()) {
            press(KRShop::TAG_PLUS, limit.pluses);
            if (limit.confirm)
                press(KRShop::TAG_CONFIRM);
        }
        EXPECT_EQ(messageOn(shop), limit.message);
        // A request is due only when the case confirms and expects no message; the first character
        // of the text tells whether one is expected.
        EXPECT_EQ(requestCount(), limit.confirm && !*limit.message ? 1u : 0u);
        // Leaves the shop ready for the next case: a message is dismissed, and a trade that went
        // out is answered so that the shop does not stay busy.
        if (*limit.message)
            dismissMessage(shop);
        else if (limit.confirm)
            answerLast(R"({"statusCode":200})");
        // A successful trade has already closed its popup; refused or unconfirmed ones still have
        // it open.
        if (tradePopup())
            tap(tradePopup(), KRShop::TAG_POPUP_CLOSE);
    }
}

TEST_F(KRShopTest, TheTradeBodyCarriesTheEscapedIdTheCountAndTheOperation)
{
    S::setCoins(100);
    S::setLanternCountInBag(4);
    open();
    // The id holds quotes and a backslash, which are unescaped when the list is read and have to
    // be escaped again in the trade body. Left raw, the quotes would end the JSON string early.
    answerLast(R"({"statusCode":200,"data":{"allItems":[
        {"name":"Lantern","_id":"id-\"lan\\tern\"","store_price":20,"selling_price":10}]}})");
    pressPrice("Lantern");
    press(KRShop::TAG_PLUS, 2);
    press(KRShop::TAG_CONFIRM);
    ASSERT_EQ(requestCount(), 2u);
    EXPECT_EQ(lastRequest().getMethod(), eng::HttpMethod::Post);
    EXPECT_EQ(lastRequest().getUrl(), servertest::kServerUrl + "/v1/shop");
    // Compared as text, so the key order, the spaces and the quotes around the quantity are all
    // part of what is checked. operationType is "1" for buying and "2" for selling.
    EXPECT_EQ(lastRequest().getBody(),
              R"({"itemId":"id-\"lan\\tern\"","quantity":"2", "operationType":"1" })");
    EXPECT_TRUE(isBusy(shop));
    // Carries no item, so the four lanterns stay as stored and three of them can be sold next.
    answerLast(R"({"statusCode":200})");

    showTab(KRShop::TAG_SELL_TAB);
    pressPrice("Lantern");
    press(KRShop::TAG_PLUS, 3);
    press(KRShop::TAG_CONFIRM);
    EXPECT_EQ(lastRequest().getBody(), R"({"itemId":"id-\"lan\\tern\"","quantity":"3", "operationType":"2" })");
}

// One trade and its reply. itemReply becomes the "item" object of the answer, stored reads back
// the count it should change, and bagItems is the bag total expected afterwards.
struct ReplyCase {
    const char* what;
    bool buy;
    const char* item;
    std::function<void()> before;
    const char* itemReply;
    std::function<int()> stored;
    int storedCount;
    int bagItems;
};

TEST_F(KRShopTest, TheTradeReplyStoresTheNewCountAndCountsTheBagAfresh)
{
    // The reply's count is the new total, not a difference: 5 lanterns and a reply of 8 give 8,
    // not 13. Axes show that stored count and bag items differ, since 45 hits make 2 items. Where
    // several ids are sent, a later known one wins, but a later unknown one does not undo it:
    // id-food, then id-lantern, then "unknown" sets the lanterns to 6.
    const ReplyCase cases[] = {
        { "buying 3 lanterns with 5 in the bag", true, "Lantern", [] { S::setLanternCountInBag(5); },
          R"({"itemId":"id-lantern","count":8})", &S::getLanternCountInBag, 8, 8 },
        { "selling 3 of 5 lanterns", false, "Lantern", [] { S::setLanternCountInBag(5); },
          R"({"itemId":"id-lantern","count":2})", &S::getLanternCountInBag, 2, 2 },
        { "picks are stored in hits and counted whole", true, "Iron_Pick_1", [] { S::setAxeCountInBag(15); },
          R"({"itemId":"id-pick","count":45})", &S::getAxeCountInBag, 45, 2 },
        { "selling coal leaves the bag as it is", false, "Coal",
          [] { S::setCoalCount(7); S::setBreadCountInBag(4); }, R"({"itemId":"id-coal","count":2})",
          &S::getCoalCount, 2, 4 },
        { "a backpack is not a bag item", true, "Small_Backpack", [] { S::setSmallBackpackCount(0); },
          R"({"propId":"id-small","count":1})", &S::getSmallBackpackCount, 1, 0 },
        { "an NFT is not a bag item either", true, "Random NFT", [] { S::setBreadCountInBag(3); },
          R"({"rewardId":"id-nft","count":1})", &S::getBreadCountInBag, 3, 3 },
        { "the last id that matches decides", true, "Lantern", [] { S::setLanternCountInBag(1); },
          R"({"itemId":"id-food","rewardId":"id-lantern","propId":"unknown","count":6})", &S::getLanternCountInBag,
          6, 6 },
        { "an unknown id changes no count", true, "Lantern", [] { S::setLanternCountInBag(1); },
          R"({"itemId":"unknown","count":6})", &S::getLanternCountInBag, 1, 1 },
        { "a negative count is ignored", false, "Lantern", [] { S::setLanternCountInBag(5); },
          R"({"itemId":"id-lantern","count":-3})", &S::getLanternCountInBag, 5, 5 },
    };
    openWithServerList();
    for (const ReplyCase& reply : cases) {
        SCOPED_TRACE(reply.what);
        S::setCoins(1000);
        S::setGlinter(500);
        // Clears the three bag counts that the cases fill, so what one case leaves behind does not
        // enter the total of the next.
        for (void (*empty)(int) : { &S::setLanternCountInBag, &S::setAxeCountInBag, &S::setBreadCountInBag })
            empty(0);
        showTab(reply.buy ? KRShop::TAG_BUY_TAB : KRShop::TAG_SELL_TAB);
        reply.before();
        // The shop is open already and took its total on creation, so the total is brought in line
        // with the counts just stored before the free space is checked.
        S::setInBagItemCount(BagContents::countItems());
        pressPrice(reply.item);
        ASSERT_NE(tradePopup(), nullptr);
        if (std::string(reply.item) != "Random NFT") {
            // One press is enough whatever the case describes: the stored count comes from the
            // reply and not from the quantity asked for.
            press(KRShop::TAG_PLUS);
            press(KRShop::TAG_CONFIRM);
        } else {
            press(KRShop::TAG_NFT_BUY);
        }
        answerLast(std::string(R"({"statusCode":200,"item":)") + reply.itemReply + "}");
        EXPECT_EQ(reply.stored(), reply.storedCount);
        EXPECT_EQ(S::getInBagItemCount(), reply.bagItems);
        EXPECT_EQ(tradePopup(), nullptr);
    }
    showTab(KRShop::TAG_BUY_TAB);
    S::setLanternCountInBag(5);
    pressPrice("Lantern");
    press(KRShop::TAG_PLUS);
    press(KRShop::TAG_CONFIRM);
    answerLast(R"({"statusCode":200,"item":{"itemId":"id-lantern","count":8}})");
    // The banner follows the reply without a tab switch: 25 - 8 leaves 17.
    EXPECT_EQ(bannerText(), "Space for 17 Items left in backPack. [8/25]");
}

TEST_F(KRShopTest, TheBalancesEachPlayTheSaleAndTheTownIsToldEvenWithoutThem)
{
    S::setCoins(1000);
    openWithServerList();
    pressPrice("Lantern");
    press(KRShop::TAG_PLUS);
    press(KRShop::TAG_CONFIRM);
    // Taken after the presses and before the answer, so only sounds caused by the reply are
    // counted: one for the coins and one for the glinters.
    const int before = plays(SOUND_CURRENCY_TRANSACTION);
    answerLast(R"({"statusCode":200,"coins":980.9,"glinters":3.25})");
    EXPECT_EQ(plays(SOUND_CURRENCY_TRANSACTION), before + 2);
    // Coins are cut to whole numbers, 980.9 to 980, while glinters keep their fraction.
    EXPECT_FLOAT_EQ(S::getCoins(), 980);
    EXPECT_FLOAT_EQ(S::getGlinter(), 3.25f);
    EXPECT_EQ(town.shopResults, (std::vector<int> { POPUP_RESULT_UPDATED }));
    EXPECT_EQ(tradePopup(), nullptr);
    EXPECT_FALSE(shop->selectedItem);

    pressPrice("Lantern");
    press(KRShop::TAG_PLUS);
    press(KRShop::TAG_CONFIRM);
    answerLast(R"({"statusCode":200,"coins":1e300,"glinters":1e300})");
    // A coin balance beyond the int range is capped at INT_MAX, where the glinters of the same
    // reply are dropped.
    EXPECT_FLOAT_EQ(S::getCoins(), static_cast<float>(INT_MAX));
    // Beyond a float the glinters would be infinite: the balance stays.
    EXPECT_FLOAT_EQ(S::getGlinter(), 3.25f);

    pressPrice("Lantern");
    press(KRShop::TAG_PLUS);
    press(KRShop::TAG_CONFIRM);
    const int second = plays(SOUND_CURRENCY_TRANSACTION);
    answerLast(R"({"statusCode":200})");
    EXPECT_EQ(plays(SOUND_CURRENCY_TRANSACTION), second);
    // One result for each of the three trades, including this one, whose reply held no balances
    // and so played no sound.
    EXPECT_EQ(town.shopResults.size(), 3u);
    EXPECT_EQ(tradePopup(), nullptr);
}

TEST_F(KRShopTest, AFailedTradeKeepsThePopupItsCountAndTheStoredState)
{
    S::setCoins(100);
    S::setLanternCountInBag(2);
    openWithServerList();
    pressPrice("Lantern");
    press(KRShop::TAG_PLUS, 2);
    press(KRShop::TAG_CONFIRM);
    refuseLast("Not enough coins");
    EXPECT_FALSE(isBusy(shop));
    EXPECT_EQ(messageOn(shop), "Not enough coins");
    ASSERT_NE(tradePopup(), nullptr);
    // The count and the selected item survive the refusal, so the retry below sends a quantity of
    // 2 without any further press of +.
    EXPECT_EQ(countText(), "2");
    EXPECT_EQ(shop->selectedItem->serverName, "Lantern");
    EXPECT_FLOAT_EQ(S::getCoins(), 100);
    EXPECT_EQ(S::getLanternCountInBag(), 2);
    EXPECT_TRUE(town.shopResults.empty());

    // The player can try again.
    dismissMessage(shop);
    press(KRShop::TAG_CONFIRM);
    EXPECT_EQ(lastRequest().getBody(), R"({"itemId":"id-lantern","quantity":"2", "operationType":"1" })");
}

TEST_F(KRShopTest, AfterATradeTheTableReturnsToWhereThePriceWasPressed)
{
    S::setCoins(100);
    openWithServerList();
    const eng::Vec2 start = shop->shopTable->getContentOffset();
    shop->shopTable->jumpToBottom();
    const eng::Vec2 pressedAt = shop->shopTable->getContentOffset();
    // Guards the test itself: if all rows fitted the view, both offsets would be equal and the
    // checks below would pass without any scrolling.
    ASSERT_NE(pressedAt, start);
    pressPrice("Glinters");
    // The offset is saved when the price is pressed, because the list is shown anew after the
    // trade and would otherwise lose its place.
    EXPECT_EQ(shop->savedOffset, pressedAt);
    press(KRShop::TAG_PLUS);
    press(KRShop::TAG_CONFIRM);
    answerLast(R"({"statusCode":200})");
    EXPECT_EQ(shop->shopTable->getContentOffset(), pressedAt);

    // A tab switch shows the start of the list.
    showTab(KRShop::TAG_SELL_TAB);
    // The start offset was read from the buying list. The selling list has seven rows too, so the
    // same offset is the top of both.
    EXPECT_EQ(shop->shopTable->getContentOffset(), start);
}

TEST_F(KRShopTest, CloseRemovesTheShopWithoutTellingTheTownAndLetsGoOfTheServer)
{
    openWithServerList();
    // Rows outside the list, on either side, are ignored and open no popup.
    shop->priceButtonCallback(99, nullptr);
    shop->priceButtonCallback(-1, nullptr);
    EXPECT_EQ(tradePopup(), nullptr);
    // Makes the shop the server's delegate for certain, so the null found after closing has to
    // come from the close. A delegate left behind would point to a popup that is gone from the
    // scene.
    KRServerListener::getInstance()->setKRServerDelegate(shop);
    tap(shop, KRShop::TAG_CLOSE_BUTTON);
    EXPECT_EQ(shop->getParent(), nullptr);
    EXPECT_TRUE(town.shopResults.empty());
    EXPECT_EQ(KRServerListener::getInstance()->getKRServerDelegate(), nullptr);
}

TEST_F(KRShopTest, CreationCountsTheBagItems)
{
    S::setLadderCountInBag(2);
    S::setLanternCountInBag(3);
    S::setDynamiteCountInBag(1);
    S::setWaterContainerCountInBag(4);
    S::setBreadCountInBag(5);
    // Counts as 2 items, like the 45 hits of the reply test. The coal below is not part of the
    // total at all.
    S::setAxeCountInBag(31);
    S::setCoalCount(9);
    // A stale total that creation has to overwrite and not add to.
    S::setInBagItemCount(-4);
    open();
    EXPECT_EQ(S::getInBagItemCount(), 2 + 3 + 1 + 4 + 5 + 2);
}

} // namespace

// What an old store holds is read as it stands, the lowest int too: the bag's
// total and its free space are then saturated, never overflowed.
TEST_F(KRShopTest, StoredCountsAtTheEdgesOfTheIntRangeCountAndShowWithoutOverflow)
{
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        int dynamite;
        int ladders;
        int capacity;
        int total;
        const char* banner;
    };
    // In the first row the total is -2147483643, so the free space of 25 minus that would be
    // 2147483668 and is held at the largest int. In the last row 2147483647 + 5 stays at the
    // largest int, and the lowest int minus that stays at the lowest.
    const Case cases[] = {
        { kMin, 5, 25, kMin + 5, "Space for 2147483647 Items left in backPack. [-2147483643/25]" },
        { kMin, 0, kMax, kMin, "Space for 2147483647 Items left in backPack. [-2147483648/2147483647]" },
        { kMax, 5, kMin, kMax, "Space for -2147483648 Items left in backPack. [2147483647/-2147483648]" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.banner);
        S::setDynamiteCountInBag(c.dynamite);
        S::setLadderCountInBag(c.ladders);
        S::setBagMaxCapacity(c.capacity);
        // Opened anew for each case because the bag is counted on creation. Plain open() is used
        // since the requests add up over the loop, and openWithServerList() expects exactly one.
        open();
        EXPECT_EQ(S::getInBagItemCount(), c.total);
        EXPECT_EQ(bannerText(), c.banner);
        shop->removeFromParent();
    }
}
