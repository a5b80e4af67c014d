/*
 * Opens the shop and the backpack over a bare town in the headless program and saves a picture of
 * each state, with a few checks on the way. `startTown` builds the scene and must come first,
 * since the tests hang the popups on `town`. The tests then set the game state, add the popup, run
 * some frames so that the change is drawn, and save the shot.
 */
#include "ShotFixture.h"

#include "game/shop/KRBackPack.h"
#include "game/shop/KRBackPackDelegate.h"
#include "game/shop/KRShop.h"
#include "game/shop/KRShopDelegate.h"

#include "game/core/BaseLayer.h"
#include "game/core/BaseScene.h"
#include "game/core/KRGameState.h"
#include "game/core/KRPopUp.h"
#include "game/core/ResourceSetup.h"

#include "engine/scene/Director.h"

#include <cstdlib>
#include <filesystem>

namespace {

// The town as the shop and the backpack see it: a screen that opens them at the popups' depth.
class StandInTown : public BaseLayer, public KRShopDelegate, public KRBackPackDelegate {
public:
    static StandInTown* create()
    {
        auto* town = new StandInTown();
        return eng::autoreleaseIfInitialized(town, town->init());
    }
    // Both callbacks do nothing: the class only has to be accepted as the delegate of either
    // screen.
    void shopBuyButtonCallback(int) override { }
    void backPackButtonCallback(int) override { }

protected:
    StandInTown() = default;
};

// The shop and the backpack over a stand-in town through the desktop program with no game art,
// as the player sees it when the art is missing. Set KORVEL_KEEP_SCREENSHOTS to
// a folder to keep the pictures and look at them.
class ShopScreensShotTest : public apptest::ShotFixture {
protected:
    // `town` is filled in by the launch function, so it is null until `start` has run it. The
    // scene holds the node; the fixture keeps just a plain pointer.
    void startTown()
    {
        start(launching([this] {
            ResourceSetup::apply(*eng::Director::getInstance().getOpenGLView());
            BaseScene* scene = BaseScene::create();
            town = StandInTown::create();
            scene->addChild(town);
            town->setBackgroundSprite("town_bg.png");
            eng::Director::getInstance().runWithScene(scene);
            return true;
        }));
        runSeconds(0.1);
    }


    StandInTown* town { nullptr };
};

TEST_F(ShopScreensShotTest, TheShopItsTabsAndItsQuantityPopupOverTheTown)
{
    startTown();
    KRGameState::setLanternCountInBag(3);
    KRGameState::setCoins(120);
    KRShop* shop = KRShop::showShopPopup();
    ASSERT_NE(shop, nullptr);
    shop->setShopDelegate(town);
    town->addChild(shop, Z_POPUP);
    runSeconds(1.0);
    saveShot("shop-buy.png");

    // The button's handler is called directly with the node found tag by tag, as if a touch on it
    // had ended, so no screen position is needed.
    shop->buttonCallback(shop->getChildByTag(KRShop::TAG_SHOP_PANEL)->getChildByTag(KRShop::TAG_TAB_STRIP)
                             ->getChildByTag(KRShop::TAG_SELL_TAB),
                         eng::Widget::TouchEventType::ENDED);
    runSeconds(0.1);
    saveShot("shop-sell.png");
    EXPECT_FALSE(shop->isBuyMode);

    shop->priceButtonCallback(1, nullptr);
    runSeconds(0.1);
    // Stops the test here if no popup opened, as the steps below reach through it for its close
    // button.
    ASSERT_NE(shop->getChildByTag(KRShop::TAG_TRADE_POPUP), nullptr);
    saveShot("shop-quantity.png");

    shop->buttonCallback(shop->getChildByTag(KRShop::TAG_TRADE_POPUP)
                             ->getChildByTag(KRShop::TAG_POPUP_PANEL)->getChildByTag(KRShop::TAG_POPUP_CLOSE),
                         eng::Widget::TouchEventType::ENDED);
    shop->buttonCallback(shop->getChildByTag(KRShop::TAG_SHOP_PANEL)->getChildByTag(KRShop::TAG_TAB_STRIP)
                             ->getChildByTag(KRShop::TAG_BUY_TAB),
                         eng::Widget::TouchEventType::ENDED);
    KRGameState::setGlinter(500);
    // The index of the last item, taken from the list's size so that it stays right when items are
    // added. The switch back to the buy tab has to come before it.
    shop->priceButtonCallback(static_cast<int>(shop->shopItems.size()) - 1, nullptr);
    runSeconds(0.1);
    saveShot("shop-nft.png");
}

TEST_F(ShopScreensShotTest, TheBackpackWithTheBagAndTheCaravanOverTheTown)
{
    startTown();
    // The counts are set before the backpack is made, so that it can show them from the start.
    KRGameState::setLanternCountInBag(3);
    KRGameState::setAxeCountInBag(45);
    KRGameState::setBreadCount(4);
    KRBackPack* backpack = KRBackPack::showShopPopup();
    ASSERT_NE(backpack, nullptr);
    backpack->backPackDelegate(town);
    town->addChild(backpack, Z_POPUP);
    runSeconds(1.0);
    // The expected number goes with the three counts set above; check it again when changing them.
    EXPECT_EQ(backpack->getBagTable()->getNumberOfCells(), 6);
    saveShot("backpack.png");
}

} // namespace
