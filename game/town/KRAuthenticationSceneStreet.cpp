/*
 * Builds the street: ground, sky, miner, mine entrance, caravan, shop and job board, plus the
 * arrows that walk along it. Positions are shares of the street, the window or a parent picture,
 * so the layout follows the screen's size. The ground has to be laid first, because the miner, the
 * entrance and the buildings take their height from a grass tile found by name. The miner should
 * exist before the shop, whose keeper is sized by him. Buttons and signs are children of their
 * building and are placed in its space.
 */
#include "game/town/KRAuthenticationScene.h"

#include "game/town/TownLayout.h"

#include "game/mine/KRPlayer.h"

#include "game/core/GameUtils.h"

#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/Button.h"

#include <array>

namespace {

// For nodes that are reached by name or by a pointer and not by tag.
constexpr int kNoTag = -1;
constexpr eng::Vec2 kBottomRight { 1, 0 };
constexpr eng::Vec2 kMiddleTop { 0.5f, 1 };

// The walk arrows: the left one at a share of the window, the right one turned
// round, one and a half arrow widths further on.
constexpr const char* kArrowImage = "navigation.png";
// In a window of 1920 by 1080 this puts the left arrow at 192, 151.2.
constexpr eng::Vec2 kLeftArrowAt { 0.1f, 0.14f };
constexpr float kRightArrowGap = 1.5f;
constexpr float kTurnedRound = 180;

// The ground: a tile is a twentieth of the window, forty to a row.
constexpr float kTilesPerWindow = 20;
constexpr int kTilesPerRow = 40;
constexpr const char* kGroundImage = "Ground_tile.png";
constexpr const char* kGrassImage = "Ground_tile_grass.png";
// The grass lies below the plain ground in drawing order and shares its level with the stripe.
constexpr int kGrassZ = 100;
constexpr int kGroundZ = 101;
constexpr const char* kStripeImage = "green_stripe.png";
constexpr int kStripeZ = 100;

// Rows of ground by the frame's ratio: strictly above low (or from it, when
// inclusive) and below high; every other ratio gets the fallback.
struct GroundRows {
    // The bands leave gaps on purpose to the fallback: 4 to 3 (1.33) gives 4 rows, 1.5 and 16 to 9
    // (1.78) give 3, while 1.25 exactly, 1.45 and 2.0 give 2.
    float low;
    bool lowInclusive;
    float high;
    int rows;
};
constexpr GroundRows kGroundRows[] {
    { 1.25f, false, 1.4f, 4 },
    { 1.5f, true, 1.8f, 3 },
};
constexpr int kGroundRowsOtherwise = 2;

// The sky fills three quarters of the street's height from a quarter up.
constexpr const char* kSkyImage = "sky.png";
constexpr const char* kUpperSkyImage = "sky_up.png";
constexpr float kSkyHeightShare = 0.75f;
constexpr float kSkyBase = 0.25f;
constexpr float kSkyRowOffset = 0.6f;
constexpr int kSkyZ = 0;
struct Cloud {
    float x;
    float y;
};
// Shares of the street's width and height; the last four lie beyond its right end.
constexpr std::array<Cloud, 10> kClouds { {
    { 0.1f, 0.65f }, { 0.25f, 0.8f }, { 0.35f, 0.6f }, { 0.5f, 0.7f }, { 0.7f, 0.8f },
    { 0.85f, 0.68f }, { 1.25f, 0.85f }, { 1.4f, 0.8f }, { 1.65f, 0.75f }, { 1.9f, 0.85f },
} };
constexpr const char* kEvenCloud = "cloud_2.png";
constexpr const char* kOddCloud = "cloud_1.png";

// The miner: a twentieth of the window and a bit wide, in the middle of the first window.
constexpr const char* kIdleFrame = "noLightPlayer_5.png";
// A share of the window and not of the street: a window of 1920 makes him 115.2 wide.
constexpr float kMinerWidthShare = 0.06f;
// Lies between the back of the mine entrance at 198 and its front at 200, and above the buildings
// at 198, so he passes in front of them. Changing one of these levels means checking the others.
constexpr int kMinerZ = 199;

// The mine entrance closes the street; the miner walks between its two pictures.
constexpr const char* kMineFrontImage = "Mine_Front.png";
constexpr const char* kMineBackImage = "Mine_Back.png";
constexpr float kMineRise = 0.4f;
constexpr float kMineWidthShare = 0.25f;
constexpr int kMineFrontZ = 200;
constexpr int kMineBackZ = 198;

// The buildings stand on the grass with their bottom-right corner at a share of the street.
constexpr float kBuildingRise = 0.45f;
constexpr int kBuildingZ = 198;
constexpr float kCaravanRightEdge = 0.2f;
constexpr float kShopRightEdge = 0.5f;
constexpr float kBoardRightEdge = 0.65f;
constexpr float kBuildingWidthShare = 0.25f;
constexpr float kBoardWidthShare = 0.13f;

// The caravan's bag buttons and sign, at shares of its own size.
constexpr const char* kCaravanImage = "Home.png";
constexpr const char* kSmallBagImage = "Small_Bag.png";
constexpr const char* kMediumBagImage = "Medium_Bag.png";
// Heights above 1 put the buttons and the sign over the caravan's top edge.
constexpr eng::Vec2 kSmallBagAt { 0.25f, 1.18f };
constexpr eng::Vec2 kMediumBagAt { 0.75f, 1.19f };
constexpr float kBagHeightShare = 0.4f;
constexpr const char* kChooseBagImage = "Choose_Bag.png";
constexpr eng::Vec2 kChooseBagAt { 0.5f, 1.6f };
constexpr float kChooseBagWidthShare = 0.7f;
constexpr int kChooseBagZ = 200;

// The shop's buttons hang from its top-right corner; the shopkeeper stands just left of it.
constexpr const char* kShopImage = "Shop.png";
constexpr const char* kEnterShopImage = "EnterShop.png";
// Share of the shop's width. The drill button's share is larger than 1, so it reaches past the
// shop's left side.
constexpr float kEnterShopWidthShare = 0.8f;
constexpr int kShopButtonZ = 10;
constexpr const char* kDrillImage = "DrillNewMine.png";
constexpr float kDrillWidthShare = 1.2f;
constexpr const char* kShopKeeperImage = "Shopkeeper.png";
constexpr float kShopKeeperMinerHeights = 1.8f;
// Just below zero: with the keeper's bottom-right corner as anchor, he stands outside the shop's
// left edge.
constexpr float kShopKeeperLeft = -0.03f;
constexpr int kShopKeeperZ = 10;

// The job board: two buttons, each under its note.
constexpr const char* kBoardImage = "Board.png";
constexpr const char* kHireImage = "Hire_Paper.png";
constexpr const char* kMapImage = "MapButton.png";
constexpr const char* kHireMinerImage = "minerGorvin.png";
constexpr eng::Vec2 kHireMinerAt { 0.5f, 0.45f };
constexpr float kHireMinerHeightShare = 0.8f;
constexpr int kHireMinerZ = 198;
constexpr float kHireButtonX = 0.3f;
constexpr float kMapButtonX = 0.7f;
constexpr float kBoardButtonY = 0.72f;
constexpr float kBoardButtonHeightShare = 0.4f;
constexpr int kBoardButtonZ = 10;
constexpr const char* kHireNoteImage = "Note_hire.png";
constexpr const char* kMapNoteImage = "Note_map.png";
constexpr float kNoteY = 0.82f;
constexpr float kNoteHeightShare = 0.17f;
constexpr int kNoteZ = 198;

} // namespace

