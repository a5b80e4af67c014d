/*
 * Brings game screens to the point where a given server request is waiting for its reply, one
 * table row per request. A row opens its screen through the harness, types, taps or calls the
 * screen directly, answers earlier requests with canned bodies, and ends in a wait for its own
 * tag. Helpers return null as soon as a step fails, and the next helper passes that null on, so a
 * row needs few checks of its own. Scene helpers return the scene and not its layer, because the
 * later checks look the layer up again from there.
 */
#include "fuzz/ScreenCases.h"

#include "fuzz/ScreenHarness.h"

#include "game/hud/KRHUDLayer.h"
#include "game/hud/KRPauseScreen.h"
#include "game/hud/KRStreak.h"
#include "game/hud/KRTreasureMapHunt.h"
#include "game/mine/KRGamePlay.h"
#include "game/mine/KRHospitalScene.h"
#include "game/screens/KRCustomerSupport.h"
#include "game/screens/KRLeaderboard.h"
#include "game/screens/KRSettingsScreen.h"
#include "game/server/KRLoginPopUp.h"
#include "game/server/KRTAndC.h"
#include "game/shop/KRBackPack.h"
#include "game/shop/KRShop.h"
#include "game/town/KRAuthenticationScene.h"
#include "game/town/KRHireMiner.h"
#include "game/town/KRHomeScene.h"
#include "game/town/KRMap.h"

#include "game/core/KRGameState.h"
#include "game/core/KRPopUp.h"
#include "game/core/KRPlayerProfileData.h"
#include "game/core/MineDataManager.h"
#include "game/core/TileProp.h"
#include "game/core/TilePropOperation.h"
#include "game/core/ToolBoxItem.h"

#include "tests/support/TilesReplyBuilder.h"

#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

#include <initializer_list>

namespace fuzz {

namespace {

// Replies a screen needs before it can send its second request.
constexpr const char* kGameData = R"({"statusCode":200,"data":{"allItems":[
    {"name":"Food","_id":"id-food","store_price":8,"selling_price":1},
    {"name":"Lantern","_id":"id-lantern","store_price":20,"selling_price":10},
    {"name":"Coal","_id":"id-coal","selling_price":10}],
    "props":[{"name":"Lantern","_id":"p-lantern"},{"name":"Food","_id":"p-food"}]}})";
// The values vary on purpose of coverage: a price of 1999.9 beside one of 3000, an upper-case name
// beside a lower-case one. The hired entry refers to the second miner through its _id, p-1, so the
// two lists must be changed together.
constexpr const char* kMiners = R"({"statusCode":200,"miners":[
    {"name":"GORVIN","_id":"g-1","price":1999.9,"hoursToUse":12,"blocksPerHour":20.5},
    {"name":"pellam","_id":"p-1","price":3000,"hoursToUse":8,"blocksPerHour":17.5}],
    "hiredMiners":[{"minerId":"p-1"}]})";
constexpr const char* kPlayerName = "Prospector";
constexpr const char* kEmail = "digger@example.com";
constexpr const char* kPassword = "Secret-Passw0rd";
constexpr const char* kCodeMailed = R"({"statusCode":200,"msg":"OTP sent to your email"})";
constexpr const char* kWallet = "0x00000000000000000000000000000000000000a1";
// Long enough for the miner to walk from the middle of the street to the shop.
constexpr float kWalkToShopSeconds = 10;
// The drill question grows for a second before its buttons are where they end.
constexpr float kDrillQuestionSeconds = 1.1f;

// The screen, if its request is the one outstanding.
eng::Node* sent(ScreenHarness& harness, eng::Node* screen, ServerRequest tag, float seconds = 2)
{
    // A null screen returns at once without spending the wait. The harness compares the tag with
    // the oldest unanswered request, so an earlier request left unanswered makes this give null
    // even when the wanted one was sent after it.
    return screen && harness.waitFor(tag, seconds) ? screen : nullptr;
}

// Opened as the pause screen and the HUD open their popups: the flag that keeps
// the HUD silent is set.
eng::Node* openPopup(ScreenHarness& harness, eng::Node* screen)
{
    // Set before the screen is added, because open() runs a second of frames and the HUD must
    // already be silent in them.
    MineDataManager::getInstance()->isPopUpOpen = true;
    return harness.open(screen);
}

