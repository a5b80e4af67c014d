/*
 * Turns touches on the town's bags, shop door, job boards and drill button into screens, questions
 * and server requests. The touch handlers share one rule, kept in pressSoundsReleaseActs: the
 * press makes the sound and the release does the work. Screens and pop-ups take this scene as
 * their delegate and are then hung on uiLayer. The drill question is different, as it hangs on the
 * drill button itself in the world layer, and whether its panel is there is the only record of it
 * being open.
 */
#include "game/town/KRAuthenticationScene.h"

#include "game/town/KRHireMiner.h"
#include "game/town/KRMap.h"
#include "game/server/SignedInRequest.h"
#include "game/town/TownLayout.h"

#include "game/shop/KRBackPack.h"
#include "game/shop/KRShop.h"

#include "game/server/JsonText.h"

#include "game/core/KRActivityIndicator.h"
#include "game/core/KRGameState.h"
#include "game/core/KRPopUp.h"
#include "game/core/PopUpFlag.h"
#include "game/core/SharedArt.h"
#include "game/core/SoundManager.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/EaseElasticOut.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ScaleTo.h"
#include "engine/scene/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace {

constexpr int kNoTag = -1;

// A bag button that can be used, and one of which the player owns none.
constexpr uint8_t kBagOpacity = 225;
constexpr uint8_t kNoBagOpacity = 150;

// The drill question hangs from the drill button over a transparent blocker that closes it.
constexpr const char* kDrillBlockerImage = "StartSceneBG.png";
constexpr float kDrillBlockerScale = 5.0f;
constexpr float kDrillBlockerGlobalZ = 1000;
constexpr float kDrillPopupGlobalZ = 1001;
constexpr const char* kDrillPanelImage = "DrillMinePopup.png";
constexpr eng::Vec2 kTopRight { 1, 1 };
// Counted in drill button widths, for the panel's right edge. With a button 200 wide that edge
// sits at x = 260, and since the panel ends up 400 wide it reaches from -140 to 260 in the
// button's own coordinates.
constexpr float kDrillPanelX = 1.3f;
constexpr const char* kDrillFont = SharedArt::kFont;
constexpr eng::Vec2 kDrillWarningAt { 0.5f, 0.7f };
constexpr int kDrillWarningSize = 40;
constexpr float kDrillWarningWidthShare = 0.95f;
constexpr eng::Vec2 kDrillQuestionAt { 0.5f, 0.45f };
constexpr int kDrillQuestionSize = 60;
constexpr const char* kYesImage = "Yes.png";
constexpr const char* kNoImage = "No.png";
constexpr eng::Vec2 kYesAt { 0.27f, 0.2f };
constexpr eng::Vec2 kNoAt { 0.73f, 0.2f };
constexpr float kAnswerWidthShare = 0.25f;
// The panel grows to twice the drill button's width, stretching a little higher on the way.
constexpr float kDrillPanelButtonWidths = 2.0f;
constexpr float kDrillStretch = 1.1f;
constexpr float kDrillGrowSeconds = 0.5f;
constexpr float kDrillElasticPeriod = 0.3f;

constexpr eng::Vec2 kMiddle { 0.5f, 0.5f };

} // namespace

// Called at the end of onUserStatsReply, when the owned counts have been stored. Without the world
// layer, the caravan or either of the two buttons it changes nothing, so one missing button also
// leaves the other as it was.
void KRAuthenticationScene::updateBag()
{
    eng::Node* caravan = worldLayer ? worldLayer->getChildByName(kCaravanName) : nullptr;
    auto* small = caravan ? caravan->getChildByTag<eng::Button>(TAG_SMALL_BAG) : nullptr;
    auto* medium = caravan ? caravan->getChildByTag<eng::Button>(TAG_MEDIUM_BAG) : nullptr;
    if (!small || !medium)
        return;
    // An owned count of 0 gives opacity 150 and a disabled button, so bagTouched is reached only
    // for a bag the player has. A count of 1 or more gives 225.
    const auto show = [](eng::Button* button, int owned) {
        button->setOpacity(owned > 0 ? kBagOpacity : kNoBagOpacity);
        button->setEnabled(owned > 0);
    };
    show(small, KRGameState::getSmallBackpackCount());
    show(medium, KRGameState::getMediumBackpackCount());
}