int KRAuthenticationScene::groundRowsFor(float frameRatio)
{
    for (const GroundRows& band : kGroundRows) {
        // The lower bound is the one that differs between bands; the upper one is always left out.
        const bool aboveLow = band.lowInclusive ? frameRatio >= band.low : frameRatio > band.low;
        if (aboveLow && frameRatio < band.high)
            return band.rows;
    }
    return kGroundRowsOtherwise;
}

float KRAuthenticationScene::aboveGrass(float share) const
{
    // The tiles of the top row share this name and this height, so whichever one is found gives
    // the same answer. Without a world layer or grass the result is 0, the bottom of the street.
    const eng::Node* grass = worldLayer ? worldLayer->getChildByName(kGrassTileName) : nullptr;
    // Counts from the tile's position, in scaled tile heights. With tiles of 96 in three rows the
    // grass sits at 240, so a share of 0.45 gives 283.2 and a share of 1 gives 336, where the
    // stripe is also placed.
    return grass ? grass->getPositionY() + share * grass->getContentSize().height * grass->getScaleY() : 0;
}

float KRAuthenticationScene::groundTop() const
{
    return aboveGrass(1);
}

void KRAuthenticationScene::setupControls()
{
    const float scale = GameUtils::getScaleFactor();
    const eng::Vec2 leftAt { kLeftArrowAt.x * screenSize.width, kLeftArrowAt.y * screenSize.height };
    // The button is made without a callback, because its listener needs the button itself and can
    // capture it only once it exists.
    eng::Button* left = createButton(kArrowImage, kNoTag, leftAt, uiLayer, nullptr, scale);
    left->setName(kLeftArrowName);
    left->addTouchEventListener([this, left](eng::Ref*, eng::Widget::TouchEventType type) {
        arrowTouched(left, DIRECTION_LEFT, type);
    });
    // Measured with the scale applied, so the gap grows with the arrows. A left arrow at 192 that
    // is 100 wide on screen puts the right one at 342.
    const float rightX = leftAt.x + kRightArrowGap * left->getContentSize().width * left->getScaleX();
    eng::Button* right = createButton(kArrowImage, kNoTag, { rightX, leftAt.y }, uiLayer, nullptr, scale);
    right->setName(kRightArrowName);
    right->setRotation(kTurnedRound);
    right->addTouchEventListener([this, right](eng::Ref*, eng::Widget::TouchEventType type) {
        arrowTouched(right, DIRECTION_RIGHT, type);
    });
}

