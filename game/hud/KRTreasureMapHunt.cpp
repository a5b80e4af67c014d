/*
 * Builds the treasure-map popup from the stored piece counts, lets the player claim the treasure
 * once no piece is missing, and rebuilds the map after a successful claim. The fixed piece table
 * feeds two working lists, one of pieces and one of outlines, which the map area turns into
 * buttons and sprites and then animates. A claim goes out only with a wallet address on the
 * profile; its reply lowers the stored counts first, because the rebuild reads them again.
 * Positions and sizes are fractions of the parent, so children are laid out before that parent is
 * scaled to the window.
 */
#include "game/hud/KRTreasureMapHunt.h"

#include "game/hud/KRTreasureMapHuntDelegate.h"
#include "game/hud/HudLayout.h"
#include "game/hud/PopupMessage.h"

#include "game/server/KRServerListener.h"
#include "game/server/SignedInRequest.h"

#include "game/core/GameUtils.h"
#include "game/core/KRActivityIndicator.h"
#include "game/core/KRGameState.h"
#include "game/core/KRPlayerProfileData.h"
#include "game/core/KRPopUp.h"
#include "game/core/LayoutScale.h"
#include "game/core/PopUpFlag.h"
#include "game/core/PopupResult.h"
#include "game/core/SaturatingCount.h"
#include "game/core/SharedArt.h"
#include "game/core/WBXAppManager.h"

#include "engine/assets/TextureCache.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/Factory.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/MoveTo.h"
#include "engine/scene/Sequence.h"
#include "engine/scene/Spawn.h"
#include "engine/scene/TargetedAction.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

const char* const kFont = SharedArt::kFont;
const eng::Color3B kGold { 255, 215, 0 };
const eng::Color3B kDarkBrown = SharedArt::kDarkBrown;
const eng::Color3B kOffWhite { 250, 249, 246 };
// Shared by the heading, the outlines and the badges, so a lookup by this tag cannot single one
// out.
constexpr int TAG_PLAIN = 8;
constexpr int TAG_TEXT = -1;

const char* const kPanelImage = "popupTreasureMap.png";
const char* const kHeadingImage = "HeadingTreasureMap.png";
const char* const kCloseImage = "Close_Button_Red.png";
const char* const kCollectImage = "collect_btn.png";
const char* const kBadgeImage = "map_count.png";

const char* const kNoWalletText =
    "Please add wallet address before Withdrawal Request.\n Pause screen > Settings Screen > add Wallet.";
const char* const kClaimedText = "Your treasure will be in your Raven wallet soon!";

// The blocker's centre, of the window.
constexpr eng::Vec2 kBlockerAt { 0.5f, 0.455f };
// Of the window's height. It is applied after the panel's children are in place, so they scale
// along with it.
constexpr float kPanelHeight = 0.85f;

// Of the panel.
constexpr eng::Vec2 kHeadingAt { 0.5f, 0.975f };
constexpr float kHeadingHeight = 0.14f;
constexpr eng::Vec2 kCloseAt { 0.95f, 0.95f };
constexpr float kCloseWidth = 0.117f;

// The information layers: of the collected-map layer's height.
constexpr float kInfoHeight = 0.3f;
// With the height of 0.3 this layer spans 0.58 to 0.88 of the collected-map layer, and the
// missing-pieces layer below spans 0.625 to 0.925. They overlap, which works because just one of
// them is visible at a time.
constexpr float kAllFoundBottom = 0.58f;
constexpr float kMissingBottom = 0.625f;
// Alpha zero: the layer serves to group and place its children, and its grey is not seen.
constexpr eng::Color4B kInfoColour { 180, 180, 180, 0 };

// The map area: of the collected-map layer.
constexpr float kMapHeight = 0.5f;
// Where the bottom middle of the area sits, slightly below the layer's lower edge.
constexpr eng::Vec2 kMapAt { 0.5f, -0.03f };
// The area starts as wide as the layer and half as high, so this growth draws it 1.4 times as wide
// and 0.7 times as high. With its bottom at -0.03 the top then reaches 0.67 of the layer's height.
constexpr float kMapGrowth = 1.4f;
// Every piece and outline is drawn at the scale that makes the first piece half the map's height.
constexpr float kPieceHeight = 0.5f;
// Of the first piece image's height.
constexpr float kBadgeHeight = 0.2f;

