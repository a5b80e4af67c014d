#pragma once

#include "game/mine/Debris.h"
#include "game/mine/Direction.h"
#include "game/mine/GroundTile.h"
#include "game/mine/GroundTileData.h"
#include "game/mine/MineCollapse.h"
#include "game/mine/MineDigging.h"
#include "game/mine/MineDugTiles.h"
#include "game/mine/MineGrid.h"
#include "game/mine/MineLeaving.h"
#include "game/mine/MineLight.h"
#include "game/mine/MineMovement.h"
#include "game/mine/MineRequests.h"
#include "game/mine/MineShake.h"
#include "game/mine/MineTileRecords.h"

#include "game/hud/HudScreens.h"
#include "game/hud/KRCoinsRefreshDelegate.h"
#include "game/hud/KRHUDLayerDelegate.h"
#include "game/hud/KRStreakDelegate.h"
#include "game/hud/KRTreasureMapHuntDelegate.h"

#include "game/core/BaseLayer.h"
#include "game/core/KRAdsDelegate.h"
#include "game/core/KRPopUpDelegate.h"
#include "game/core/KRSettingsScreenDelegate.h"
#include "game/core/TileTypeData.h"
#include "game/server/KRServerDelegate.h"
#include "game/server/ServerRequest.h"

#include "engine/base/RefPtr.h"
#include "engine/base/RefVector.h"
#include "engine/services/HttpRequest.h"
#include "engine/ui/Sprite.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace eng {
class Button;
class ClippingNode;
class Label;
class Touch;
class LayerColor;
class Node;
class PhysicsContact;
class Scene;
class ScrollView;
} // namespace eng
class BaseSprite;
class VignetteSprite;
class JsonReply;
class KRHUDLayer;
class MineTilesReply;

// The evacuation's operation: sent as 1; a reply may also send the miner to the hospital.
enum SOSOperation : int {
    SOS_EVACUATE = 1,
    SOS_HOSPITAL = 2,
};