void KRAuthenticationScene::setupFooterTile()
{
    // The device's frame decides, not the design area: a tall screen shows more ground.
    const eng::GLView* view = eng::Director::getInstance().getOpenGLView();
    // Without a view the town's own screen size stands in, and a height of zero becomes a ratio of
    // 0 below, which gets the fallback rows and avoids the division.
    const eng::Size frame = view ? view->getFrameSize() : screenSize;
    const int rows = groundRowsFor(frame.height > 0 ? frame.width / frame.height : 0);
    // A window of 1920 gives tiles of 96, and a row of forty then spans 3840, two windows.
    const float tile = getContentSize().width / kTilesPerWindow;
    for (int row = 0; row < rows; ++row) {
        // The last row is the grass one, whatever the number of rows; aboveGrass depends on there
        // being one.
        const bool top = row == rows - 1;
        for (int column = 0; column < kTilesPerRow; ++column) {
            const char* image = top ? kGrassImage : kGroundImage;
            // Placed by the tile's middle, hence the half tile added in both directions.
            BaseSprite* piece = createSprite(image, kNoTag, { tile / 2 + column * tile, tile / 2 + row * tile },
                                             worldLayer, top ? kGrassZ : kGroundZ);
            const eng::Size size = piece->getContentSize();
            // Stretched to a square tile whatever the picture's shape. A picture without a size
            // keeps its scale, as the division would fail.
            if (size.width > 0 && size.height > 0)
                piece->setScale(tile / size.width, tile / size.height);
            piece->setName(top ? kGrassTileName : kGroundTileName);
        }
    }
    const float streetWidth = worldLayer->getContentSize().width;
    float covered = 0;
    // The stripe keeps its own width, so the count depends on the picture: 1000 wide on a street
    // of 3840 takes four, the last one sticking out at the end.
    for (int k = 0; covered < streetWidth; ++k) {
        BaseSprite* stripe = createSprite(kStripeImage, kNoTag, { 0, 0 }, worldLayer, kStripeZ);
        const eng::Size size = stripe->getContentSize();
        // A stripe without a width would never cover the street.
        if (size.width <= 0)
            break;
        if (size.height > 0)
            stripe->setScaleY(tile / size.height);
        stripe->setPosition({ (k + 0.5f) * size.width, tile / 2 + rows * tile });
        covered += size.width;
    }
}

