/*
 * Shows the dining picture with its message and, once the wipe has closed over it, replaces the
 * scene with the story. init stacks a white layer, the picture and Skip, and starts the opening
 * wipe; the inherited wipe code relies on the overrides here for its width and for what follows
 * the closing.
 */
#include "game/town/KRIntro.h"

#include "game/town/KRGameStartScene.h"
#include "game/town/TownLayout.h"
#include "game/town/TownScene.h"


#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/Button.h"

namespace {

constexpr const char* kDiningRoom = "Dinning_Scene_Vector.png";
constexpr const char* kMessage = "MessageIntro.png";
constexpr int kPictureZ = 10;
// Of the dining picture's content size.
constexpr eng::Vec2 kMessageAt { 0.258f, 0.616f };
constexpr eng::Vec2 kMessageAnchor { 0.197f, 0.0f };
constexpr float kMessageHeight = 0.22f;
// Of the layer's height: Skip's gap to the right edge, its bottom and its height.
constexpr float kSkipRightGap = 0.05f;
constexpr float kSkipBottom = 0.15f;
constexpr float kSkipHeight = 0.1f;

} // namespace

eng::Scene* KRIntro::createScene()
{
    return TownScene::holding<KRIntro>();
}

KRIntro* KRIntro::create()
{
    auto* layer = new KRIntro();
    return eng::autoreleaseIfInitialized(layer, layer->init());
}

bool KRIntro::init()
{
    if (!BaseLayer::init())
        return false;
    setName(kLayerName);
    measureDiagonal();

    backgroundLayer = eng::LayerColor::create(eng::Color4B::WHITE, winSize.width, winSize.height);
    backgroundLayer->setTag(TAG_BACKGROUND);
    backgroundLayer->setPosition(0, 0);
    addChild(backgroundLayer);

    BaseSprite* dining = createSprite(kDiningRoom, TAG_PICTURE, TownLayout::within(backgroundLayer, 0.5f, 0.5f),
                                      backgroundLayer, kPictureZ);
    // Placed and sized in the picture's own units, so a picture 1000 high gets a bubble 220 high.
    // The bubble then scales along when the picture is fitted to the width at the end of init.
    BaseSprite* message = createSprite(kMessage, TAG_PICTURE, TownLayout::within(dining, kMessageAt.x, kMessageAt.y),
                                       dining, kPictureZ);
    message->setAnchorPoint(kMessageAnchor);
    TownLayout::fitHeight(message, kMessageHeight * dining->getContentSize().height, kMessage);

    circleOpen();

    const eng::Size size = getContentSize();
    // Skip hangs on the white layer, so fitting the picture does not resize it. Its right gap is
    // measured in heights: a 1600 by 900 layer puts it at x 1555, y 135, 90 high.
    skipButton = addSkip(backgroundLayer, TAG_SKIP, { size.width - kSkipRightGap * size.height, kSkipBottom * size.height },
                         kSkipHeight * size.height);
    TownLayout::fitWidth(dining, backgroundLayer->getContentSize().width, kDiningRoom);
    return true;
}

float KRIntro::overlayWidth() const
{
    // The layer's own width serves while the white layer has not been made.
    return backgroundLayer ? backgroundLayer->getContentSize().width : getContentSize().width;
}

void KRIntro::wipeClosed()
{
    if (eng::Scene* story = KRGameStartScene::createScene())
        eng::Director::getInstance().replaceScene(story);
    else
        stayAfterClosing();
}