// One centred line or paragraph on an information layer. The position and the line width are
// fractions of that layer; the size is the font size handed to the label.
struct Text {
    const char* text;
    eng::Vec2 at;
    int size;
    eng::Color3B colour;
    float lineWidth;
};

const Text kCongratulations { "Congratulations!!!", { 0.5f, 0.9f }, 32, kGold, 0.8f };
const Text kAllCollected { "You Have Collected All The Map Pieces", { 0.5f, 0.72f }, 26, kGold, 0.8f };
const Text kExitMine { "Please Exit the mine to collect treasure.", { 0.5f, 0.37f }, 30, kOffWhite, 0.9f };
// The number in the text is fixed, so it has to be kept in step with the length of the piece
// table.
const Text kFindAll { "Find all 5 map pieces and you can claim your treasure in your Raven wallet!", { 0.5f, 0.45f },
                      32, kGold, 0.85f };
constexpr eng::Vec2 kCollectAt { 0.5f, 0.37f };
constexpr float kCollectWidth = 0.5f;

// The fixed description of one piece. The count is reached through a getter and a setter, so every
// call goes to the stored value; start and fit are fractions of the map area, the badge position
// is a fraction of the piece itself.
struct PieceData {
    int tag;
    int (*count)();
    void (*setCount)(int);
    const char* image;
    eng::Vec2 start;
    eng::Vec2 fit;
    eng::Vec2 badge;
    const char* shadow;
};

// TL, BL, M, TR, BR; each outline lies where its piece fits.
const std::array<PieceData, 5> kPieces { {
    { KRTreasureMapHunt::TAG_MAP_PIECE_TL, KRGameState::getTL_MapCount, KRGameState::setTL_MapCount,
      "TL.png", { 0.32f, 0.69f }, { 0.36f, 0.62f },
      { 0.146f, 0.903f }, "TL_Shadow.png" },
    { KRTreasureMapHunt::TAG_MAP_PIECE_BL, KRGameState::getBL_MapCount, KRGameState::setBL_MapCount,
      "BL.png", { 0.34f, 0.33f }, { 0.38f, 0.37f },
      { 0.087f, 0.92f }, "BL_Shadow.png" },
    { KRTreasureMapHunt::TAG_MAP_PIECE_M, KRGameState::getM_MapCount, KRGameState::setM_MapCount,
      "M.png", { 0.53f, 0.59f }, { 0.53f, 0.55f },
      { 0.242f, 0.847f }, "M_Shadow.png" },
    { KRTreasureMapHunt::TAG_MAP_PIECE_TR, KRGameState::getTR_MapCount, KRGameState::setTR_MapCount,
      "TR.png", { 0.7f, 0.685f }, { 0.66f, 0.615f },
      { 0.752f, 0.932f }, "TR_Shadow.png" },
    { KRTreasureMapHunt::TAG_MAP_PIECE_BR, KRGameState::getBR_MapCount, KRGameState::setBR_MapCount,
      "BR.png", { 0.665f, 0.3f }, { 0.625f, 0.34f },
      { 0.856f, 0.544f }, "BR_Shadow.png" },
} };

// Makes a full-width strip of the parent whose lower edge lies at the given fraction of the
// parent's height. The parent needs its final content size by then, since the strip's size is
// computed once.
eng::LayerColor* infoLayer(eng::Node* parent, float bottom, const char* name)
{
    const eng::Size size = parent->getContentSize();
    eng::LayerColor* layer = eng::LayerColor::create(kInfoColour, size.width, kInfoHeight * size.height);
    layer->setPosition(0, bottom * size.height);
    layer->setName(name);
    parent->addChild(layer);
    return layer;
}

void addText(eng::Node* layer, const Text& text)
{
    eng::Label* label = BaseLayer::createTTFLabelWithoutBoundry(
        text.text, HudLayout::fractionOf(layer, text.at), { 0.5f, 0.5f }, layer, text.colour, kFont,
        text.size, TAG_TEXT);
    // Long texts wrap inside this width, for example at 0.8 of the layer for the congratulations,
    // instead of running past the panel.
    label->setMaxLineWidth(text.lineWidth * layer->getContentSize().width);
    label->setHorizontalAlignment(eng::TextHAlignment::Center);
}

} // namespace