// The shop with its item list answered. Null means the list request was not seen in time, so a
// caller must test the result before it touches the shop.
eng::Node* shopLoaded(ScreenHarness& harness)
{
    auto* shop = KRShop::showShopPopup();
    if (!sent(harness, openPopup(harness, shop), REQ_GET_GAME_DATA))
        return nullptr;
    harness.answerWithBody(kGameData);
    return shop;
}

// The bag counts are written before the backpack is created, so they are in place whenever it
// reads them. The list request is left unanswered for the caller to wait for.
eng::Node* backPackFilled(ScreenHarness& harness)
{
    KRGameState::setLanternCountInBag(3);
    KRGameState::setBreadCountInBag(2);
    auto* pack = KRBackPack::showShopPopup();
    return openPopup(harness, pack);
}

eng::Node* hireBoard(ScreenHarness& harness)
{
    return openPopup(harness, KRHireMiner::showShopPopup());
}

// The home screen, running as the first scene, after one of its own requests.
eng::Node* homeSends(ScreenHarness& harness, void (KRHomeScene::*request)(), ServerRequest tag)
{
    // The request is a pointer to a member function, so one helper serves both the session reset
    // and the tile redistribution. The scene gets a second of frames before the layer is looked up
    // and the member called on it.
    eng::Scene* scene = KRHomeScene::createScene();
    harness.run(scene);
    harness.advance(1);
    auto* home = scene ? scene->getChildByName<KRHomeScene>(KRHomeScene::kLayerName) : nullptr;
    if (!home)
        return nullptr;
    (home->*request)();
    return sent(harness, home, tag);
}

// Gives the scene rather than the play layer; playOf() gets from one to the other.
eng::Node* mine(ScreenHarness& harness)
{
    eng::Scene* scene = KRGamePlay::createScene();
    harness.run(scene);
    return scene;
}

// Relies on the play layer being the first child of its scene. A null scene, an empty one and a
// first child of another type all give null.
KRGamePlay* playOf(eng::Node* scene)
{
    return scene && !scene->getChildren().empty() ? dynamic_cast<KRGamePlay*>(scene->getChildren().front()) : nullptr;
}

// The mine with its tiles loaded, the miner on the start tile.
KRGamePlay* loadedMine(ScreenHarness& harness)
{
    eng::Node* scene = sent(harness, mine(harness), REQ_GET_TILES);
    if (!scene)
        return nullptr;
    // The tiles have to be answered before a mine row sends its own request. Otherwise the tile
    // request would stay the oldest one outstanding, and the wait for the row's tag would run out.
    harness.answerWithBody(test::TilesReplyBuilder().json());
    return playOf(scene);
}

// The mine after one of its own requests, sent by `send` on the loaded mine.
eng::Node* mineSends(ScreenHarness& harness, const std::function<void(KRGamePlay*)>& send, ServerRequest tag)
{
    KRGamePlay* play = loadedMine(harness);
    if (!play)
        return nullptr;
    send(play);
    // The parent of the play layer is the scene, which is what exitHeld() expects to be given
    // later.
    return sent(harness, play->getParent(), tag);
}

// The hospital after its cut-scene, with its healing request outstanding.
eng::Node* hospital(ScreenHarness& harness)
{
    eng::Scene* scene = KRHospitalScene::createScene();
    harness.run(scene);
    auto* layer = scene && !scene->getChildren().empty()
        ? dynamic_cast<KRHospitalScene*>(scene->getChildren().front()) : nullptr;
    if (!layer)
        return nullptr;
    // Called straight after the scene's first frame, without running time for the cut-scene, to
    // get the healing request sent.
    layer->updateCoinsByAmount(0);
    return sent(harness, scene, REQ_UPDATE_USER_STATS);
}

// A town entered signed in, with its game-data request outstanding.
eng::Node* town(ScreenHarness& harness)
{
    // Signed in because the harness's reset() has stored an auth token in the player's profile.
    eng::Scene* scene = KRAuthenticationScene::createScene();
    harness.run(scene);
    return sent(harness, scene, REQ_GET_GAME_DATA);
}

