#pragma once

#include "game/town/KRHireMinerDelegate.h"
#include "game/town/KRMapDelegate.h"
#include "game/town/TownBagSwitch.h"
#include "game/town/TownCatalogues.h"
#include "game/town/TownHires.h"
#include "game/town/TownMeal.h"
#include "game/town/TownWalk.h"

#include "game/mine/Direction.h"

#include "game/shop/KRBackPackDelegate.h"
#include "game/shop/KRShopDelegate.h"

#include "game/hud/HudScreens.h"
#include "game/hud/KRCoinsRefreshDelegate.h"
#include "game/hud/KRHUDLayerDelegate.h"
#include "game/hud/KRStreakDelegate.h"
#include "game/hud/KRTreasureMapHuntDelegate.h"

#include "game/server/AuthWindow.h"
#include "game/server/KRServerDelegate.h"
#include "game/server/SignOutDelegate.h"
#include "game/server/WBXLoginPopUpDelegate.h"

#include "game/core/BaseLayer.h"
#include "game/core/KRAdsDelegate.h"
#include "game/core/KRPopUpDelegate.h"
#include "game/core/KRSettingsScreenDelegate.h"
#include "game/core/MinerData.h"
#include "game/core/SoundManager.h"
#include "game/core/TileProp.h"
#include "game/core/TileTypeData.h"

#include "engine/base/RefVector.h"
#include "engine/scene/Widget.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng {
class Button;
class Layer;
class LayerColor;
class Scene;
class Sprite;
} // namespace eng
class BaseSprite;
class JsonReply;
class KRHUDLayer;