KRTreasureMapHunt* KRTreasureMapHunt::create()
{
    auto* popup = new KRTreasureMapHunt();
    return eng::autoreleaseIfInitialized(popup, popup->init());
}

// The order matters: the panel is made without a parent, filled at its image's own size, scaled as
// a whole and only then added. The collected-map layer needs the panel to exist, as it takes its
// size from it.
bool KRTreasureMapHunt::init()
{
    if (!BaseLayer::init())
        return false;
    eng::Button* blocker = addTouchBlocker(TAG_BLOCKER, true);
    blocker->setPosition(kBlockerAt.x * winSize.width, kBlockerAt.y * winSize.height);
    dimBehind(blocker);

    panel = createSprite(kPanelImage, 0, { 0.5f * winSize.width, 0.5f * winSize.height }, nullptr, 0);
    const eng::Size panelSize = panel->getContentSize();
    BaseSprite* heading = createSprite(kHeadingImage, TAG_PLAIN, HudLayout::fractionOf(panel, kHeadingAt),
                                       panel, 0);
    HudLayout::fitHeight(heading, kHeadingHeight * panelSize.height, kHeadingImage);

    const auto callback = [this](eng::Ref* sender, eng::Widget::TouchEventType type) { buttonCallback(sender, type); };
    eng::Button* close = createButton(kCloseImage, TAG_POPUP_OK, HudLayout::fractionOf(panel, kCloseAt),
                                      panel, callback, 1.0f);
    HudLayout::fitWidth(close, kCloseWidth * panelSize.width, kCloseImage);

    createCollectedMapLayer();
    HudLayout::fitHeight(panel, kPanelHeight * winSize.height, kPanelImage);
    addChild(panel);
    return true;
}

// Copies the table and the current counts into the working lists and decides whether every piece
// is found. The button and label pointers stay null until addMap fills them in.
void KRTreasureMapHunt::fillPieces()
{
    // Refilled, never appended to: a rebuild after a claim starts from the stored counts again.
    pieceInfos.clear();
    shadows.clear();
    for (const PieceData& data : kPieces) {
        mapPieceInfo piece;
        piece.tag = data.tag;
        piece.startX = data.start.x;
        piece.startY = data.start.y;
        piece.fitX = data.fit.x;
        piece.fitY = data.fit.y;
        piece.badgeX = data.badge.x;
        piece.badgeY = data.badge.y;
        piece.count = data.count();
        piece.image = data.image;
        pieceInfos.push_back(std::move(piece));
        shadows.push_back({ data.fit.x, data.fit.y, data.shadow });
    }
    // A negative count hides its piece yet does not count as missing.
    everyPieceFound = std::none_of(pieceInfos.begin(), pieceInfos.end(), [](const mapPieceInfo& p) { return p.count == 0; });
}

// Runs at first display and again after each claim. The lists must be filled before the layers are
// made, because visibility, outlines and buttons depend on them. It overwrites the layer pointers
// without removing the old layer, so a caller that rebuilds has to take that one off the panel
// first.
void KRTreasureMapHunt::createCollectedMapLayer()
{
    const eng::Size panelSize = panel->getContentSize();
    collectedMapLayer = eng::LayerColor::create({ 90, 90, 90, 0 }, panelSize.width, panelSize.height);
    collectedMapLayer->setName(kCollectedMapName);
    fillPieces();
    addAllFoundLayer();
    addMissingLayer();
    // Both layers are built each time and one is hidden. With counts 1, 1, 0, 2, 1 the middle
    // piece is missing, so the missing-pieces layer shows.
    allFoundLayer->setVisible(everyPieceFound);
    missingLayer->setVisible(!everyPieceFound);
    addMap();
    collectedMapLayer->setPosition(0, 0);
    panel->addChild(collectedMapLayer);
}