void KRAuthenticationScene::setupCloud()
{
    const eng::Size street = worldLayer->getContentSize();
    // Made only to measure the picture, since the counts are needed before the pieces are created.
    // It is not added to the layer, and the RefPtr lets go of it at the end of the method.
    eng::RefPtr<BaseSprite> probe(BaseSprite::createWithFileName(kSkyImage));
    const eng::Size sky = probe->getContentSize();
    // The loops below divide by these sizes. Returning here leaves out the clouds as well.
    if (sky.width <= 0 || sky.height <= 0)
        return;
    // Comparing a whole row number with a fraction rounds the count up: a street 1080 high and a
    // sky picture 500 high give 1.62, so rows 0 and 1 are laid. The columns work the same way.
    for (int row = 0; row < kSkyHeightShare * street.height / sky.height; ++row) {
        const char* image = row == 0 ? kSkyImage : kUpperSkyImage;
        for (int column = 0; column < street.width / sky.width; ++column) {
            BaseSprite* piece = createSprite(image, kNoTag, { 0, 0 }, worldLayer, kSkyZ);
            const eng::Size size = piece->getContentSize();
            // The first row's middle lies 0.6 of its height above a quarter of the street: with
            // those numbers, at 300 plus 270, so 570.
            piece->setPosition(
                { (column + 0.5f) * size.width, (row + kSkyRowOffset) * size.height + kSkyBase * street.height });
        }
    }
    // The clouds share the sky's level and are added after it, with the two pictures taking turns.
    for (std::size_t i = 0; i < kClouds.size(); ++i)
        createSprite(i % 2 == 0 ? kEvenCloud : kOddCloud, kNoTag,
                     { kClouds[i].x * street.width, kClouds[i].y * street.height }, worldLayer, kSkyZ);
}

void KRAuthenticationScene::setupPlayer()
{
    player = KRPlayer::createWithFileName(KRPlayer::kTownImage);
    // The member stays null then, and setupShopKeeper allows for that.
    if (!player)
        return;
    // The idle frame is set before the width is fitted, because the fit is made for that frame.
    player->setSpriteFrame(kIdleFrame);
    TownLayout::fitWidth(player, kMinerWidthShare * getContentSize().width, kIdleFrame);
    player->setAnchorPoint({ 0.5f, 0.5f });
    // Starts in the middle of the first window, at a height that reads 0 if the ground has not
    // been laid yet.
    player->setPosition({ 0.5f * screenSize.width, groundTop() });
    worldLayer->addChild(player, kMinerZ);
}

void KRAuthenticationScene::setupMineEntrance()
{
    // The street's right end, with the bottom-right anchor, makes both pictures finish exactly
    // there.
    const eng::Vec2 at { worldLayer->getContentSize().width * worldLayer->getScaleX(), aboveGrass(kMineRise) };
    struct Piece {
        const char* image;
        int z;
        const char* name;
    };
    for (const Piece& piece : { Piece { kMineFrontImage, kMineFrontZ, kMineFrontName },
                                Piece { kMineBackImage, kMineBackZ, nullptr } }) {
        BaseSprite* sprite = createSprite(piece.image, TAG_TOWN_BUILDING, at, worldLayer, piece.z);
        sprite->setAnchorPoint(kBottomRight);
        TownLayout::fitWidth(sprite, kMineWidthShare * getContentSize().width, piece.image);
        // The front alone is named, so it is the one that can be looked up; both carry the
        // building tag.
        if (piece.name)
            sprite->setName(piece.name);
    }
}