// Tells a handler whether this touch event is the one to act on. BEGAN plays the sound and returns
// false, ENDED returns true, and CANCELED returns true only for callers that ask for it. Call it
// once per event, as a second call on BEGAN would play the sound twice.
bool KRAuthenticationScene::pressSoundsReleaseActs(eng::Widget::TouchEventType type, SOUNDENUM sound,
                                                   bool cancelActs) const
{
    using Type = eng::Widget::TouchEventType;
    if (type == Type::BEGAN)
        SoundManager::playSoundByTag(sound, kSoundVolume, false);
    // A cancel that arrives while the director is leaving this scene does not count, so no screen
    // or question is opened on a town that is going away.
    return type == Type::ENDED
        || (cancelActs && type == Type::CANCELED && !eng::Director::getInstance().isLeaving(this));
}

// Passes true for cancelActs, so a touch that ends as CANCELED still opens the bag or asks the
// question.
void KRAuthenticationScene::bagTouched(eng::Ref*, eng::Widget::TouchEventType type, const char* bagType)
{
    if (!pressSoundsReleaseActs(type, SOUND_BUTTON_CLICK, true))
        return;
    // The bag already in use opens at once. Choosing the other one needs a confirmation first, and
    // nothing about the current bag changes here.
    if (KRGameState::getBagPackType() == bagType) {
        openBackPack();
        return;
    }
    // bagType is a plain character pointer, so the std::string makes this a comparison of text and
    // not of addresses. Whatever is not the small bag is treated as the medium one.
    const bool small = bagType == std::string(kSmallBagType);
    KRPopUp* question = KRPopUp::showPopUpWith("Message", small ? kSmallBagQuestion : kMediumBagQuestion, true,
                                               small ? POPUP_SMALL_BACKPACK : POPUP_MEDIUM_BACKPACK, "Ok", "Cancel");
    if (!question)
        return;
    question->setPopUpDelegate(this);
    uiLayer->addChild(question, kBagConfirmationZ);
}

// Shared last step for the backpack, shop, hire board and map. Callers may hand over null: they
// skip only the delegate, and the failure is logged here with the name given in what.
bool KRAuthenticationScene::openScreen(eng::Node* screen, const char* what)
{
    if (!screen) {
        eng::log("The town could not open the %s", what);
        return false;
    }
    uiLayer->addChild(screen, kScreenZ);
    return true;
}

void KRAuthenticationScene::openBackPack()
{
    KRBackPack* backPack = KRBackPack::showShopPopup();
    if (backPack)
        backPack->backPackDelegate(this);
    openScreen(backPack, "backpack");
}

void KRAuthenticationScene::updateBagType(std::string bagPackId)
{
    // A switch without the account would bring a 401, which wipes the stored game.
    const std::string body = R"({"bagPackId":")" + JsonText::escape(bagPackId) + R"("})";
    // The switch is marked as sent only when put reports success. onBagSwitchReply changes the bag
    // only while a switch is pending, so a request that was refused must not leave one behind.
    if (SignedInRequest::put(nullptr, this, body, REQ_UPDATE_USER_STATS))
        bagSwitch.sent();
}

void KRAuthenticationScene::enterShopTouched(eng::Widget::TouchEventType type)
{
    if (!pressSoundsReleaseActs(type, SOUND_DOOR_OPEN))
        return;
    KRShop* shop = KRShop::showShopPopup();
    if (shop)
        shop->setShopDelegate(this);
    openScreen(shop, "shop");
}