void KRTreasureMapHunt::addAllFoundLayer()
{
    allFoundLayer = infoLayer(collectedMapLayer, kAllFoundBottom, kAllFoundName);
    addText(allFoundLayer, kCongratulations);
    addText(allFoundLayer, kAllCollected);
    // The scene is read while the layer is built. The town offers the collect button, the mine a
    // hint to leave it, and any other scene just the two lines of text.
    const int scene = WBXAppManager::sharedInstance()->currentScene;
    if (scene == SCENE_TOWN) {
        const auto callback = [this](eng::Ref* sender, eng::Widget::TouchEventType type) {
            buttonCallback(sender, type);
        };
        eng::Button* collect = createButton(kCollectImage, TAG_MAP_COLLECT,
                                            HudLayout::fractionOf(allFoundLayer, kCollectAt),
                                            allFoundLayer, callback, 1.0f);
        HudLayout::fitWidth(collect, kCollectWidth * allFoundLayer->getContentSize().width, kCollectImage);
    } else if (scene == SCENE_MINE) {
        addText(allFoundLayer, kExitMine);
    }
}

void KRTreasureMapHunt::addMissingLayer()
{
    missingLayer = infoLayer(collectedMapLayer, kMissingBottom, kMissingName);
    addText(missingLayer, kFindAll);
}

// Lays the outlines, then the pieces with their count badges, and starts the slide. Outlines are
// added first so that the pieces are drawn over them.
void KRTreasureMapHunt::addMap()
{
    const eng::Size size = collectedMapLayer->getContentSize();
    eng::LayerColor* area = eng::LayerColor::create({ 255, 255, 255, 0 }, size.width, kMapHeight * size.height);
    area->setName(kMapAreaName);
    // The anchor has to count here, so that the position names the bottom middle and the later
    // growth goes upwards and equally to both sides.
    area->setIgnoreAnchorPointForPosition(false);
    area->setAnchorPoint({ 0.5f, 0 });
    area->setPosition(HudLayout::fractionOf(collectedMapLayer, kMapAt));
    collectedMapLayer->addChild(area);

    // The first piece in the table sets the scale for all, so reordering the table can change the
    // size of the whole map. In an area 400 high, a first image 250 high gives 200 / 250 = 0.8.
    const float firstHeight = eng::TextureCache::getInstance().addImage(kPieces[0].image)->getContentSize().height;
    const float scale = LayoutScale::fit(kPieceHeight * area->getContentSize().height, firstHeight, kPieces[0].image);
    for (const shadowPieceInfo& shadow : shadows)
        createSprite(shadow.image, TAG_PLAIN, HudLayout::fractionOf(area, { shadow.x, shadow.y }), area, 0)->setScale(scale);

    const auto callback = [this](eng::Ref* sender, eng::Widget::TouchEventType type) { buttonCallback(sender, type); };
    // Taken by reference, because the button and label made here are stored in the list and
    // startPieceAnimation reads the buttons from it.
    for (mapPieceInfo& info : pieceInfos) {
        info.piece = createButton(info.image, info.tag, HudLayout::fractionOf(area, { info.startX, info.startY }), area,
                                  callback, 1.0f);
        BaseSprite* badge = createSprite(kBadgeImage, TAG_PLAIN, HudLayout::fractionOf(info.piece, { info.badgeX, info.badgeY }),
                                         info.piece, 0);
        // Measured in the unscaled piece, whose scale then applies to the badge too: for a first
        // image 250 high at scale 0.8, the badge is fitted to 50 and drawn 40 high. Using the
        // first image for all keeps the badges equally high.
        HudLayout::fitHeight(badge, kBadgeHeight * firstHeight, kBadgeImage);
        info.countLabel = createTTFLabelWithoutBoundry("X" + std::to_string(info.count),
                                                       HudLayout::fractionOf(badge, { 0.5f, 0.5f }), { 0.5f, 0.5f }, badge,
                                                       kDarkBrown, kFont, 40, TAG_TEXT);
        info.countLabel->enableOutline(eng::Color4B::WHITE, 2);
        info.piece->setScale(scale);
        // A piece the player lacks stays in the list and is merely hidden; its outline remains
        // visible as the gap to fill.
        info.piece->setVisible(info.count > 0);
    }
    startPieceAnimation(area);
    // Comes last: the children's positions and the slide's targets are in the area's own
    // coordinates, so scaling the area carries them along.
    HudLayout::fitWidth(area, kMapGrowth * size.width, kMapAreaName);
}