// The right edge is a share of the street but the width a share of the window. With 3840 and 1920,
// the shop ends at 1920 and is 480 wide, so it begins at 1440. The name must be the one its later
// lookups use, since the shop's and the board's helpers find their building by it.
eng::Node* KRAuthenticationScene::placeBuilding(const char* image, const char* name, float rightEdge, float width)
{
    const eng::Vec2 at { rightEdge * worldLayer->getContentSize().width, aboveGrass(kBuildingRise) };
    BaseSprite* building = createSprite(image, TAG_TOWN_BUILDING, at, worldLayer, kBuildingZ);
    building->setName(name);
    building->setAnchorPoint(kBottomRight);
    TownLayout::fitWidth(building, width * getContentSize().width, image);
    return building;
}

eng::Button* KRAuthenticationScene::addBagButton(eng::Node* caravan, const char* image, int tag, eng::Vec2 share)
{
    // The type follows from the tag, so anything but the small bag's tag counts as the medium bag.
    const char* bagType = tag == TAG_SMALL_BAG ? kSmallBagType : kMediumBagType;
    eng::Button* button = createButton(image, tag, TownLayout::within(caravan, share.x, share.y), caravan,
        [this, bagType](eng::Ref* sender, eng::Widget::TouchEventType type) { bagTouched(sender, type, bagType); },
        1.0f);
    // Based on the caravan's unscaled height, because the button is its child and takes on its
    // scale as well.
    TownLayout::fitHeight(button, kBagHeightShare * caravan->getContentSize().height, image);
    // Made hidden, like the sign, so the caravan starts out without an offer to change bags.
    button->setVisible(false);
    return button;
}

void KRAuthenticationScene::setupCar()
{
    // The bag buttons and the sign are laid out in the caravan's own space, so they scale with it.
    eng::Node* caravan = placeBuilding(kCaravanImage, kCaravanName, kCaravanRightEdge, kBuildingWidthShare);
    addBagButton(caravan, kSmallBagImage, TAG_SMALL_BAG, kSmallBagAt);
    addBagButton(caravan, kMediumBagImage, TAG_MEDIUM_BAG, kMediumBagAt);
    BaseSprite* sign = createSprite(kChooseBagImage, TAG_CHOOSE_BAG,
                                    TownLayout::within(caravan, kChooseBagAt.x, kChooseBagAt.y), caravan, kChooseBagZ);
    TownLayout::fitWidth(sign, kChooseBagWidthShare * caravan->getContentSize().width, kChooseBagImage);
    sign->setVisible(false);
    // Comes last, when both buttons and the sign exist.
    updateBag();
}

// The order is fixed: the helpers look the shop up by name and use it unchecked, and drillNewMine
// measures the enter button to sit above it.
void KRAuthenticationScene::setupShop()
{
    placeBuilding(kShopImage, kShopName, kShopRightEdge, kBuildingWidthShare);
    createEnterShopButton();
    drillNewMine();
    setupShopKeeper();
    createMessage();
}

void KRAuthenticationScene::createEnterShopButton()
{
    eng::Node* shop = worldLayer->getChildByName(kShopName);
    const eng::Size size = shop->getContentSize();
    // Stands on the shop's top-right corner and grows to the left from there because of its
    // anchor.
    eng::Button* enter = createButton(kEnterShopImage, { size.width, size.height }, TAG_ENTER_SHOP);
    enter->addTouchEventListener([this](eng::Ref*, eng::Widget::TouchEventType type) { enterShopTouched(type); });
    TownLayout::fitWidth(enter, kEnterShopWidthShare * size.width, kEnterShopImage);
    enter->setAnchorPoint(kBottomRight);
    enter->setVisible(false);
    shop->addChild(enter, kShopButtonZ);
}

void KRAuthenticationScene::drillNewMine()
{
    eng::Node* shop = worldLayer->getChildByName(kShopName);
    const eng::Size size = shop->getContentSize();
    const eng::Node* enter = shop->getChildByTag(TAG_ENTER_SHOP);
    // Without the enter button the drill button drops to the shop's top edge. With a shop 600 high
    // and an enter picture 120 high it sits at 720.
    const float enterHeight = enter ? enter->getContentSize().height : 0;
    eng::Button* drill = createButton(kDrillImage, TAG_DRILL_MINE, { size.width, size.height + enterHeight }, shop,
        [this](eng::Ref* sender, eng::Widget::TouchEventType type) { buttonCallback(sender, type); }, 1.0f);
    drill->setAnchorPoint(kBottomRight);
    drill->setVisible(false);
    TownLayout::fitWidth(drill, kDrillWidthShare * size.width, kDrillImage);
}

