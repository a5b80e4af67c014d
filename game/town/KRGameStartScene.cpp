/*
 * Builds the story picture and swaps it for the town once the closing wipe is done. init lays the
 * street first, because the height it returns is the ground line on which the building, the shop
 * and the carts stand. Skip and the opening wipe come last, over a finished picture. From there
 * the base class drives: Skip starts the closing wipe, and its end calls wipeClosed, which
 * replaces the scene or lets the picture open again.
 */
#include "game/town/KRGameStartScene.h"

#include "game/town/TownLayout.h"
#include "game/town/TownScene.h"

#include "game/core/LayoutScale.h"
#include "game/core/ScreenFactories.h"

#include "engine/scene/Director.h"
#include "engine/scene/TransitionFade.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace {

constexpr const char* kBackground = "StartSceneBG.png";
constexpr int kPictureZ = 10;
constexpr int kCartZ = 20;
constexpr eng::Vec2 kCorner { 0, 0 };

constexpr const char* kStreet = "green_stripe2.png";
constexpr float kStreetHeight = 0.3f;
constexpr const char* kPanel = "StartTransparentBG.png";
// Of the street's content size.
constexpr eng::Vec2 kPanelAt { 0.5f, 0.45f };
constexpr float kPanelHeight = 0.85f;

constexpr const char* kFont = "fonts/arial.ttf";
// Of the panel's content width.
constexpr float kStoryFontSize = 0.025f;
constexpr float kStoryWidth = 0.99f;

constexpr const char* kBuilding = "StartBuilding.png";
constexpr const char* kShop = "StartShop.png";
constexpr float kShopX = 0.8f;
constexpr float kShopHeight = 0.42f;

struct Cart {
    const char* image;
    const char* slogan;
    // Its left edge lies this many of its right neighbour's shown widths left of the neighbour's.
    float gap;
};
// Listed from right to left: each cart is placed from the one before it and the first from the
// shop, so reordering the list moves the row.
constexpr Cart kCarts[] {
    { "Man_Cart_1.png", KRGameStartScene::kPrintMore, 1.1f },
    { "Man_Cart_2.png", KRGameStartScene::kFixTheEconomy, 1.5f },
    { "Man_Cart_3.png", KRGameStartScene::kPrintMore, 1.5f },
};
constexpr float kCartWidth = 0.19f;
// Of the first cart's content width.
constexpr float kSloganFontSize = 0.125f;
constexpr eng::Color4B kSloganColour { 74, 35, 7, 255 };
constexpr float kSloganRotation = -45;

// Of the layer's height.
constexpr float kSkipRightGap = 0.05f;
constexpr float kSkipBottom = 0.15f;
constexpr float kSkipHeight = 0.1f;

eng::Label* boldText(const char* text, float fontSize)
{
    eng::Label* label = eng::Label::createWithTTF(text, kFont, fontSize, {}, eng::TextHAlignment::Left,
                                                  eng::TextVAlignment::Top);
    label->enableBold();
    return label;
}

} // namespace

eng::Scene* KRGameStartScene::createScene()
{
    return TownScene::holding<KRGameStartScene>();
}

KRGameStartScene* KRGameStartScene::create()
{
    auto* layer = new KRGameStartScene();
    return eng::autoreleaseIfInitialized(layer, layer->init());
}

bool KRGameStartScene::init()
{
    if (!BaseLayer::init())
        return false;
    setName(kLayerName);
    // Has to precede circleOpen, since the wipe's radius is judged against this diagonal.
    measureDiagonal();
    setBackgroundSprite(kBackground);
    addBuildings(addStreet());

    const eng::Size size = getContentSize();
    // The right gap is taken from the height, as the button's size is: on a 1000 by 600 layer the
    // corner is at (970, 90) and the button is 60 high.
    addSkip(this, TAG_SKIP, { size.width - kSkipRightGap * size.height, kSkipBottom * size.height },
            kSkipHeight * size.height);
    circleOpen();
    return true;
}