// Joins the moves of all pieces into one action run by the popup, so a single stop by tag ends
// them together. Hidden pieces get a move as well.
void KRTreasureMapHunt::startPieceAnimation(eng::Node* mapArea)
{
    std::vector<eng::Action*> moves;
    for (const mapPieceInfo& info : pieceInfos) {
        const eng::Vec2 fit = HudLayout::fractionOf(mapArea, { info.fitX, info.fitY });
        moves.push_back(eng::TargetedAction::create(info.piece, eng::MoveTo::create(kPieceAnimationSeconds, fit)));
    }
    // After the delay of 0.6 seconds the moves run side by side for 1 second, so the pieces rest
    // in their outlines 1.6 seconds after the start.
    eng::Action* animation =
        eng::Sequence::create({ eng::DelayTime::create(kPieceAnimationDelay), eng::Spawn::createWithActions(moves) });
    animation->setTag(TAG_PIECE_ANIMATION);
    runAction(animation);
}

void KRTreasureMapHunt::collectReward()
{
    SignedInRequest::post(this, this, kClaimBody, REQ_MAP_WITHDRAW_REQUEST);
}

// The stored counts drop only here, on the server's reply to the claim. The reply's data is not
// read, and a reply with another tag merely ends the busy overlay.
void KRTreasureMapHunt::serverResponseCompletedWithData(int tag, picojson::object)
{
    KRActivityIndicator::stopAnimating(this);
    if (tag != REQ_MAP_WITHDRAW_REQUEST)
        return;
    // The claim takes one of each piece.
    for (const PieceData& data : kPieces)
        data.setCount(SaturatingCount::difference(data.count(), 1));
    // The moves of the old map hold its pieces; they must not run on after it is gone.
    stopActionByTag(TAG_PIECE_ANIMATION);
    // The old layer goes while its pointer is still held; the rebuild replaces that pointer, and
    // the old map would otherwise stay on the panel under the new one.
    collectedMapLayer->removeFromParent();
    createCollectedMapLayer();
    // Told after the counts are lowered, so an opener that reads them in this call sees the new
    // values.
    if (huntDelegate)
        huntDelegate->treasureButtonCallback(POPUP_RESULT_UPDATED);
    PopupMessage::show(this, this, kClaimedText);
}

// The counts and the map stay as they were, so the player can claim again. The busy overlay is
// taken down by showFailure.
void KRTreasureMapHunt::serverListenerResponseFaliure(int, std::string message)
{
    PopupMessage::showFailure(this, this, message);
}

void KRTreasureMapHunt::serverResponseComplete(int)
{
    KRActivityIndicator::stopAnimating(this);
}

// The popup type doubles as the child tag of the message box, so closing a box relies on the two
// being equal.
void KRTreasureMapHunt::okButtonAction(Popup_Type type)
{
    removeChildByTag(type);
}

void KRTreasureMapHunt::cancelButtonAction(Popup_Type type)
{
    removeChildByTag(type);
}

void KRTreasureMapHunt::onEnter()
{
    BaseLayer::onEnter();
    GameUtils::popUpAnimation(this);
}

void KRTreasureMapHunt::onExit()
{
    BaseLayer::onExit();
    // The server listener must not keep this popup as its delegate once it has left the scene, or
    // a late reply could reach an object that is gone.
    KRServerListener::getInstance()->clearKRServerDelegate(this);
}

// Shared by the cross, the collect button and the map pieces. An empty tag equals neither value,
// and the pieces' tags match no branch, so touching a piece does nothing.
void KRTreasureMapHunt::buttonCallback(eng::Ref* sender, eng::Widget::TouchEventType type)
{
    const std::optional<int> tag = releasedButtonTag(sender, type);
    if (tag == TAG_POPUP_OK) {
        PopUpFlag::lower();
        // Removal can release the popup, so nothing after it may touch a member.
        removeFromParent();
    } else if (tag == TAG_MAP_COLLECT) {
        // Without a wallet address no request is sent; the player is told where to add one and the
        // pieces are kept.
        if (KRPlayerProfileData::getInstance()->getPlayerwalletAddress().empty())
            PopupMessage::show(this, this, kNoWalletText);
        else
            collectReward();
    }
}