void KRAuthenticationScene::setupShopKeeper()
{
    eng::Node* shop = worldLayer->getChildByName(kShopName);
    shopKeeper = createSprite(kShopKeeperImage, kNoTag, TownLayout::within(shop, kShopKeeperLeft, 0), shop,
                              kShopKeeperZ);
    shopKeeper->setAnchorPoint(kBottomRight);
    // The miner's unscaled height sets the keeper's: 200 gives 360 in the shop's own space.
    // Without a miner the height asked for is 0.
    const float minerHeight = player ? player->getContentSize().height : 0;
    TownLayout::fitHeight(shopKeeper, kShopKeeperMinerHeights * minerHeight, kShopKeeperImage);
}

void KRAuthenticationScene::setupJobBoard()
{
    // The board has to be placed first, as each call below finds it by name.
    placeBuilding(kBoardImage, kJobBoardName, kBoardRightEdge, kBoardWidthShare);
    createHireMinerButton();
    createHiredMiersMapButton();
    const eng::Node* board = worldLayer->getChildByName(kJobBoardName);
    addNodeOnBoard(TownLayout::within(board, kHireButtonX, kNoteY), kHireNoteImage);
    addNodeOnBoard(TownLayout::within(board, kMapButtonX, kNoteY), kMapNoteImage);
}

// Both board buttons get the same tag, so the name is what tells them apart.
eng::Button* KRAuthenticationScene::addBoardButton(eng::Node* board, const char* image, const char* name,
                                                   float shareX, eng::Widget::TouchEventCallback callback)
{
    eng::Button* button = createButton(image, TownLayout::within(board, shareX, kBoardButtonY), TAG_BOARD_BUTTON);
    button->setName(name);
    button->addTouchEventListener(std::move(callback));
    TownLayout::fitHeight(button, kBoardButtonHeightShare * board->getContentSize().height, image);
    // Hung by the middle of its top edge: on a board 500 high the top is at 360 and the button,
    // 200 high, reaches down to 160, which leaves the space above for the note.
    button->setAnchorPoint(kMiddleTop);
    board->addChild(button, kBoardButtonZ);
    return button;
}

void KRAuthenticationScene::createHireMinerButton()
{
    eng::Node* board = worldLayer->getChildByName(kJobBoardName);
    eng::Button* hire = addBoardButton(board, kHireImage, kHireButtonName, kHireButtonX,
        [this](eng::Ref*, eng::Widget::TouchEventType type) { boardTouched(type, true); });
    // The miner's picture is a child of the button, so it moves and scales with it, and its place
    // and height are shares of the button and not of the board.
    BaseSprite* miner = createSprite(kHireMinerImage, TAG_TOWN_BUILDING,
                                     TownLayout::within(hire, kHireMinerAt.x, kHireMinerAt.y), hire, kHireMinerZ);
    TownLayout::fitHeight(miner, kHireMinerHeightShare * hire->getContentSize().height, kHireMinerImage);
}

void KRAuthenticationScene::createHiredMiersMapButton()
{
    eng::Node* board = worldLayer->getChildByName(kJobBoardName);
    // Shares its handler with the hire button; the false tells boardTouched that the map was
    // pressed.
    addBoardButton(board, kMapImage, kMapButtonName, kMapButtonX,
        [this](eng::Ref*, eng::Widget::TouchEventType type) { boardTouched(type, false); });
}

// The position must already be in the board's own space, as TownLayout::within gives it, because
// the note becomes the board's child.
void KRAuthenticationScene::addNodeOnBoard(eng::Vec2 position, const std::string& image)
{
    eng::Node* board = worldLayer->getChildByName(kJobBoardName);
    BaseSprite* note = createSprite(image, TAG_TOWN_BUILDING, position, board, kNoteZ);
    TownLayout::fitHeight(note, kNoteHeightShare * board->getContentSize().height, image);
}