// Finds the layer by name, so unlike playOf() it does not depend on the order of the scene's
// children.
KRAuthenticationScene* townOf(eng::Node* scene)
{
    return scene ? scene->getChildByName<KRAuthenticationScene>(KRAuthenticationScene::kLayerName) : nullptr;
}

// The town's chain answered up to the step that sends `tag`: each reply sends the next step.
eng::Node* townChain(ScreenHarness& harness, ServerRequest tag)
{
    // One link of the chain: the request to answer, the body to answer it with, and the request
    // that must follow. The `next` of one row has to equal the `tag` of the row after it, or the
    // chain stops at a null scene.
    struct Step {
        ServerRequest tag;
        const char* reply;
        ServerRequest next;
    };
    const Step steps[] {
        { REQ_GET_GAME_DATA, kGameData, REQ_GET_USER_STATS },
        { REQ_GET_USER_STATS, R"({"statusCode":200,"stats":{}})", REQ_GET_MINERS },
        { REQ_GET_MINERS, kMiners, REQ_GET_HIRED_MINERS },
    };
    eng::Node* scene = town(harness);
    for (const Step& step : steps) {
        // Tested before answering, so the wanted request is left outstanding. For REQ_GET_MINERS
        // the first two rows are answered and the third returns here. A null left by the previous
        // wait also ends the chain here.
        if (!scene || step.tag == tag)
            return scene;
        harness.answerWithBody(step.reply);
        scene = sent(harness, scene, step.next);
    }
    // Reached when no row has the wanted tag, as with REQ_GET_HIRED_MINERS: all three replies were
    // given, and the hired miners request is now the one waiting.
    return scene;
}

// The town with its chain done and nothing outstanding.
eng::Node* settledTown(ScreenHarness& harness)
{
    // townOf() takes a null scene too, so the single test below covers both a chain that broke and
    // a scene without its layer.
    eng::Node* scene = townChain(harness, REQ_GET_HIRED_MINERS);
    if (!townOf(scene))
        return nullptr;
    // Answers the last request of the chain with a bare success and no list of hired miners. With
    // nothing older waiting, the next request a row triggers is the one the harness sees.
    harness.answerWithBody(R"({"statusCode":200})");
    return scene;
}

// The town with its chain done, after one of its own requests sent by `send`.
eng::Node* townSends(ScreenHarness& harness, const std::function<void(KRAuthenticationScene*)>& send,
                     ServerRequest tag)
{
    // Both pointers are kept: `send` acts on the layer, while the scene is what the row returns
    // and what its held check starts from.
    eng::Node* scene = settledTown(harness);
    KRAuthenticationScene* layer = townOf(scene);
    if (!layer)
        return nullptr;
    send(layer);
    return sent(harness, scene, tag);
}

// The town after yes to the shop's drill question, the miner walked to the shop by the right arrow.
eng::Node* townDrills(ScreenHarness& harness)
{
    using Town = KRAuthenticationScene;
    // A player who has met the shopkeeper: the first visit's welcome would stop the walk.
    MineDataManager::getInstance()->setShowTutorial(false);
    eng::Node* scene = settledTown(harness);
    Town* town = townOf(scene);
    if (!town)
        return nullptr;
    // Set after the chain's replies, so none of them can change it before the drill question is
    // asked. The sum leaves 500 coins over once kNewMineCoins is taken off.
    KRGameState::setCoins(Town::kNewMineCoins + 500);
    eng::Node* shop = town->getWorldLayer()->getChildByName(Town::kShopName);
    // The drill button is looked up under the shop, so a missing shop leaves it null, and the
    // check before the walk catches both.
    eng::Node* drill = shop ? shop->getChildByTag(Town::TAG_DRILL_MINE) : nullptr;
    eng::Node* arrow = town->getUiLayer()->getChildByName(Town::kRightArrowName);
    // Holds the arrow until the drill button becomes visible, which is how the arrival at the shop
    // is noticed. The arrow is released at that moment or after ten seconds, and a walk that never
    // reaches the shop gives null.
    if (!drill || !harness.hold(arrow, [drill] { return drill->isVisible(); }, kWalkToShopSeconds))
        return nullptr;
    harness.tap(drill);
    // The taps aim at the centre a widget has at that moment, so the question must have finished
    // growing before its yes button is pressed.
    harness.advance(kDrillQuestionSeconds);
    // The two taps use different overloads: the first presses the drill node itself, this one
    // searches below it for the yes button.
    harness.tap(drill, Town::TAG_DRILL_YES);
    return sent(harness, scene, REQ_NEW_MINE);
}