float KRGameStartScene::addStreet()
{
    const eng::Size size = getContentSize();
    BaseSprite* street = createSprite(kStreet, TAG_PICTURE, { 0.5f * size.width, 0 }, this, kPictureZ);
    street->setAnchorPoint({ 0.5f, 0 });
    const eng::Size streetSize = street->getContentSize();
    // The axes are scaled apart, so the strip spans the full width at 0.3 of the height whatever
    // the image's proportions; its children are stretched with it.
    street->setScale(LayoutScale::fit(size.width, streetSize.width, kStreet),
                     LayoutScale::fit(kStreetHeight * size.height, streetSize.height, kStreet));

    BaseSprite* panel = createSprite(kPanel, TAG_TEXT_PANEL, TownLayout::within(street, kPanelAt.x, kPanelAt.y),
                                     street, kPictureZ);
    // Measured in the street's unscaled units because the street's own scale comes on top: 0.85 of
    // a street 0.3 of the layer high shows as 0.255 of the layer's height.
    TownLayout::fitHeight(panel, kPanelHeight * streetSize.height, kPanel);
    const float panelWidth = panel->getContentSize().width;
    eng::Label* story = boldText(kStoryText, kStoryFontSize * panelWidth);
    story->setDimensions(kStoryWidth * panelWidth, 0);
    story->setPosition(TownLayout::within(panel, 0.5f, 0.5f));
    panel->addChild(story, kPictureZ);
    return streetSize.height * street->getScaleY();
}

void KRGameStartScene::addBuildings(float streetTop)
{
    const eng::Size size = getContentSize();
    BaseSprite* building = createSprite(kBuilding, TAG_PICTURE, { 0, streetTop }, this, kPictureZ);
    building->setAnchorPoint(kCorner);
    TownLayout::fitWidth(building, size.width, kBuilding);

    BaseSprite* shop = createSprite(kShop, TAG_PICTURE, { kShopX * size.width, streetTop }, this, kPictureZ);
    shop->setAnchorPoint(kCorner);
    TownLayout::fitHeight(shop, kShopHeight * size.height, kShop);

    eng::Node* neighbour = shop;
    float sloganSize = 0;
    for (const Cart& cart : kCarts) {
        // The corner anchor makes each position a left edge. On a layer 1000 wide with a shop
        // shown 200 wide, the carts land at 800 - 1.1 * 200 = 580, then 580 - 1.5 * 190 = 295,
        // then 10.
        const float x = neighbour->getPositionX() - cart.gap * TownLayout::shownSize(neighbour).width;
        BaseSprite* sprite = createSprite(cart.image, TAG_PICTURE, { x, streetTop }, this, kCartZ);
        sprite->setAnchorPoint(kCorner);
        TownLayout::fitWidth(sprite, kCartWidth * size.width, cart.image);
        // Only the first cart has the shop as its neighbour, so its content width sets one font
        // size for all three slogans.
        if (neighbour == shop)
            sloganSize = kSloganFontSize * sprite->getContentSize().width;
        addSlogan(sprite, cart.slogan, sloganSize);
        neighbour = sprite;
    }
}

void KRGameStartScene::addSlogan(eng::Node* cart, const char* text, float fontSize)
{
    eng::Label* slogan = boldText(text, fontSize);
    slogan->setTextColor(kSloganColour);
    slogan->setAnchorPoint(kCorner);
    slogan->setRotation(kSloganRotation);
    slogan->setPosition(TownLayout::within(cart, 0.5f, 1.0f));
    cart->addChild(slogan, kCartZ);
}

void KRGameStartScene::wipeClosed()
{
    // The town is made before anything is replaced, so if the scene or the fade fails this layer
    // is still running and can reopen.
    eng::Scene* town = ScreenFactories::createScene(ScreenFactories::SceneId::TOWN);
    eng::TransitionFade* fade = town ? eng::TransitionFade::create(kFadeSeconds, town) : nullptr;
    if (fade)
        eng::Director::getInstance().replaceScene(fade);
    else
        stayAfterClosing();
}