// The order of the checks decides what the player notices. Far from the board there is not even a
// click, while a board still closed for lack of mined tiles clicks and then explains itself.
// Nearness is tested on every event, so pressing close by and releasing after moving away opens
// nothing.
void KRAuthenticationScene::boardTouched(eng::Widget::TouchEventType type, bool hireBoard)
{
    // Away from the board its buttons are only pictures.
    if (!isNearJobBoard)
        return;
    if (!pressSoundsReleaseActs(type, SOUND_BUTTON_CLICK))
        return;
    // Reaching the limit exactly is enough: only a count below kJobBoardMinedTiles gets the
    // message.
    if (KRGameState::getMinedTilesCount() < kJobBoardMinedTiles) {
        showMessage(kBoardClosedText);
        return;
    }
    openBoardScreen(hireBoard);
}

void KRAuthenticationScene::showMessage(const std::string& text)
{
    KRPopUp* message = KRPopUp::showPopUpWith("Message", text, false, POPUP_MESSAGE, "Ok", "");
    if (!message)
        return;
    message->setPopUpDelegate(this);
    uiLayer->addChild(message, Z_POPUP);
}

// Serves the drill button and everything in its question, told apart by tag. A raised PopUpFlag
// drops the event before the sound, so these buttons stay silent too.
void KRAuthenticationScene::buttonCallback(eng::Ref* sender, eng::Widget::TouchEventType type)
{
    if (PopUpFlag::isRaised())
        return;
    if (!pressSoundsReleaseActs(type, SOUND_BUTTON_CLICK))
        return;
    auto* button = dynamic_cast<eng::Node*>(sender);
    if (!button)
        return;
    switch (button->getTag()) {
    // All three lead to the same toggle. With the question closed the drill button opens it; with
    // it open, the button, No and the blocker each close it.
    case TAG_DRILL_MINE:
    case TAG_DRILL_NO:
    case TAG_DRILL_BLOCKER: addSubInfoPopOut(button); break;
    case TAG_DRILL_YES: drillYes(); break;
    default: break;
    }
}

void KRAuthenticationScene::drillYes()
{
    eng::Node* shop = worldLayer->getChildByName(kShopName);
    // The question is open when Yes is pressed, so this toggle closes it. It comes before the coin
    // check so that the message, if there is one, does not appear beneath the drill panel.
    if (eng::Node* drill = shop ? shop->getChildByTag(TAG_DRILL_MINE) : nullptr)
        addSubInfoPopOut(drill);
    // A balance equal to the price is enough. Nothing is deducted yet: the coins go down in
    // onNewMineReply, so a request without a reply costs the player nothing on screen.
    if (KRGameState::getCoins() >= kNewMineCoins)
        sendNewMine();
    else
        showMessage(kNoCoinsForMineText);
}

void KRAuthenticationScene::sendNewMine()
{
    // Without the account nothing is sent and no busy indicator goes up.
    SignedInRequest::post(this, this, "", REQ_NEW_MINE);
}

