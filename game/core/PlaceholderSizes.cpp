#include "game/core/PlaceholderSizes.h"

#include "engine/assets/ImageSizeRegistry.h"

#include <span>

namespace {

// Images that are drawn over the whole window.
constexpr const char* kWindowSized[] {
    "PlainBg.jpg",
    "sky_up.png",
    // The town's title and cut-scene pictures, and the cut-scenes' dark wipe.
    "home.jpg",
    "Dinning_Scene_Vector.png",
    "StartSceneBG.png",
    "blackClipper.png",
};

struct FixedSize {
    const char* image;
    eng::Size size;
};

// The shared overlays.
constexpr FixedSize kCoreSizes[] {
    { "popup.png", { 800, 640 } },
    { "Button_Greenbg.png", { 300, 110 } },
    { "Button_Orangebg.png", { 300, 110 } },
    // Tall enough for the three lines of "Unable to reach the server. Please try again." at the toast's text size.
    { "error.png", { 900, 240 } },
    { "error_icon.png", { 80, 80 } },
    { "loader.png", { 96, 96 } },
};

// The account popup's forms and the terms popup. Forms lay out by fractions of
// the panel, so fields and buttons must fit between the rows: the sign-up panel
// holds five rows of label and field.
constexpr FixedSize kServerSizes[] {
    { "popup_signUp2.png", { 800, 1000 } },
    { "Login.png", { 360, 90 } },
    { "Signup_Title.png", { 360, 90 } },
    { "recover_password.png", { 500, 90 } },
    { "reset_password.png", { 500, 90 } },
    { "Verify.png", { 360, 90 } },
    { "Text_fld.png", { 500, 60 } },
    { "Text_fld_small.png", { 220, 60 } },
    { "Login_btn.png", { 240, 80 } },
    { "Signup_btn.png", { 240, 80 } },
    { "SignUp_action_button.png", { 280, 80 } },
    { "Close.png", { 60, 60 } },
    { "Recovery_btn_bg.png", { 500, 100 } },
    { "Email recovery link.png", { 340, 60 } },
    { "reset_password_button.png", { 340, 60 } },
    { "Continue.png", { 300, 80 } },
    { "T&CPopup.png", { 1000, 800 } },
    { "T&CMiner.png", { 180, 300 } },
    { "T&CText_area.png", { 900, 420 } },
    { "T&CText_Underline.png", { 400, 6 } },
    { "T&CConfirm_Button.png", { 300, 90 } },
};

// The HUD and its popups. The tools row is laid out from the panel's height, so
// these keep the row left of the bars on the 1136 x 640 design.
constexpr FixedSize kHudSizes[] {
    { "StartSceneBG.png", { 1136, 640 } },
    { "pause.png", { 70, 70 } },
    { "health_bar_bg.png", { 180, 40 } },
    { "health_bar.png", { 140, 22 } },
    { "water_bar_bg.png", { 180, 40 } },
    { "water_bar.png", { 140, 22 } },
    { "tools_bg.png", { 200, 75 } },
    { "Backpack.png", { 75, 75 } },
    { "cart.png", { 75, 75 } },
    { "TreasureMap.png", { 75, 75 } },
    { "highlight_when_allmapPecesfound.png", { 40, 40 } },
    { "CoinBox.png", { 240, 80 } },
    { "GlinterIconBg.png", { 240, 80 } },
    // Shown 0.3 of the token box wide: this shape keeps it a button to press.
    { "Withdraw_enable.png", { 120, 90 } },
    { "Withdraw_disable.png", { 120, 90 } },
    { "streakIcon.png", { 90, 100 } },
    { "pickaxe2.png", { 80, 80 } },
    { "tnt2.png", { 80, 80 } },
    { "ladder2.png", { 80, 80 } },
    { "Lantern2.png", { 80, 80 } },
    { "Pully2.png", { 80, 80 } },
    { "Food2.png", { 80, 80 } },
    { "Water_Container2.png", { 80, 80 } },
    { "toolCountBg.png", { 40, 40 } },
    { "exit_mine.png", { 90, 90 } },
    // The town's corner row and the info pop-out rising from it in steps of the
    // info button's height: no taller than this, the top row clears the water bar.
    { "info.png", { 60, 60 } },
    { "inviteIcon.png", { 64, 64 } },
    { "Twitter_Button.png", { 64, 64 } },
    { "discord_Button.png", { 64, 64 } },
    { "Info_Base.png", { 240, 480 } },
    { "Bitcoin_Button.png", { 220, 56 } },
    { "Buy_Earn.png", { 220, 56 } },
    { "Crypto_Mining.png", { 220, 56 } },
    { "glinters_info.png", { 220, 56 } },
    { "NFTInfoImg.png", { 220, 56 } },
    { "Credits_Button.png", { 220, 56 } },
    { "LearnMore.png", { 220, 56 } },
    // The withdrawal and the token flash.
    { "HeadingWithdrawRequest.png", { 600, 90 } },
    { "Text_fld.png", { 500, 60 } },
    { "Continue.png", { 300, 80 } },
    { "Cross_Button.png", { 70, 70 } },
    { "gxFlash00001.png", { 889, 500 } },
    // The tool panel.
    { "Popup_Tool.png", { 900, 700 } },
    { "Done_Button.png", { 220, 80 } },
    { "Open_Bag.png", { 200, 100 } },
    { "Dark_Box.png", { 720, 170 } },
    { "Bluebox.png", { 130, 130 } },
    // The pause screen: a tall panel holding the statistics, the music row, the
    // support row and the bottom buttons.
    { "popup_setting.png", { 700, 900 } },
    { "PauseTitle.png", { 460, 110 } },
    { "SectionBgPause.png", { 630, 220 } },
    { "subSectionBgPause.png", { 290, 70 } },
    { "Rock_Hit.png", { 80, 80 } },
    { "Dirt_Hit.png", { 80, 80 } },
    { "Resource_Hit.png", { 80, 80 } },
    { "Empty_Space.png", { 350, 40 } },
    { "Filling.png", { 350, 40 } },
    { "FillingDisable.png", { 350, 40 } },
    { "Slide_Bolt.png", { 50, 50 } },
    { "Customer_Care.png", { 140, 140 } },
    { "DummyText_Field.png", { 1650, 120 } },
    { "Leaderboard.png", { 130, 130 } },
    { "Settings_Icon.png", { 130, 130 } },
    { "Play_Button.png", { 280, 110 } },
    { "Copied_Link_Bg.png", { 1300, 140 } },
    // The collected-items popup (on the tool panel's art, with its cross).
    { "Collection_count_BG.png", { 300, 90 } },
    { "GoldenOre.png", { 80, 80 } },
    { "SilverOreLarge.png", { 80, 80 } },
    { "Coal.png", { 80, 80 } },
    { "CollectionCart.png", { 260, 240 } },
    // The mining streak.
    { "streakPopUp.png", { 1000, 560 } },
    { "streakHeading.png", { 500, 123 } },
    { "streakFull.png", { 160, 160 } },
    { "Box.png", { 120, 120 } },
    { "Box2.png", { 120, 120 } },
    { "Right.png", { 60, 54 } },
    { "player.png", { 80, 100 } },
    // The treasure-map hunt: the five pieces and their outlines fit together.
    { "popupTreasureMap.png", { 1000, 800 } },
    { "HeadingTreasureMap.png", { 450, 112 } },
    { "Close_Button_Red.png", { 100, 100 } },
    { "collect_btn.png", { 400, 90 } },
    { "map_count.png", { 60, 44 } },
    { "TL.png", { 190, 220 } },
    { "BL.png", { 190, 220 } },
    { "M.png", { 150, 220 } },
    { "TR.png", { 190, 220 } },
    { "BR.png", { 190, 220 } },
    { "TL_Shadow.png", { 190, 220 } },
    { "BL_Shadow.png", { 190, 220 } },
    { "M_Shadow.png", { 150, 220 } },
    { "TR_Shadow.png", { 190, 220 } },
    { "BR_Shadow.png", { 190, 220 } },
};

// The mine and the hospital: square tiles and what stands on them, the miner
// one tile, the vignette wide enough to fade out round him, the controls.
constexpr FixedSize kMineSizes[] {
    { "Ground_tile.png", { 128, 128 } },
    { "Underground_tile.png", { 128, 128 } },
    { "Water_tile.png", { 128, 128 } },
    { "Gold_tile1.png", { 128, 128 } },
    { "Silver_tile1.png", { 128, 128 } },
    { "Coal_tile1.png", { 128, 128 } },
    { "Rock.png", { 128, 128 } },
    { "ladder_1.png", { 100, 128 } },
    { "Lantern2.png", { 80, 110 } },
    { "resourceBag.png", { 96, 96 } },
    { "YellowBox.png", { 128, 128 } },
    // The walk sheet's resting frame, shown when the miner stops: the size of the
    // miner's picture ("player.png", in the streak's rows above), so that he keeps his
    // size, and his probes theirs, when he stops.
    { "player_5.png", { 80, 100 } },
    { "Exit_Banner.png", { 128, 64 } },
    { "Entrance_Glow.png", { 128, 128 } },
    { "blackImage.png", { 512, 512 } },
    { "navigation.png", { 96, 96 } },
    { "hammer.png", { 128, 128 } },
    { "zoomIn.png", { 80, 80 } },
    { "zoomOut.png", { 80, 80 } },
    { "Axe_Count_Cirle.png", { 48, 48 } },
    { "SOS_Button.png", { 128, 128 } },
    { "Watch_ad.png", { 128, 128 } },
    { "tnt.png", { 64, 64 } },
    { "waterdrop.png", { 48, 64 } },
    { "Light.png", { 300, 300 } },
    // The hospital's cut-scene.
    { "StartSceneGround.png", { 1136, 200 } },
    { "green_stripe.png", { 1136, 40 } },
    { "Mine_Front.png", { 300, 260 } },
    { "Mine_Back.png", { 300, 260 } },
    { "Door_Open_1.png", { 420, 260 } },
    { "Stretcher_Miner.png", { 260, 110 } },
    { "emt.png", { 90, 120 } },
    { "Hospital_Front.png", { 420, 300 } },
    { "Hospital.png", { 420, 300 } },
    // The collapse: the large piece stands 1.5 tiles high once scaled, the others
    // keep their size beside it; the alarm banner; the hit's burst; the helicopter's
    // rotor frames as large as its picture.
    { "debrisLarge13.png", { 128, 192 } },
    { "debrisSmall0.png", { 32, 32 } },
    { "debris1.png", { 48, 48 } },
    { "debris2.png", { 56, 48 } },
    { "debris3.png", { 64, 56 } },
    { "debris4.png", { 64, 64 } },
    { "debris5.png", { 72, 64 } },
    { "debris6.png", { 80, 72 } },
    { "debris7.png", { 48, 64 } },
    { "debris8.png", { 56, 72 } },
    { "debris9.png", { 88, 80 } },
    { "debris10.png", { 96, 88 } },
    { "debris11.png", { 96, 96 } },
    { "debris12.png", { 104, 104 } },
    { "ohNo.png", { 420, 200 } },
    { "debrisAttack0.png", { 128, 128 } },
    { "Helicopter_Start_1.png", { 420, 260 } },
    { "Helicopter_Start_2.png", { 420, 260 } },
    { "Helicopter_Start_3.png", { 420, 260 } },
    { "Helicopter_Start_4.png", { 420, 260 } },
    { "Helicopter_Start_5.png", { 420, 260 } },
    { "Helicopter_Start_6.png", { 420, 260 } },
    { "Helicopter_Start_7.png", { 420, 260 } },
    { "Helicopter_Start_8.png", { 420, 260 } },
    { "Helicopter_Start_9.png", { 420, 260 } },
    { "Helicopter_Start_10.png", { 420, 260 } },
    { "Helicopter_Start_11.png", { 420, 260 } },
    { "Helicopter_Start_12.png", { 420, 260 } },
};

// The home, intro, story and town scenes, the hire board and the map.
constexpr FixedSize kTownSizes[] {
    // The home screen: title buttons, the shade along the bottom, the links, the pointing character.
    { "logo.png", { 400, 200 } },
    { "New_Game.png", { 360, 110 } },
    { "Old_Game.png", { 360, 110 } },
    { "Transparent_layer.png", { 1136, 40 } },
    { "Twitter_Button.png", { 100, 100 } },
    { "discord_Button.png", { 100, 100 } },
    { "WebLink.png", { 100, 100 } },
    { "Privacy_Policy.png", { 100, 100 } },
    { "TnC.png", { 100, 100 } },
    { "Rewardbutton.png", { 200, 100 } },
    { "CharacterPointing.png", { 300, 450 } },
    { "SpeechBubblePointer.png", { 160, 160 } },
    // The intro and the story.
    { "MessageIntro.png", { 300, 200 } },
    { "Skip.png", { 200, 80 } },
    { "green_stripe2.png", { 1136, 200 } },
    { "StartTransparentBG.png", { 820, 200 } },
    { "StartBuilding.png", { 1136, 300 } },
    { "StartShop.png", { 300, 350 } },
    { "Man_Cart_1.png", { 250, 180 } },
    { "Man_Cart_2.png", { 250, 180 } },
    { "Man_Cart_3.png", { 250, 180 } },
    // The hire board and its cards.
    { "BoardPopUp.png", { 1300, 700 } },
    { "Hire_Paper_Details_page0.png", { 1400, 950 } },
    { "Hire_Paper_Details_page1.png", { 1400, 950 } },
    { "Hire_Paper_Details_page2.png", { 1400, 950 } },
    { "Hire_Paper_Details_page3.png", { 1400, 950 } },
    { "Hire_Paper_Details_page4.png", { 1400, 950 } },
    { "Hire_Button.png", { 400, 140 } },
    { "T&CText_Underline.png", { 560, 12 } },
    { "Previous.png", { 100, 100 } },
    { "Next.png", { 100, 100 } },
    { "Close.png", { 80, 80 } },
    { "minerGorvin.png", { 380, 570 } },
    { "minerPellam.png", { 380, 570 } },
    { "minerBrisko.png", { 380, 570 } },
    { "minerTumlow.png", { 380, 570 } },
    { "minerYarlin.png", { 380, 570 } },
    // The hired-miners map.
    { "Map.png", { 1000, 600 } },
    { "minerGorvinAxe.png", { 150, 200 } },
    { "minerPellamAxe.png", { 150, 200 } },
    { "minerBriskoAxe.png", { 150, 200 } },
    { "minerTumlowAxe.png", { 150, 200 } },
    { "minerYarlinAxe.png", { 150, 200 } },
    { "Rock_large.png", { 100, 80 } },
    { "statsBase.png", { 200, 120 } },
    { "Timer.png", { 100, 24 } },
    { "clockPointer.png", { 5, 16 } },
    { "Mined_Blocks.png", { 100, 24 } },
    // The town's street: ground and grass tiles, the sky, the clouds.
    { "Ground_tile.png", { 128, 128 } },
    { "Ground_tile_grass.png", { 128, 128 } },
    { "green_stripe.png", { 256, 40 } },
    { "sky.png", { 568, 320 } },
    { "sky_up.png", { 568, 320 } },
    { "cloud_1.png", { 220, 110 } },
    { "cloud_2.png", { 260, 120 } },
    // The miner without his lamp: every frame of the walk is as large as the resting one.
    { "playerNoLight.png", { 80, 120 } },
    { "noLightPlayer_1.png", { 80, 120 } },
    { "noLightPlayer_2.png", { 80, 120 } },
    { "noLightPlayer_3.png", { 80, 120 } },
    { "noLightPlayer_4.png", { 80, 120 } },
    { "noLightPlayer_5.png", { 80, 120 } },
    { "noLightPlayer_6.png", { 80, 120 } },
    { "noLightPlayer_7.png", { 80, 120 } },
    { "noLightPlayer_8.png", { 80, 120 } },
    { "noLightPlayer_9.png", { 80, 120 } },
    { "noLightPlayer_10.png", { 80, 120 } },
    { "noLightPlayer_11.png", { 80, 120 } },
    { "noLightPlayer_12.png", { 80, 120 } },
    { "noLightPlayer_13.png", { 80, 120 } },
    { "noLightPlayer_14.png", { 80, 120 } },
    { "noLightPlayer_15.png", { 80, 120 } },
    { "noLightPlayer_16.png", { 80, 120 } },
    { "noLightPlayer_17.png", { 80, 120 } },
    // The mine entrance, the caravan with its bag buttons and sign, the shop with
    // its buttons and shopkeeper, the job board with its buttons and notes.
    { "Mine_Front.png", { 400, 360 } },
    { "Mine_Back.png", { 400, 360 } },
    { "Home.png", { 500, 300 } },
    { "Small_Bag.png", { 120, 140 } },
    { "Medium_Bag.png", { 140, 160 } },
    { "Choose_Bag.png", { 300, 80 } },
    { "Shop.png", { 600, 400 } },
    { "EnterShop.png", { 400, 100 } },
    { "DrillNewMine.png", { 400, 120 } },
    { "Shopkeeper.png", { 200, 300 } },
    { "Board.png", { 300, 400 } },
    { "Hire_Paper.png", { 120, 160 } },
    { "MapButton.png", { 120, 160 } },
    { "Note_hire.png", { 140, 60 } },
    { "Note_map.png", { 140, 60 } },
    // The shopkeeper's bubble, the tutorial popup and the pictures of its pages.
    { "Speech_bubble.png", { 300, 200 } },
    { "tutorialPopup.png", { 1000, 640 } },
    { "NavBar.png", { 160, 120 } },
    { "toolTutorial.png", { 160, 120 } },
    { "TutorialDynamite.png", { 120, 120 } },
    { "healthTutorial.png", { 160, 120 } },
    { "Water_Container.png", { 100, 120 } },
    { "Exit_sign.png", { 160, 100 } },
    // The drill question that hangs from the drill button.
    { "DrillMinePopup.png", { 1000, 560 } },
    { "Yes.png", { 200, 90 } },
    { "No.png", { 200, 90 } },
};

// The shop and the backpack.
constexpr FixedSize kShopSizes[] {
    // The shop's frame, its rows and its trade popups.
    { "ShopPopup.png", { 1100, 1000 } },
    { "Close_Button_Red.png", { 100, 100 } },
    { "Buy_sell_bg.png", { 600, 100 } },
    { "BUY.png", { 280, 90 } },
    { "BUY_press.png", { 280, 90 } },
    { "Sell.png", { 280, 90 } },
    { "Sell_press.png", { 280, 90 } },
    { "Text_Base_storage.png", { 1300, 100 } },
    { "shopPanel.png", { 770, 140 } },
    // A row's price button sits 0.6 of its own width in from the panel's edge at
    // 0.2 of the panel's width: no wider than that share, it clears the longest
    // name; tall enough for its price title, shrunk to 0.3 of its width.
    { "PriceBtn.png", { 140, 84 } },
    { "GlinterPriceImg.png", { 140, 84 } },
    { "Popup_Tool.png", { 1000, 700 } },
    { "Cross_Button.png", { 100, 100 } },
    { "Coin.png", { 100, 100 } },
    { "Text_Box.png", { 300, 100 } },
    { "Plus_Minus.png", { 100, 100 } },
    { "BuyButton.png", { 300, 110 } },
    { "BuyNFT.png", { 250, 100 } },
    { "CancelNFT.png", { 250, 100 } },
    // The catalogue's pictures.
    { "Water_Container2.png", { 128, 128 } },
    { "Food2.png", { 128, 128 } },
    { "pickaxe2.png", { 128, 128 } },
    { "ladder2.png", { 128, 128 } },
    { "Lantern2.png", { 128, 128 } },
    { "tnt2.png", { 128, 128 } },
    { "Coal.png", { 128, 128 } },
    { "SilverOre.png", { 128, 128 } },
    { "GoldenOre.png", { 128, 128 } },
    { "Open_Bag.png", { 128, 128 } },
    { "Water.png", { 128, 128 } },
    { "Storage.png", { 128, 128 } },
    { "GlinterIcon.png", { 128, 128 } },
    { "RandomNFT.png", { 128, 128 } },
    // The backpack and its cells.
    { "BackPackPopup.png", { 1000, 800 } },
    { "HeadingHS.png", { 700, 120 } },
    { "Your_Bag.png", { 360, 60 } },
    { "In_Caravan.png", { 360, 60 } },
    { "Close.png", { 80, 80 } },
    { "Bag_Item_Count.png", { 200, 120 } },
    { "Done_Button.png", { 230, 90 } },
    { "Bluebox.png", { 120, 120 } },
    { "Count_Base.png", { 100, 50 } },
};

// Settings, social and information screens.
constexpr FixedSize kScreensSizes[] {
    // The information screens' frame: a panel a little wider than tall, with
    // headings, square icons and wide link cells drawn to its proportions.
    { "LeaderBoardPopup.png", { 1000, 800 } },
    { "Cross_Button.png", { 100, 100 } },
    { "Heading_Glinters.png", { 500, 120 } },
    { "HeadingCrypto_Mining.png", { 550, 110 } },
    { "HeadingVisitLink.png", { 550, 110 } },
    { "NFT_Heading.png", { 550, 110 } },
    { "Heading_Bitcoin.png", { 550, 110 } },
    { "Heading_Credits.png", { 550, 110 } },
    { "logo.png", { 400, 200 } },
    { "Revencoin_Wallet.png", { 200, 200 } },
    { "Stibits_Wallet.png", { 200, 200 } },
    { "Clickable_article_Icon.png", { 200, 200 } },
    { "Watch_ad.png", { 200, 200 } },
    { "HIVEOS.png", { 200, 200 } },
    { "Crypto_Currency_Icon.png", { 200, 200 } },
    { "Proof_of_workHammer.png", { 200, 200 } },
    { "Blue_Wallet.png", { 200, 200 } },
    { "Zelcore.png", { 200, 200 } },
    { "Samurai_Icon.png", { 200, 200 } },
    { "Coinbase_Icon.png", { 200, 200 } },
    { "NFT_Icon.png", { 200, 200 } },
    { "PurchaseNFTIcon.png", { 200, 200 } },
    { "RVNNFTIcon.png", { 200, 200 } },
    { "iconsBlackBg.png", { 700, 80 } },
    { "iconsBlackBgThik.png", { 700, 100 } },
    { "Link_Base.png", { 800, 70 } },
    { "Link_Base_Large.png", { 800, 110 } },
    { "CashApp.png", { 100, 100 } },
    { "Binance.png", { 100, 100 } },
    { "Fold.png", { 100, 100 } },
    { "Bitrefill.png", { 100, 100 } },
    { "Strike.png", { 100, 100 } },
    { "Blockfie.png", { 100, 100 } },
    { "Lolli.png", { 100, 100 } },
    // Settings, leaderboard and support share their panel (the close cross, the
    // logo and the text field are sized above).
    { "popup_setting.png", { 1000, 1100 } },
    { "Title.png", { 520, 130 } },
    { "Profile.png", { 800, 220 } },
    { "Miner_Face.png", { 150, 150 } },
    { "YourNameBg.png", { 480, 110 } },
    { "Music_Enable.png", { 220, 90 } },
    { "Music_Disable.png", { 220, 90 } },
    { "Sound_Enable.png", { 220, 90 } },
    { "Sound_Disable.png", { 220, 90 } },
    // The time-zone label wraps to 0.8 of the field's width: this shape holds the
    // longest label's three lines.
    { "Timezone_input.png", { 1000, 180 } },
    { "Dropdown.png", { 40, 30 } },
    // A row is 0.14 of the list's height, so the rows tile it.
    { "timeZonesBG.png", { 1000, 720 } },
    { "Time_Bg.png", { 880, 100 } },
    { "mainScreenBtn.png", { 300, 100 } },
    { "ButtonWallet.png", { 520, 100 } },
    { "UWalletAddress.png", { 600, 100 } },
    { "ButtonLogout.png", { 340, 100 } },
    { "AddWalletHeading.png", { 560, 110 } },
    { "Proceed_Button.png", { 340, 100 } },
    { "Close.png", { 70, 70 } },
    { "LeaderboardTitle.png", { 620, 130 } },
    { "My_Score.png", { 900, 130 } },
    { "PlayerDetail_Bg.png", { 900, 150 } },
    { "PlayerDetail_Bg_green.png", { 900, 150 } },
    { "Rank_Bg.png", { 110, 110 } },
    { "ThisYear.png", { 640, 170 } },
    { "ThisMonth.png", { 640, 170 } },
    { "Miner_Support.png", { 620, 130 } },
    { "Submit.png", { 300, 110 } },
    { "Cancel.png", { 300, 110 } },
    { "popupInvite.png", { 900, 1000 } },
    { "HeadingSendInvite.png", { 600, 150 } },
    { "Close_Button_Red.png", { 110, 110 } },
    { "invite_icon.png", { 300, 300 } },
    { "Copy.png", { 330, 110 } },
    { "Share.png", { 330, 110 } },
    { "CopiedCode.png", { 840, 90 } },
};

// The first size registered for a name wins, so a table never overrides an
// earlier one.
constexpr std::span<const FixedSize> kTables[] {
    kCoreSizes, kServerSizes, kHudSizes, kMineSizes, kTownSizes, kShopSizes, kScreensSizes,
};

void registerUnlessKnown(const char* image, eng::Size size)
{
    eng::ImageSizeRegistry& registry = eng::ImageSizeRegistry::getInstance();
    if (!registry.getSize(image))
        registry.registerSize(image, size);
}

} // namespace

void PlaceholderSizes::registerFor(eng::Size designResolution)
{
    for (const char* image : kWindowSized)
        registerUnlessKnown(image, designResolution);
    for (std::span<const FixedSize> table : kTables)
        for (const FixedSize& fixed : table)
            registerUnlessKnown(fixed.image, fixed.size);
}