// The underground mine: one layer in a scene of its own holding the tile grid,
// the miner, the darkness, the controls and the HUD, and receiving the HUD's
// buttons, the popups' answers, the server's replies and the rewarded-video
// reports. The implementation is split by concern, each file with the part that
// keeps its state, where it has one:
//   KRGamePlay.cpp             creation, entering and leaving, the node tree's widgets, the
//                              requests (MineRequests: what is in flight), replies and failures
//   KRGamePlayGrid.cpp         the tile grid (MineGrid), its records (MineTileRecords), the dug
//                              tiles (MineDugTiles), dug-out replacements and the start tile
//   KRGamePlayLoading.cpp      the tiles request and its reply (MineTilesReply)
//   KRGamePlayLight.cpp        the darkness, the light circles, ladders and lanterns on tiles
//                              (MineLight: the light's nodes and the lanterns counted)
//   KRGamePlayControls.cpp     the on-screen controls, the hammer's badge and the two views
//   KRGamePlaySelection.cpp    the grid touch: the selection, the dig target, bags, removals
//   KRGamePlayDigging.cpp      the hammer's swings and the tile-mine request and reply (MineDigging)
//   KRGamePlayTools.cpp        the HUD's tools: dynamite, ladders, lanterns, bread, water
//   KRGamePlayCollections.cpp  the bag pickup, the finds' banners and the water drop
//   KRGamePlayHud.cpp          the HUD, its screens over the mine and its buttons
//   KRGamePlayHealth.cpp       health and water, the periodic checks and the stats sync
//   KRGamePlayMovement.cpp     the update tick, walking, climbing, falling (MineMovement) and
//                              the camera
//   KRGamePlayCollapse.cpp     the collapse (MineCollapse, its shake MineShake): the debris
//                              shower, its hits and broken ladders
//   KRGamePlayExit.cpp         the proper exit, the SOS evacuation and the last tile's question
//                              (MineLeaving: how far each way out has gone)
//   KRGamePlayDeath.cpp        the death in the mine and the way to the hospital
// Every tile the mine remembers (current, selected, dig target, marked, dynamite,
// entrance) is an index resolved through `grid`, since dug-out tiles are new nodes.
class KRGamePlay : public BaseLayer,
                   public KRHUDLayerDelegate,
                   public KRPopUpDelegate,
                   public KRSettingsScreenDelegate,
                   public KRServerDelegate,
                   public KRAdsDelegate,
                   public KRTreasureMapHuntDelegate,
                   public KRStreakDelegate,
                   public KRCoinsRefreshDelegate {
public:
    // Node tags and names of the mine's own widgets.
    static constexpr int kExitSignTag = 20006;
    static constexpr int kEntranceGlowTag = 20007;
    static constexpr int kSosButtonTag = 20008;
    static constexpr int kWatchAdButtonTag = 20009;
    static constexpr int kLadderTag = 20001;
    static constexpr int kLanternTag = 20002;
    static constexpr const char* kPlayerLightName = "PlayerLight";
    static constexpr const char* kSelectionMarkerName = "SelectionCircle";
    static constexpr const char* kHammerName = "hammer";
    static constexpr const char* kPauseScreenName = HudScreens::kPauseScreenName;

    // Local z orders in the mine layer, the grid layer and the UI layer.
    static constexpr int kScrollViewZ = 1;
    static constexpr int kUiLayerZ = 5001;
    // Above the UI layer, so that the busy indicator holds the controls and the HUD too.
    static constexpr int kBusyIndicatorZ = kUiLayerZ + 1;
    static constexpr int kPlayerZ = 10;
    static constexpr int kExitSignZ = 100;
    static constexpr int kVignetteZ = 1000;
    static constexpr int kDarknessZ = 4999;
    // Above the darkness it shines through, in the grid layer, so below the interface.
    static constexpr int kEntranceGlowZ = kDarknessZ + 1;
    static constexpr int kLanternClipperZ = 5000;
    static constexpr int kHudZ = 5001;
    static constexpr float kOverGlobalZ = 100;

    // Physics: the miner's box and the grid's border.
    static constexpr unsigned kPlayerCollisionBits = 1;
    static constexpr unsigned kBorderCollisionBits = 2;

    // Every sound of the mine plays at this volume.
    static constexpr float kSoundVolume = 10.0f;
    // Pick wear is counted in hits, this many to a pick.
    static constexpr int kHitsPerPick = 30;

    // The timers' intervals.
    static constexpr float kTickSeconds = 0.02f;
    static constexpr float kSyncSeconds = 5.0f;
    static constexpr float kLeaveFadeSeconds = 0.3f;
    static constexpr const char* kSyncKey = "updateWaterWithServer";
    static constexpr const char* kMovementKey = "action";
    static constexpr float kWalkStepSeconds = 0.03f;
    static constexpr float kClimbStepSeconds = 0.05f;
    // The climb's moves carry this tag.
    static constexpr int kClimbMoveTag = 20004;
    static constexpr const char* kCollapseKey = "collapseMine";
    // The shake's step, every frame.
    static constexpr const char* kShakeKey = "shakeMine";
    // The debris hit's picture.
    static constexpr int kDebrisHitTag = 20010;
    // The broken pick shown on the hammer while a used-up pick breaks.
    static constexpr int kBrokenPickTag = 9090;

    // The stored finds and pick hits, taken before a reply changes them.
    struct StoredFinds {
        int gold { 0 };
        int silver { 0 };
        int coal { 0 };
        std::array<int, 5> mapPieces {};
        int pickHits { 0 };
        static StoredFinds now();
    };

    // A scene holding a new mine; null when the layer cannot be made.
    static eng::Scene* createScene();
    static KRGamePlay* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    // KRSettingsScreenDelegate
    void settingButtonCallback(int code) override;
    // KRHUDLayerDelegate
    void hudButtonDelegate(int id) override;
    // KRTreasureMapHuntDelegate: the HUD's all-pieces highlight follows a claim.
    void treasureButtonCallback(int result) override;
    // KRStreakDelegate: nothing to do.
    void streakButtonCallback(int result) override;
    // KRAdsDelegate
    void adsDidFinish(int reward) override;
    // KRPopUpDelegate
    void okButtonAction(Popup_Type type) override;
    void cancelButtonAction(Popup_Type type) override;
    // KRServerDelegate
    void serverResponseCompletedWithData(int tag, picojson::object reply) override;
    void serverListenerResponseFaliure(int tag, std::string message) override;
    void serverResponseComplete(int tag) override;

    // Stops sounds and the movement when the miner's box meets the grid's border.
    bool onContactBegin(eng::PhysicsContact& contact);

    // Set-up on entry.
    void setupPlayer();
    void addDarkLayer();
    void addExitSign();
    void addEntranceGlow();
    void addSOSButton();
    void addPlayAdsButton();
    void getTileDataFromServer();
    // KRCoinsRefreshDelegate: refreshes the HUD's coin counter, when there is a HUD.
    void updateHudLayerCoins() override;

    // The grid (KRGamePlayGrid.cpp).
    void setupTile();
    GroundTile* getTileByIndex(int index) const;
    // The n-th record goes to tile n; a null record leaves its tile as it is.
    void setTilesProperties(const std::vector<eng::RefPtr<GroundTileData>>& records);
    // Replaces a solid tile by a dug-out one with the same name and returns the new node.
    GroundTile* addSensorAndRemoveTile(GroundTile* tile);
    // -1: prepares the entrance and puts the miner below it; an index: moves him onto that tile.
    void findStartTile(int index);
    void removeResourceBagFromTIle(int index);

    // Loading (KRGamePlayLoading.cpp).
    void applyTilesReply(const MineTilesReply& reply);

    // Light, ladders and lanterns (KRGamePlayLight.cpp).
    void addPlayerVisibility();
    void addLadderToTile(GroundTile* tile);
    void addLanternToTile(GroundTile* tile);
    void addIntersectionClipper(GroundTile* tile);
    // Takes the lantern and its light circles off the tile; true when there was one.
    bool removeLanternFromTile(GroundTile* tile);
    void removeLadderFromTile(GroundTile* tile);

    // Controls (KRGamePlayControls.cpp).
    void setupControls();
    void setControlActive(bool active);
    void setHammerStateEnable(bool enable);
    void addTouchEventListener();
    // The grid touch (KRGamePlaySelection.cpp): selects the tile next to the miner that the point falls in.
    void onTouchesBegan(eng::Touch* touch);
    // Forgets the selection and takes its marker off the marked tile.
    void removeYellowSelectionOnWalk();
    // The badge's text for pick hits: "0" with none, else the hits left on the pick in use.
    static std::string hitsLeftText(int hits);
    void updateHammerStrength();
    void updateHammerStrengthLabel();

    // Digging (KRGamePlayDigging.cpp).
    void hammerPressedFunction();
    // Whether a pick hit is left; otherwise says so.
    bool isAxeAvailable();
    // One hit on the dig target.
    void breakTile(Direction direction);
    // The digits after the last "tile" of a tile's name.
    static std::string getTileIndex(std::string name);
    // The tile-mine request; nothing for a negative index or without a login.
    void changeTileDataStatus(int index, bool withDynamite, bool showBusy);
    void playPickBreakAnimation();

    // The collapse mini-game (KRGamePlayCollapse.cpp): once a dive.
    void startMineCollapse();
    void collapseMine(float dt);
    void addDebrisToScene();
    void checkIfDebrisAttack();
    void changeDebrisPosition(Debris* piece);
    void miniGameStartAnimation();
    void mineShakeAnimation();
    void debrisAttackAnimation(eng::Vec2 position);
    // A ladder picture's breaking: its frames, then it removes itself.
    static eng::Action* breakLadderAction();
    const eng::RefVector<Debris>& getDebrisPool() const { return collapse.pool(); }
    const eng::RefVector<Debris>& getFallingDebris() const { return collapse.falling(); }
    eng::LayerColor* getFlashLayer() const { return flashLayer; }

    // Collections (KRGamePlayCollections.cpp): the banners of the queue, timed on the tile.
    void multipleCollection(GroundTile* tile);
    void playWaterCollectionAnimation();
    // Collects the bag on the tile.
    void updateCollectBag(int index);

    // Death (KRGamePlayDeath.cpp): once, whatever calls it.
    void runHospitalScene();
    // Tells the server where the miner died.
    void updateUserDieBag();

    // Leaving (KRGamePlayExit.cpp).
    void exitTest();
    void properExitMine();
    void sosButtonPressed(SOSOperation operation);
    void checkForLastTile();
    void lastTileResponse(bool returnItems);

    // Tools (KRGamePlayTools.cpp): asks whether to take back the ladder (20001) or lantern (20002).
    void addPopup(int tag);
    // The tile-props request; false when nothing was sent (a negative index, a prop
    // the catalogue does not know, no login).
    bool updateTileProp(int index, int prop, int operation);

    // The HUD (KRGamePlayHud.cpp).
    void setupHudLayer();
    KRHUDLayer* getHudLayer() const { return hudLayer; }
    // The health-and-water synchronisation (KRGamePlayHealth.cpp): sends the HUD's
    // health and water when either changed since the last report.
    void updateUserStats();
    void updateWaterWithServer(float dt);

    // The update tick, movement, falling and the camera (KRGamePlayMovement.cpp).
    void checkNavigation();
    // The neighbours of the tile of index i.
    void updateAroundTiles(int i);
    // The grid cell that holds a point of the grid layer, -1 outside.
    int cellAt(eng::Vec2 point) const;
    // Ends a fall: the landing's sound and damage (kind 1 is a fall).
    void updateHealth(eng::Vec2 start, eng::Vec2 end, int kind);
    // The movement step the arrows schedule.
    void action(float dt);
    void moveScreen();
    // The miner's light circle and the vignette go where he is.
    void keepLightOnMiner();
    void scaleTile(float scale);

    // What the scene's other parts and the tests read.
    float getTileEdge() const { return tileEdge; }
    BaseSprite* getPlayer() const { return player; }
    eng::Node* getUiLayer() const { return uiLayer; }
    eng::LayerColor* getGroundLayer() const { return groundLayer; }
    eng::LayerColor* getDarkLayer() const { return darkLayer; }
    eng::ScrollView* getScrollView() const { return scrollView; }
    VignetteSprite* getVignette() const { return light.vignette(); }
    eng::Node* getLightStencil() const { return light.lightStencil(); }
    eng::ClippingNode* getLightClipper() const { return light.darkness(); }
    eng::Node* getLanternStencil() const { return light.lanternStencil(); }
    eng::ClippingNode* getLanternClipper() const { return light.lanternClipper(); }
    int getLanternCount() const { return light.lanternCount(); }
    bool isTilesLoaded() const { return tilesLoaded; }
    bool isControlActive() const { return controlsActive; }
    bool isOnLadder() const { return movement.isOnLadder(); }
    bool isFalling() const { return movement.isFalling(); }
    bool hasMinerMoved() const { return movement.hasMoved(); }
    int getCurrentTileIndex() const { return movement.current(); }
    int getSelectedTileIndex() const { return selectedTileIndex; }
    int getDigTargetIndex() const { return digging.targetIndex(); }
    int getDigTargetHits() const { return digging.hits(); }
    int getMarkedTileIndex() const { return markedTileIndex; }
    bool isBagCollectAllowed() const { return bagCollectAllowed; }
    bool isHammerHeld() const { return digging.isHammerHeld(); }
    bool isLeaving() const { return way.isLeaving(); }
    bool isExiting() const { return way.isExiting(); }
    bool isDying() const { return dying; }
    Direction getMovementState() const { return movement.state(); }
    const std::vector<TileTypeData>& getTileCatalogue() const { return tileCatalogue; }
    const std::vector<TileTypeData>& getPropCatalogue() const { return propCatalogue; }
    const std::vector<eng::RefPtr<GroundTileData>>& getTileDataList() const { return tileRecords.list(); }
    const eng::RefVector<GroundTile>& getMinedTiles() const { return dugTiles.tiles(); }
    const MineShake& getShake() const { return collapse.shake(); }
    int getEntranceTileIndex() const { return entranceTile; }
    eng::Vec2 getRestPosition() const { return restPosition; }

    ~KRGamePlay() override;

protected:
    KRGamePlay() = default;

private:
    // KRGamePlay.cpp
    void showMessage(const std::string& text);
    // The server's notice of a sign-out, whose Ok leaves for the town.
    void leaveAfterSignOut(const std::string& message);
    // Fades to the town once; "ExitMine" and the loop sound's stop when storeExit.
    void leaveForTown(float fadeSeconds, bool storeExit);
    void stopTimers();
    void scheduleTick();
    void scheduleSync();
    void removeAnsweredPopup(Popup_Type type);
    // Sends through the signed-in rule; with busy, an overlay that only this request's
    // reply or failure takes down. False when nothing was sent.
    bool sendRequest(ServerRequest tag, const std::string& payload, eng::HttpMethod method, bool busy);
    // The oldest request of the tag has its answer.
    MineRequests::Ended endRequest(int tag);
    // The SOS question and the rewarded video; completed with the exits and the tools.
    void sosButtonTouched();
    void watchAdTouched();
    // The reward of a watched video: the server decides it from {"type":2}.
    void updateCoinsByAmount(float amount);

    // KRGamePlayGrid.cpp
    GroundTile* makeTile(const std::string& image, int index);
    void clearSelectionMarker();

    // KRGamePlayLoading.cpp
    void onTilesReply(const picojson::object& reply);
    void applyTileRecords(const MineTilesReply& reply);
    void applyCounts(const MineTilesReply& reply);
    void placeBags(const MineTilesReply& reply);
    void failDownload(const std::string& message);

    // KRGamePlayDigging.cpp
    // "rewards": the owned totals, through the tile catalogue.
    void applyRewards(const JsonReply& reply);
    void applyRewardsAndBag(const JsonReply& reply);
    // Not at rock, and only with a pick hit left (else the notice).
    bool canSwing();
    void swingAtTarget();
    // Fills the banner queue with what the reply added to the finds; with the collections.
    void queueCollections(const StoredFinds& before);
    void onTileMineReply(const picojson::object& reply);
    void applyUpdatedTile(const picojson::value& entry, int& lastIndex);
    void clearDigTarget();
    void forgetDynamite();

    // KRGamePlayTools.cpp
    // A dynamite, ladder, lantern, bread or water press; false for any other id.
    bool useTool(int tool);
    void lightDynamite();
    void answerRemoval();
    void onTilePropsReply(const picojson::object& reply);
    // Stores "bagPackItems" when the reply carries it, and shows the counts.
    void applyBagPackItems(const JsonReply& reply);
    // The hammer's badge and the HUD's tool slots read the stored counts again.
    void refreshToolCounts();

    // KRGamePlayExit.cpp
    // Sent only while signed in, under the request's own busy indicator; whether it went out.
    bool sendBusy(int tag, const std::string& body, bool post);
    void onProperExitReply();
    void onProperExitFailure();
    void onSosReply(const picojson::object& reply);
    void onLastTileReply();
    void showQuestion(const std::string& title, const std::string& text, Popup_Type type);

    // KRGamePlayCollections.cpp
    void onCollectBagReply(const picojson::object& reply);
    // One banner of a CollectionAnimation_Type.
    void runCollectionAnimation(int kind);
    void playCartCollectionAnimation(const std::string& image, const std::string& text, Tile_Type type);
    // Where a banner starting now is drawn, so that every banner on the screen reads.
    int freeBannerPlace() const;

    // KRGamePlayHealth.cpp
    void healthAndWaterStep();
    void drainWater(float dt);
    void periodicChecks();
    void openHospital();

    // KRGamePlayCollapse.cpp
    void resumeCollapse();
    void freezeCollapse();
    // One fall step of every falling piece, from the tick.
    void fallDebris();
    void placeAboveTheTop(Debris* piece) const;
    void debrisHit(Debris* piece);
    void breakLadderUnder(Debris* piece, const eng::Rect& box);
    // Where a falling piece breaks the tile's ladder: the middle of its top edge.
    static eng::Vec2 ladderTopOf(const GroundTile* tile);
    void resumeMinerAfterHit();

    // KRGamePlayHud.cpp
    // Adds a popup screen the HUD asked for over the mine, with its name, and blocks the HUD under it.
    void openHudScreen(BaseLayer* screen, int z);
    // Opens the pause, collected-items, map or streak screen (they show, and act for
    // nobody); false for any other id.
    bool openHudScreenFor(int id);
    void setHudBars(std::optional<double> water, std::optional<double> health);
    void onUserStatsReply(const picojson::object& reply);

    // KRGamePlayControls.cpp
    void addHammerBadge(eng::Button* hammer);
    eng::Label* hammerBadgeLabel() const;
    void beginMove(Direction direction);
    void endMove();
    void walkTouched(Direction direction, eng::Widget::TouchEventType type);
    void climbTouched(Direction direction, eng::Widget::TouchEventType type);
    void hammerTouched();
    void zoomTouched(bool in);

    // KRGamePlaySelection.cpp
    // Marks the tile with the selection marker unless it has one.
    void markTile(GroundTile* tile, int index);

    // KRGamePlayMovement.cpp
    void fallOrLand(eng::Vec2 before);
    // One climbing move up (+1) or down (-1), unless two are already under way.
    void climb(eng::Vec2 miner, float direction);
    void holdOnBottomRow();
    void stopWalking(bool stopActions);
    void scheduleMovement(float interval);
    // Moves the miner to y, keeping x, and lets the camera follow.
    void setMinerY(float x, float y);
    eng::Rect minerBox() const { return player->getBoundingBox(); }

    // KRGamePlayLight.cpp
    // A ladder picture sized to the tile, not yet added.
    static eng::Sprite* ladderPictureFor(const GroundTile* tile);
    eng::Node* lightCircle(eng::Vec2 centre, const std::string& name) const;
    void ensureDarkness();
    // "blackImage.png" at the vignette's opacity, widthInTiles tiles wide, on the miner.
    VignetteSprite* makeVignette(float widthInTiles) const;
    void moveVignetteOverTheDarkness();
    static void removeNamedChildren(eng::Node* parent, const std::string& name);

    // Scene and set-up.
    BaseSprite* player { nullptr };
    eng::Size screenSize;
    eng::Node* uiLayer { nullptr };
    eng::LayerColor* groundLayer { nullptr };
    eng::LayerColor* darkLayer { nullptr };
    eng::ScrollView* scrollView { nullptr };
    int entranceTile { MineGrid::kEntranceIndex };
    float tileEdge { 0 };
    KRHUDLayer* hudLayer { nullptr };

    // Grid and tile data.
    MineGrid grid;
    std::vector<TileTypeData> tileCatalogue;
    std::vector<TileTypeData> propCatalogue;
    // Null where the reply's entry was malformed: that tile keeps its state.
    MineTileRecords tileRecords;
    MineDugTiles dugTiles;
    eng::Size gridSize;
    bool tilesLoaded { false };

    // Light.
    MineLight light;
    // Retained: the tile that carries them may be replaced while they are remembered.
    eng::RefPtr<eng::Sprite> lanternToRemove;
    eng::RefPtr<eng::Sprite> ladderToRemove;

    // The dig in progress (KRGamePlayDigging.cpp).
    MineDigging digging;
    // The ways out (KRGamePlayExit.cpp).
    MineLeaving way;

    // Controls, movement and the tools.
    int loopSoundId { -1 };
    int removalTileIndex { -1 };
    bool bagCollectAllowed { true };
    int tickCounter { 101 };
    bool controlsActive { false };
    bool dying { false };
    bool burning { false };
    bool consuming { false };
    int selectedTileIndex { -1 };
    int markedTileIndex { -1 };
    int dynamiteTileIndex { -1 };
    eng::Vec2 restPosition;
    int bagTileIndex { 0 };

    // Walking, climbing and falling (KRGamePlayMovement.cpp).
    MineMovement movement;

    // Health and water.
    float reportedHealth { 0 };
    float reportedWater { 0 };
    bool findWaterShown { false };

    MineRequests requests;
    // The collapse.
    MineCollapse collapse;
    eng::LayerColor* flashLayer { nullptr };

    // What the tile-mine reply's finds queue for the banners (CollectionAnimation_Type values).
    std::vector<int> collectionQueue;
};