// A mine still running once its exit failed must be ready to try again.
const char* exitHeld(eng::Node* scene)
{
    // The layer must still be attached and running for the complaint to count. A mine that is on
    // its way out, or whose scene no longer holds a play layer, gives null, because there the exit
    // flag is not left over from a failure.
    KRGamePlay* play = playOf(scene);
    return play && play->getParent() && play->isRunning() && play->isExiting() && !play->isLeaving()
        ? "the mine still counts itself exiting after its exit failed" : nullptr;
}

// One edit box to fill: the tag to find it by and the text to type. The text is a borrowed
// pointer, so it must outlive the call; the rows use string constants.
struct Field {
    int tag;
    const char* text;
};

// The account popup opened on `window`, its fields typed and `button` pressed.
eng::Node* accountForm(ScreenHarness& harness, AuthWindow window, std::initializer_list<Field> fields, int button)
{
    // Opened with open() and not openPopup(), so the open-popup flag stays as reset() left it.
    KRLoginPopUp* popup = KRLoginPopUp::createPopup(window);
    harness.open(popup);
    // Results of typing and tapping are not checked here. The callers wait for the request, so a
    // missing field or button that keeps it from being sent ends as null there.
    for (const Field& field : fields)
        harness.setField(popup, field.tag, field.text);
    harness.tap(popup, button);
    return popup;
}

eng::Node* loginForm(ScreenHarness& harness)
{
    return accountForm(harness, AUTH_LOGIN, { { TAG_LOGIN_EMAIL, kEmail }, { TAG_LOGIN_PASSWORD, kPassword } },
                       TAG_LOGIN_LOGIN);
}

// The same constant goes into the password and its confirmation, so the two match and the form is
// not held back by a mismatch.
eng::Node* signUpForm(ScreenHarness& harness)
{
    return accountForm(harness, AUTH_SIGN_UP,
                       { { TAG_SIGN_UP_NAME, kPlayerName }, { TAG_SIGN_UP_EMAIL, kEmail },
                         { TAG_SIGN_UP_PASSWORD, kPassword }, { TAG_SIGN_UP_CONFIRM, kPassword } },
                       TAG_SIGN_UP_SEND);
}

// The recovery window is filled through the login window's e-mail tag; just the window and the
// button differ from loginForm().
eng::Node* recoveryForm(ScreenHarness& harness)
{
    return accountForm(harness, AUTH_FORGOT_PASSWORD, { { TAG_LOGIN_EMAIL, kEmail } }, TAG_LOGIN_RECOVERY);
}

// The account popup's code window after the first step of `form` was answered, the code sent with `button`.
eng::Node* codeStep(ScreenHarness& harness, eng::Node* (*form)(ScreenHarness&), ServerRequest tag, int button)
{
    // Both steps send the same tag. The second wait cannot be satisfied by the first request,
    // because that one is marked answered before the code is typed.
    eng::Node* popup = sent(harness, form(harness), tag);
    if (!popup)
        return nullptr;
    harness.answerWithBody(kCodeMailed);
    // Typed after the reply, once the popup has moved on to its code window. The digits need not
    // match anything, since the harness supplies the replies itself.
    harness.setField(popup, TAG_CODE_FIELD, "482913");
    harness.tap(popup, button);
    return sent(harness, popup, tag);
}

// Opened without raising the open-popup flag, which would keep the HUD silent. The name is given
// before opening, so it is there during the frames open() runs, and the z order of 100 puts the
// layer above siblings with lower values.
KRHUDLayer* hud(ScreenHarness& harness)
{
    KRHUDLayer* layer = KRHUDLayer::create();
    if (layer)
        layer->setName("HUD_LAYER");
    harness.open(layer, 100);
    return layer;
}

} // namespace