// The town: the street between mine runs, twice the window wide, that scrolls
// after the miner past the caravan, the shop, the job board and the mine
// entrance. The town layer holds the scrolling world layer (z 0) and a fixed UI
// layer (z 1000) that carries the HUD ("HUD_LAYER"), the walk arrows and every
// popup the town opens, so a screen opened over the town finds the town as its
// parent's parent. The implementation is split by concern:
//   KRAuthenticationScene.cpp          creation, entry and exit, the sign-in popup, the first data request
//   KRAuthenticationSceneStreet.cpp    the street's pictures and the widgets on the buildings
//   KRAuthenticationSceneWalk.cpp      the walk arrows, the walking step, the camera and the proximity tick
//   KRAuthenticationSceneButtons.cpp   the buildings' buttons, the bag switch and the drill popup
//   KRAuthenticationSceneTutorial.cpp  the shopkeeper's welcome and the tutorial pages
//   KRAuthenticationSceneHud.cpp       the HUD's buttons: its screens, eating and drinking
//   KRAuthenticationSceneData.cpp      the data chain's requests and replies, the hired miners' countdown
//   KRAuthenticationSceneReplies.cpp   reply dispatch, failures, and the delegates' calls
// and the parts that keep their own state:
//   TownHires                          the miners on offer, the running hires and the server's clock
//   TownWalk                           the walk in progress: its arrow, its way and its footsteps
//   TownMeal                           the HUD's eat-or-drink request and what it consumes
//   TownBagSwitch                      the bag switch on its way: the chosen bag and its request
//   TownCatalogues                     the game data's tiles, props and items, and their ids' lookups
class KRAuthenticationScene : public BaseLayer,
                              public KRHUDLayerDelegate,
                              public KRPopUpDelegate,
                              public WBXLoginPopUpDelegate,
                              public KRSettingsScreenDelegate,
                              public KRServerDelegate,
                              public KRShopDelegate,
                              public KRHireMinerDelegate,
                              public KRAdsDelegate,
                              public KRBackPackDelegate,
                              public KRMapDelegate,
                              public KRTreasureMapHuntDelegate,
                              public KRStreakDelegate,
                              public KRCoinsRefreshDelegate,
                              public SignOutDelegate {
public:
    static constexpr const char* kLayerName = "KRAuthenticationScene";
    static constexpr const char* kHudName = "HUD_LAYER";
    static constexpr const char* kPauseScreenName = HudScreens::kPauseScreenName;
    // Names of the street's pieces that are looked up by name.
    static constexpr const char* kGrassTileName = "Ground_tile_grass";
    static constexpr const char* kGroundTileName = "Ground_tile";
    static constexpr const char* kMineFrontName = "MineEntranceFront";
    static constexpr const char* kCaravanName = "Home";
    static constexpr const char* kShopName = "Shop";
    static constexpr const char* kJobBoardName = "jobBoard";
    // The walk arrows and the board's two buttons share no tag of their own; scripts find them by these names.
    static constexpr const char* kLeftArrowName = "leftArrow";
    static constexpr const char* kRightArrowName = "rightArrow";
    static constexpr const char* kHireButtonName = "hireButton";
    static constexpr const char* kMapButtonName = "mapButton";
    // The tutorial's Skip carries its state in its tag, so it is found by name, like the question's answers.
    static constexpr const char* kTutorialSkipName = "tutorialSkip";
    static constexpr const char* kTutorialYesName = "tutorialYes";
    static constexpr const char* kTutorialNoName = "tutorialNo";

    enum Tag : int {
        TAG_DRILL_POPUP = 22,
        TAG_DRILL_BLOCKER = 117,
        TAG_TOWN_BUILDING = 12121,
        TAG_TUTORIAL_POPUP = 20006,
        TAG_LOGIN_POPUP = 20011,
        TAG_ENTER_SHOP = 20012,
        TAG_SMALL_BAG = 20013,
        TAG_MEDIUM_BAG = 20014,
        TAG_CHOOSE_BAG = 20015,
        TAG_DRILL_MINE = 20017,
        TAG_DRILL_YES = 20018,
        TAG_DRILL_NO = 20019,
        TAG_BOARD_BUTTON = 20020,
        TAG_TUTORIAL_TEXT = 20007,
        TAG_SPEECH_BUBBLE = 20008,
        TAG_BUBBLE_TEXT = 20009,
        TAG_TUTORIAL_PICTURE = 20010,
        TAG_TUTORIAL_TITLE = 20016,
    };

    // The shopkeeper's sequence, kept in the Skip button's tag: 0 to 10 is the next tutorial page.
    enum TutorialSequence : int {
        TUTORIAL_FIRST_VISIT = 100,
        TUTORIAL_LAST_MESSAGE = 101,
        TUTORIAL_ASKING = 102,
        TUTORIAL_REWARD_MESSAGE = 103,
    };

    // z orders in the town layer, the world layer and the UI layer.
    static constexpr int kWorldZ = 0;
    static constexpr int kUiZ = 1000;
    static constexpr int kRatingZ = 1000;
    static constexpr int kHudZ = 100;
    static constexpr int kAccountPopupZ = 500;
    static constexpr int kScreenZ = 10000;
    static constexpr int kBagConfirmationZ = 10001;

    // The town's sounds and music.
    static constexpr float kSoundVolume = 10.0f;

    // The timers.
    static constexpr float kTickSeconds = 0.02f;
    static constexpr float kWalkStepSeconds = 0.03f;
    static constexpr float kStepMoveSeconds = 0.1f;
    static constexpr float kMineFadeSeconds = 0.1f;
    static constexpr const char* kTickKey = "townTick";
    // The rightmost share of the mine entrance's picture that takes the miner in.
    static constexpr float kMineEntryShare = 0.2f;
    static constexpr const char* kWalkKey = "townWalk";
    static constexpr const char* kCountdownKey = "updateMinerStats";

    // The fewest mined tiles that open the job board, and the price of a new mine.
    static constexpr int kJobBoardMinedTiles = 2000;
    static constexpr float kNewMineCoins = 1000.0f;

    static constexpr const char* kBoardClosedText = "Not yet open, unlock after mining 2000 Tiles.";
    static constexpr const char* kNoCoinsForMineText = "You do not have enough coins to drill a new mine.";
    static constexpr const char* kSmallBagQuestion =
        "You are Changing current Backpack to Small-Backpack, All the selections will get reset to zero.";
    static constexpr const char* kMediumBagQuestion =
        "You are Changing current Backpack to Medium-Backpack, All the selections will get reset to zero.";
    static constexpr const char* kDrillWarningText =
        "Once the new mine is drilled all progress on your current mine will be lost.";
    static constexpr const char* kDrillQuestionText = "Do you want to purchase?";
    static constexpr const char* kSmallBagType = "Small_Backpack";
    static constexpr const char* kMediumBagType = "Medium_Backpack";

    static constexpr const char* kFullGameDataQuery = "?tileItems=true&allItems=true&props=true";
    static constexpr const char* kPropsQuery = "?props=true";

    // A new scene holding a new town layer; without the layer when it cannot be made.
    static eng::Scene* createScene();
    static KRAuthenticationScene* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    // KRSettingsScreenDelegate
    void settingButtonCallback(int code) override;
    // WBXLoginPopUpDelegate
    void buttonCalled(int buttonTag) override;
    // KRHUDLayerDelegate
    void hudButtonDelegate(int id) override;
    void withdrawalOTP(std::string code) override;
    void loginSignupSuccessfull() override;
    // KRPopUpDelegate
    void okButtonAction(Popup_Type type) override;
    void cancelButtonAction(Popup_Type type) override;
    // KRShopDelegate
    void shopBuyButtonCallback(int result) override;
    // KRTreasureMapHuntDelegate, KRStreakDelegate
    void treasureButtonCallback(int result) override;
    void streakButtonCallback(int result) override;
    // KRHireMinerDelegate, KRMapDelegate
    void hireMinerButtonCallback(int result) override;
    void mapButtonCallback(int result) override;
    // KRBackPackDelegate
    void backPackButtonCallback(int result) override;
    // KRServerDelegate
    void serverResponseCompletedWithData(int tag, picojson::object reply) override;
    void serverListenerResponseFaliure(int tag, std::string message) override;
    void serverResponseComplete(int tag) override;
    // KRAdsDelegate
    void adsDidFinish(int reward) override;
    // SignOutDelegate: whichever screen over the street had its request refused,
    // the screens close and the sign-in opens with the server's message over it.
    void playerSignedOut(const std::string& message) override;

    // The data chain after the game data: stats, the miners on offer, the running hires.
    void getTilePropCount();
    void getMinersDetail();
    // Stops the countdown, then asks for the running hires.
    void hiredMiner();
    // The countdown of the running hires, every second while there are any.
    void updateMinerStats(float dt);
    void completehiredMinerRequest(std::string hiredMinerId);
    // Sends a prop operation on a tile (eating and drinking use tile 0).
    // Whether the request went out.
    bool updateTileProp(int index, int prop, int operation);

    // Entry.
    void setupHUDLayer();
    void getInitialGameData();
    void getPropData();
    // KRCoinsRefreshDelegate: the HUD's coin and token counters from the stored balances.
    void updateHudLayerCoins() override;

    // The street (KRAuthenticationSceneStreet.cpp), built in this order.
    void setupControls();
    void setupFooterTile();
    void setupCloud();
    void setupPlayer();
    void setupMineEntrance();
    void setupCar();
    void setupShop();
    void createEnterShopButton();
    void drillNewMine();
    void setupShopKeeper();
    void createMessage();
    void setupJobBoard();
    void createHireMinerButton();
    void createHiredMiersMapButton();
    void addNodeOnBoard(eng::Vec2 position, const std::string& image);
    // Ground rows for a frame of this width-to-height ratio.
    static int groundRowsFor(float frameRatio);

    // Walking, the camera and proximity (KRAuthenticationSceneWalk.cpp).
    void action(float dt);
    void moveScreenPosition();
    bool checkIfEnterShop() const;
    bool checkIfEnterCaravan() const;
    bool checkIfNearBoard() const;

    // The shopkeeper and the tutorial (KRAuthenticationSceneTutorial.cpp).
    void messageFromShopKeeper();
    void updateMessage(int sequence);
    void updateLastMessage();
    void askForTutorial();
    void addMessage(std::string text, eng::Sprite* popup);
    void showNextTutorial();
    void updateTutorialMessage(std::string message, std::string image, std::string title);
    eng::Button* getTutorialSkipButton() const { return tutorialSkipButton; }
    eng::Sprite* getSpeechBubble() const { return speechBubble; }
    eng::Sprite* getShopKeeper() const { return shopKeeper; }

    // The buildings' buttons (KRAuthenticationSceneButtons.cpp).
    void buttonCallback(eng::Ref* sender, eng::Widget::TouchEventType type);
    void updateBag();
    void updateBagType(std::string bagPackId);
    void addSubInfoPopOut(eng::Node* button);

    // What the town's other parts and the tests read.
    BaseSprite* getPlayer() const { return player; }
    eng::LayerColor* getWorldLayer() const { return worldLayer; }
    eng::Layer* getUiLayer() const { return uiLayer; }
    KRHUDLayer* getHudLayer() const { return hudLayer; }
    Direction getWalkDirection() const { return walk.direction(); }
    const eng::RefVector<MinerData>& getMiners() const { return hires.miners(); }
    const eng::RefVector<MinerData>& getHiredMiners() const { return hires.hired(); }
    int64_t getServerTime() const { return hires.serverTime(); }
    bool isTilePropPending() const { return meal.isPending(); }
    const std::vector<TileTypeData>& getTileItems() const { return catalogues.tileItems(); }
    const std::vector<TileTypeData>& getProps() const { return catalogues.props(); }
    const std::vector<TileTypeData>& getAllItems() const { return catalogues.allItems(); }
    bool isWalkStepScheduled() const;
    bool isNearTheJobBoard() const { return isNearJobBoard; }
    bool isBagChangePending() const { return bagSwitch.isPending(); }
    unsigned int getWalkSoundId() const { return walk.soundId(); }
    // The first grass tile's y plus its drawn height: the miner stands there.
    float groundTop() const;
    // The part of the mine entrance that takes the miner in, in the world layer; empty without it.
    eng::Rect mineEntryRect() const;

    ~KRAuthenticationScene() override;

protected:
    KRAuthenticationScene() = default;

private:
    // Entry and exit (KRAuthenticationScene.cpp).
    void placeMinerAtTheMine();
    void offerRating();
    void showLoginPopup();
    void requestGameData(const char* query);

    // KRAuthenticationSceneReplies.cpp
    // A new account popup on the form at the window's origin, in place of the one shown.
    void replaceAccountPopup(AuthWindow window);
    // Every screen and popup the town has opened over its street; the HUD and the arrows stay.
    void closeScreensOverTheStreet();

    // KRAuthenticationSceneData.cpp: the replies of the data chain, the town's own requests and the countdown.
    void refreshHudBalances();
    void onGameDataReply(const JsonReply& reply);
    void onUserStatsReply(const JsonReply& reply);
    void identifyBackPack(const std::string& bagPackId);
    // The bars from a "progressBar" inside stats; a health value after eating costs one bread.
    void applyProgressBar(const JsonReply& stats, bool afterEating);
    void onTilePropReply(const JsonReply& reply);
    void onBagSwitchReply();
    void onNewMineReply();
    void onMinersReply(const JsonReply& reply);
    void onHiredMinersReply(const JsonReply& reply);
    void onCompletionReply(const JsonReply& reply);

    // A town button sounds as it is pressed and acts as it is let go (some also
    // when the press is cancelled, though never while the town is leaving: the
    // cancel then comes from the scene change): whether this touch is the one that acts.
    bool pressSoundsReleaseActs(eng::Widget::TouchEventType type, SOUNDENUM sound, bool cancelActs = false) const;

    // KRAuthenticationSceneTutorial.cpp
    void skipTouched(eng::Widget::TouchEventType type);
    void yesTouched(eng::Widget::TouchEventType type);
    void noTouched(eng::Widget::TouchEventType type);
    void setBubbleText(const char* text);

    // KRAuthenticationSceneHud.cpp
    void openHudScreen(int id);
    void eatOrDrink(TileProp prop);

    // KRAuthenticationSceneStreet.cpp
    // The first grass tile's y plus this share of its drawn height.
    float aboveGrass(float share) const;
    eng::Node* placeBuilding(const char* image, const char* name, float rightEdge, float width);
    eng::Button* addBagButton(eng::Node* caravan, const char* image, int tag, eng::Vec2 share);
    eng::Button* addBoardButton(eng::Node* board, const char* image, const char* name, float shareX,
                                eng::Widget::TouchEventCallback callback);

    // KRAuthenticationSceneWalk.cpp
    void arrowTouched(eng::Button* arrow, Direction direction, eng::Widget::TouchEventType type);
    void startWalking(eng::Button* arrow, Direction direction);
    // Back to the idle frame with the step unscheduled; the footstep loop goes on.
    void stopWalking();
    void enterMineWhenAtTheEntrance();
    void showBuildingButtons();
    bool touchesBuilding(const std::string& name) const;

    // KRAuthenticationSceneButtons.cpp
    void bagTouched(eng::Ref* sender, eng::Widget::TouchEventType type, const char* bagType);
    void enterShopTouched(eng::Widget::TouchEventType type);
    void drillYes();
    void sendNewMine();
    void boardTouched(eng::Widget::TouchEventType type, bool hireBoard);
    void openBoardScreen(bool hireBoard);
    void showMessage(const std::string& text);
    // Adds a screen to the UI layer at its z; false (logged) when it could not be made.
    bool openScreen(eng::Node* screen, const char* what);
    void openBackPack();
    void closeBackPacks();

    eng::Size screenSize;
    BaseSprite* player { nullptr };
    eng::LayerColor* worldLayer { nullptr };
    eng::Layer* uiLayer { nullptr };
    KRHUDLayer* hudLayer { nullptr };
    eng::Sprite* shopKeeper { nullptr };
    eng::Sprite* speechBubble { nullptr };
    eng::Button* tutorialSkipButton { nullptr };
    bool isNearJobBoard { false };
    // The server's catalogues, by which its replies name tiles and props.
    TownCatalogues catalogues;
    // The miners on offer, the running hires and the server's clock.
    TownHires hires;
    // The eat-or-drink request in flight and what it consumes.
    TownMeal meal;
    // The bag the player switches to, while its request is on its way.
    TownBagSwitch bagSwitch;

    // The walk in progress: its arrow, its way and its footsteps.
    TownWalk walk;
};