// Opens or closes the drill question. To open it, button must be the drill button, because the
// panel and blocker become its children and the closing branch looks for them only under the node
// tagged TAG_DRILL_MINE. The swipe sound plays in both directions.
void KRAuthenticationScene::addSubInfoPopOut(eng::Node* button)
{
    SoundManager::playSoundByTag(SOUND_POPUP_SWIPE, kSoundVolume, false);
    eng::Node* shop = worldLayer->getChildByName(kShopName);
    // Looked up from the shop and not taken from button, since the sender may be No or the
    // blocker, which are not the panel's parent.
    eng::Node* drill = shop ? shop->getChildByTag(TAG_DRILL_MINE) : nullptr;
    if (drill && drill->getChildByTag(TAG_DRILL_POPUP)) {
        // Both go together. A blocker left behind would be invisible and would keep catching
        // touches around the button.
        drill->removeChildByTag(TAG_DRILL_POPUP);
        drill->removeChildByTag(TAG_DRILL_BLOCKER);
        return;
    }
    if (!button)
        return;
    const auto callback = [this](eng::Ref* sender, eng::Widget::TouchEventType type) { buttonCallback(sender, type); };

    eng::Button* blocker = createButton(kDrillBlockerImage, TAG_DRILL_BLOCKER, { 0, 0 }, button, callback,
                                        kDrillBlockerScale);
    // Fully transparent, yet still a button, so a touch beside the panel reaches buttonCallback
    // and closes the question.
    blocker->setOpacity(0);
    blocker->setGlobalZOrder(kDrillBlockerGlobalZ);

    const float buttonWidth = button->getContentSize().width;
    // Built without a parent, then filled, and added to the button only once its labels and
    // answers are in place.
    BaseSprite* panel = createSprite(kDrillPanelImage, TAG_DRILL_POPUP, { kDrillPanelX * buttonWidth, 0 }, nullptr, 0);
    panel->setAnchorPoint(kTopRight);
    const eng::Size size = panel->getContentSize();
    const eng::Color3B white { 255, 255, 255 };
    eng::Label* warning = createTTFLabelWithoutBoundry(kDrillWarningText, TownLayout::within(panel, kDrillWarningAt.x,
        kDrillWarningAt.y), kMiddle, panel, white, kDrillFont, kDrillWarningSize, kNoTag);
    warning->setMaxLineWidth(kDrillWarningWidthShare * size.width);
    warning->setAlignment(eng::TextHAlignment::Center);
    eng::Label* question = createTTFLabelWithoutBoundry(kDrillQuestionText, TownLayout::within(panel,
        kDrillQuestionAt.x, kDrillQuestionAt.y), kMiddle, panel, white, kDrillFont, kDrillQuestionSize, kNoTag);
    eng::Button* yes = createButton(kYesImage, TAG_DRILL_YES, TownLayout::within(panel, kYesAt.x, kYesAt.y), panel,
                                    callback, 1.0f);
    // Each answer is sized from the panel's unscaled width, so it grows with the panel. On a panel
    // 500 wide the target is 125.
    TownLayout::fitWidth(yes, kAnswerWidthShare * size.width, kYesImage);
    eng::Button* no = createButton(kNoImage, TAG_DRILL_NO, TownLayout::within(panel, kNoAt.x, kNoAt.y), panel,
                                   callback, 1.0f);
    TownLayout::fitWidth(no, kAnswerWidthShare * size.width, kNoImage);
    button->addChild(panel);

    // For a button 200 wide and a panel 500 wide this is 2 * 200 / 500 = 0.8. The first half
    // second then heads for 0.8 by 0.88 and the second for 0.8 both ways. A panel of zero width
    // keeps scale 1 and avoids the division.
    const float scale = size.width > 0 ? kDrillPanelButtonWidths * buttonWidth / size.width : 1.0f;
    panel->runAction(eng::EaseElasticOut::create(
        eng::Sequence::create({ eng::ScaleTo::create(kDrillGrowSeconds, scale, kDrillStretch * scale),
                                eng::ScaleTo::create(kDrillGrowSeconds, scale) }),
        kDrillElasticPeriod));
    // Every part gets the order by itself, one above the blocker's 1000. Yes and No have to lie
    // over the blocker, or it would take their touches.
    for (eng::Node* node : { static_cast<eng::Node*>(panel), static_cast<eng::Node*>(warning),
                             static_cast<eng::Node*>(question), static_cast<eng::Node*>(yes),
                             static_cast<eng::Node*>(no) })
        node->setGlobalZOrder(kDrillPopupGlobalZ);
}

void KRAuthenticationScene::openBoardScreen(bool hireBoard)
{
    if (hireBoard) {
        KRHireMiner* board = KRHireMiner::showShopPopup();
        if (board)
            board->setHireMinerDelegate(this);
        openScreen(board, "hire board");
        return;
    }
    KRMap* map = KRMap::showShopPopup();
    if (map)
        map->setMapDelegate(this);
    openScreen(map, "hired-miners map");
}