// The table is built on the first call and then shared, so the reference stays valid. Rows that
// stop early take the constructor's defaults: no close button, no claim about the popup flag and
// no held check.
const std::vector<ScreenCase>& screenCases()
{
    static const std::vector<ScreenCase> kCases = {
        { "leaderboard ranking", REQ_GET_LEADERBOARD,
          [](ScreenHarness& h) {
              // Nothing is pressed: opening the screen is enough to send the request.
              return sent(h, openPopup(h, KRLeaderboard::createScreen()), REQ_GET_LEADERBOARD);
          },
          KRLeaderboard::TAG_CLOSE_BUTTON, true },
        { "support request", REQ_CUSTOMER_SUPPORT,
          [](ScreenHarness& h) {
              eng::Node* screen = openPopup(h, KRCustomerSupport::createScreen());
              h.setField(screen, KRCustomerSupport::SUPPORT_SUBJECT, "Lost lantern");
              h.setField(screen, KRCustomerSupport::SUPPORT_ISSUE, "It went out.");
              h.tap(screen, KRCustomerSupport::SUPPORT_SUBMIT);
              return sent(h, screen, REQ_CUSTOMER_SUPPORT);
          },
          KRCustomerSupport::SUPPORT_CLOSE, true },
        { "settings name change", REQ_UPDATE_USER,
          [](ScreenHarness& h) {
              auto* screen = KRSettingsScreen::createScreen();
              openPopup(h, screen);
              h.setField(screen, KRSettingsScreen::SETTINGS_NAME_FIELD, kPlayerName);
              // Gives the answer to the rename question directly, without showing the popup. The
              // next row reaches the same request through the real buttons.
              screen->okButtonAction(POPUP_UPDATE_USERNAME);
              return sent(h, screen, REQ_UPDATE_USER);
          } },
        { "settings name change on close", REQ_UPDATE_USER,
          [](ScreenHarness& h) -> eng::Node* {
              auto* screen = KRSettingsScreen::createScreen();
              openPopup(h, screen);
              h.setField(screen, KRSettingsScreen::SETTINGS_NAME_FIELD, kPlayerName);
              h.tap(screen, KRSettingsScreen::SETTINGS_CLOSE);
              // Gives the question raised by closing a second to appear before its button is
              // pressed.
              h.advance(1);
              // The search for the OK button is confined to the rename popup. If that popup did
              // not come up, getChildByTag gives null, tap returns false and the row reports null.
              return h.tap(screen->getChildByTag(POPUP_UPDATE_USERNAME), TAG_POPUP_OK)
                  ? sent(h, screen, REQ_UPDATE_USER) : nullptr;
          } },
        { "shop item list", REQ_GET_GAME_DATA,
          [](ScreenHarness& h) { return sent(h, openPopup(h, KRShop::showShopPopup()), REQ_GET_GAME_DATA); },
          KRShop::TAG_CLOSE_BUTTON },
        { "shop trade", REQ_SHOP,
          [](ScreenHarness& h) -> eng::Node* {
              // Well above the store prices of 8 and 20 in kGameData, so lack of money does not
              // stop the trade.
              KRGameState::setCoins(500);
              auto* shop = dynamic_cast<KRShop*>(shopLoaded(h));
              // The cast turns a null shop into null, and the test for an empty list protects the
              // at(0) below, which needs at least one item.
              if (!shop || shop->shopItems.empty())
                  return nullptr;
              // Picks the item by writing the field, in place of a tap on the list.
              shop->selectedItem = shop->shopItems.at(0);
              shop->buySellItem(1);
              return sent(h, shop, REQ_SHOP);
          },
          KRShop::TAG_CLOSE_BUTTON },
        { "backpack item list", REQ_GET_GAME_DATA,
          [](ScreenHarness& h) { return sent(h, backPackFilled(h), REQ_GET_GAME_DATA); },
          KRBackPack::TAG_CLOSE_BUTTON },
        { "backpack save", REQ_UPDATE_BAGPACK_ITEM,
          [](ScreenHarness& h) -> eng::Node* {
              eng::Node* pack = sent(h, backPackFilled(h), REQ_GET_GAME_DATA);
              if (!pack)
                  return nullptr;
              // The list must be answered before the save. While unanswered it would remain the
              // oldest request, and the wait for the save would end in null.
              h.answerWithBody(kGameData);
              h.tap(pack, KRBackPack::TAG_DONE);
              return sent(h, pack, REQ_UPDATE_BAGPACK_ITEM);
          },
          KRBackPack::TAG_CLOSE_BUTTON },
        { "hire board miners", REQ_GET_MINERS,
          [](ScreenHarness& h) { return sent(h, hireBoard(h), REQ_GET_MINERS); }, TAG_POPUP_CANCEL },
        { "hire board hire", REQ_HIRE_MINER,
          [](ScreenHarness& h) -> eng::Node* {
              auto* board = dynamic_cast<KRHireMiner*>(sent(h, hireBoard(h), REQ_GET_MINERS));
              if (!board)
                  return nullptr;
              // The miners have to arrive before the hire callback is called, both to fill the
              // board and to clear the way for the hire request.
              h.answerWithBody(kMiners);
              board->priceButtonCallback(0, nullptr);
              return sent(h, board, REQ_HIRE_MINER);
          },
          TAG_POPUP_CANCEL },
        { "map miners", REQ_GET_MINERS,
          [](ScreenHarness& h) { return sent(h, openPopup(h, KRMap::showShopPopup()), REQ_GET_MINERS); },
          TAG_POPUP_CANCEL },
        { "map hired miners", REQ_GET_HIRED_MINERS,
          [](ScreenHarness& h) -> eng::Node* {
              eng::Node* map = sent(h, openPopup(h, KRMap::showShopPopup()), REQ_GET_MINERS);
              if (!map)
                  return nullptr;
              h.answerWithBody(kMiners);
              // No tap is needed in between: the reply to the first request makes the map send the
              // second.
              return sent(h, map, REQ_GET_HIRED_MINERS);
          },
          TAG_POPUP_CANCEL },
        { "home session reset", REQ_RESET_SESSION,
          [](ScreenHarness& h) { return homeSends(h, &KRHomeScene::resetLastGameSessionData, REQ_RESET_SESSION); } },
        { "home tile redistribution", REQ_TILE_REDISTRIBUTION,
          [](ScreenHarness& h) { return homeSends(h, &KRHomeScene::redistrbuteTiles, REQ_TILE_REDISTRIBUTION); } },
        { "terms acceptance", REQ_UPDATE_USER,
          [](ScreenHarness& h) -> eng::Node* {
              eng::Node* popup = openPopup(h, KRTAndC::createScene());
              h.tap(popup, KRTAndC::TAG_CONFIRM);
              return sent(h, popup, REQ_UPDATE_USER);
          } },
        { "login", REQ_LOGIN, [](ScreenHarness& h) { return sent(h, loginForm(h), REQ_LOGIN); } },
        { "HUD withdrawal code", REQ_WITHDRAW_REQUEST,
          [](ScreenHarness& h) -> eng::Node* {
              // The code is handed to the layer directly, so the row does not depend on the popup
              // where a player would type it.
              KRHUDLayer* layer = hud(h);
              if (!layer)
                  return nullptr;
              layer->withdrawalOTP("123456");
              return sent(h, layer, REQ_WITHDRAW_REQUEST);
          } },
        { "town game data", REQ_GET_GAME_DATA, [](ScreenHarness& h) { return town(h); } },
        { "town user stats", REQ_GET_USER_STATS,
          [](ScreenHarness& h) { return townChain(h, REQ_GET_USER_STATS); } },
        { "town miners", REQ_GET_MINERS, [](ScreenHarness& h) { return townChain(h, REQ_GET_MINERS); } },
        { "town hired miners", REQ_GET_HIRED_MINERS,
          [](ScreenHarness& h) { return townChain(h, REQ_GET_HIRED_MINERS); } },
        { "town hire completion", REQ_COMPLETE_HIRED_MINER,
          [](ScreenHarness& h) {
              return townSends(h, [](KRAuthenticationScene* t) { t->completehiredMinerRequest("hire-1"); },
                               REQ_COMPLETE_HIRED_MINER);
          } },
        { "town eat", REQ_UPDATE_TILE_PROPS,
          [](ScreenHarness& h) {
              // Loaves are put in the bag before the town is built, so there is something to eat
              // when the bread button is delegated.
              KRGameState::setBreadCountInBag(2);
              return townSends(h, [](KRAuthenticationScene* t) { t->hudButtonDelegate(TOOL_BREAD); },
                               REQ_UPDATE_TILE_PROPS);
          },
          0, false,
          [](eng::Node* scene) -> const char* {
              // Looks the layer up again, because the town may have been left by the time the
              // check runs; no layer means nothing is held. A pending flag that outlives its reply
              // is what gets reported.
              KRAuthenticationScene* t = townOf(scene);
              return t && t->isTilePropPending() ? "the town still waits for its eat reply" : nullptr;
          } },
        { "town bag switch", REQ_UPDATE_USER_STATS,
          [](ScreenHarness& h) {
              // Plays the OK of the small backpack question without opening that popup.
              return townSends(h, [](KRAuthenticationScene* t) { t->okButtonAction(POPUP_SMALL_BACKPACK); },
                               REQ_UPDATE_USER_STATS);
          } },
        { "mine tiles", REQ_GET_TILES, [](ScreenHarness& h) { return sent(h, mine(h), REQ_GET_TILES); } },
        { "mine health and water", REQ_UPDATE_USER_STATS,
          [](ScreenHarness& h) {
              return mineSends(h, [](KRGamePlay* play) {
                  // Written once the mine is loaded and just before the send, so nothing from
                  // loading comes between the value and the request.
                  KRGameState::setHealthPercentage(50);
                  play->updateUserStats();
              }, REQ_UPDATE_USER_STATS);
          } },
        { "mine tile dug", REQ_TILE_MINE,
          [](ScreenHarness& h) {
              return mineSends(h, [](KRGamePlay* play) {
                  // Tiles are indexed row by row, so subtracting one row's width names the tile in
                  // the same column of the previous row: with ten columns, 25 would give 15. The
                  // start tile must therefore not lie in the first row.
                  play->changeTileDataStatus(play->getCurrentTileIndex() - test::TilesReplyBuilder::kColumns, false, true);
              }, REQ_TILE_MINE);
          } },
        { "mine exit", REQ_PROPER_EXIT,
          [](ScreenHarness& h) { return mineSends(h, [](KRGamePlay* play) { play->properExitMine(); }, REQ_PROPER_EXIT); },
          0, false, exitHeld },
        { "mine SOS evacuation", REQ_SOS_BUTTON,
          [](ScreenHarness& h) {
              return mineSends(h, [](KRGamePlay* play) { play->sosButtonPressed(SOS_EVACUATE); }, REQ_SOS_BUTTON);
          } },
        { "mine SOS hospital", REQ_SOS_BUTTON,
          [](ScreenHarness& h) {
              return mineSends(h, [](KRGamePlay* play) { play->sosButtonPressed(SOS_HOSPITAL); }, REQ_SOS_BUTTON);
          } },
        { "mine last tile", REQ_LAST_TILE_PROP_RECOVERY,
          [](ScreenHarness& h) {
              return mineSends(h, [](KRGamePlay* play) { play->lastTileResponse(true); }, REQ_LAST_TILE_PROP_RECOVERY);
          } },
        { "mine die user", REQ_DIE_USER,
          [](ScreenHarness& h) { return mineSends(h, [](KRGamePlay* play) { play->updateUserDieBag(); }, REQ_DIE_USER); } },
        { "mine ladder broken by debris", REQ_UPDATE_TILE_PROPS,
          [](ScreenHarness& h) {
              return mineSends(h, [](KRGamePlay* play) {
                  // Acts on the tile the miner stands on. The bread row below sends the same
                  // request tag with another prop and operation, so both kinds of update get their
                  // replies.
                  play->updateTileProp(play->getCurrentTileIndex(), PROP_LADDER, PROP_OP_BROKEN);
              }, REQ_UPDATE_TILE_PROPS);
          } },
        { "hospital healing", REQ_UPDATE_USER_STATS, [](ScreenHarness& h) { return hospital(h); } },
        { "mine bag collected", REQ_COLLECT_BAG,
          [](ScreenHarness& h) {
              return mineSends(h, [](KRGamePlay* play) { play->updateCollectBag(play->getCurrentTileIndex()); },
                               REQ_COLLECT_BAG);
          } },
        { "mine bread eaten", REQ_UPDATE_TILE_PROPS,
          [](ScreenHarness& h) {
              return mineSends(h, [](KRGamePlay* play) { play->updateTileProp(0, PROP_FOOD, PROP_OP_ADD); },
                               REQ_UPDATE_TILE_PROPS);
          } },
        { "town new mine", REQ_NEW_MINE, [](ScreenHarness& h) { return townDrills(h); } },
        { "sign-up", REQ_REGISTER, [](ScreenHarness& h) { return sent(h, signUpForm(h), REQ_REGISTER); } },
        { "sign-up code", REQ_REGISTER,
          [](ScreenHarness& h) { return codeStep(h, signUpForm, REQ_REGISTER, TAG_CODE_SIGN_UP_CONTINUE); } },
        { "login code", REQ_LOGIN,
          [](ScreenHarness& h) { return codeStep(h, loginForm, REQ_LOGIN, TAG_CODE_LOGIN_CONTINUE); } },
        { "password recovery", REQ_FORGOT_PASSWORD,
          [](ScreenHarness& h) { return sent(h, recoveryForm(h), REQ_FORGOT_PASSWORD); } },
        { "password reset", REQ_RESET_PASSWORD,
          [](ScreenHarness& h) -> eng::Node* {
              // Takes two requests with different tags: the recovery request has to be answered
              // before the popup offers the reset fields.
              eng::Node* popup = sent(h, recoveryForm(h), REQ_FORGOT_PASSWORD);
              if (!popup)
                  return nullptr;
              h.answerWithBody(R"({"statusCode":200,"msg":"Mail sent"})");
              // The new password and its confirmation must be equal, and both are typed after the
              // reply.
              h.setField(popup, TAG_RESET_PASSWORD, kPassword);
              h.setField(popup, TAG_RESET_CONFIRM, kPassword);
              h.setField(popup, TAG_RESET_CODE, "482913");
              // The panel carries the reset button's tag too.
              h.tap(popup->getChildByTag(KRLoginPopUp::TAG_LOGIN_PANEL), TAG_LOGIN_RESET);
              return sent(h, popup, REQ_RESET_PASSWORD);
          } },
        { "pause screen ad reward", REQ_UPDATE_USER_STATS,
          [](ScreenHarness& h) -> eng::Node* {
              KRPauseScreen* pause = KRPauseScreen::createScreen();
              if (!openPopup(h, pause))
                  return nullptr;
              // Stands in for the ad service reporting a finished ad, so no ad has to be played.
              pause->adsDidFinish(25);
              return sent(h, pause, REQ_UPDATE_USER_STATS);
          },
          KRPauseScreen::TAG_PAUSE_RESUME, true },
        { "streak day", REQ_GET_GAME_DATA,
          [](ScreenHarness& h) { return sent(h, openPopup(h, KRStreak::create()), REQ_GET_GAME_DATA); }, TAG_POPUP_OK,
          true },
        { "treasure map claim", REQ_MAP_WITHDRAW_REQUEST,
          [](ScreenHarness& h) {
              // The five setters share one signature, so a list of function pointers lets a single
              // loop give each count the value 1. The counts and the wallet are set before the map
              // is created, so it finds them whenever it reads them.
              for (void (*setCount)(int) : { KRGameState::setTL_MapCount, KRGameState::setBL_MapCount,
                                             KRGameState::setM_MapCount, KRGameState::setTR_MapCount,
                                             KRGameState::setBR_MapCount })
                  setCount(1);
              KRPlayerProfileData::getInstance()->setPlayerwalletAddress(kWallet);
              eng::Node* map = openPopup(h, KRTreasureMapHunt::create());
              h.tap(map, KRTreasureMapHunt::TAG_MAP_COLLECT);
              return sent(h, map, REQ_MAP_WITHDRAW_REQUEST);
          },
          TAG_POPUP_OK, true },
        { "mine ad reward", REQ_UPDATE_USER_STATS,
          [](ScreenHarness& h) {
              // The same callback as in the pause screen row, here received by the mine, whose own
              // reply handling is then the one exercised.
              return mineSends(h, [](KRGamePlay* play) { play->adsDidFinish(25); }, REQ_UPDATE_USER_STATS);
          } },
    };
    return kCases;
}

} // namespace fuzz
