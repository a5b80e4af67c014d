/*
 * Covers the ground in darkness and cuts round holes in it for the miner and the lanterns. Two
 * inverted clipping nodes do this: one holds the black layer and is cut by the light stencil, the
 * other holds the vignette and is cut by the lantern stencil. A lantern's circles bear its tile's
 * name in both stencils, which is how taking the lantern finds them again. The shared light object
 * keeps these nodes, and the movement code shifts the miner's circle and the vignette as he walks.
 */
#include "game/mine/KRGamePlay.h"

#include "game/mine/GroundTile.h"
#include "game/mine/VignetteSprite.h"

#include "engine/scene/LayerColor.h"
#include "engine/ui/ClippingNode.h"
#include "engine/ui/DrawNode.h"
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Light circles reach two and a half tiles; their colour only shapes the stencil.
constexpr float kLightRadiusTiles = 2.5f;
constexpr unsigned kLightSegments = 100;
constexpr float kLightLineWidth = 2;
constexpr eng::Color4F kLightColour { 0, 1, 0, 1 };
// Every pixel a stencil shape covers counts.
constexpr float kStencilThreshold = 1;
constexpr int kClipContentZ = 5000;
constexpr eng::Color4B kDarkness { 0, 0, 0, 255 };
constexpr const char* kVignetteImage = "blackImage.png";
constexpr uint8_t kVignetteOpacity = 150;
// The vignette's width once lanterns cut it, in tile edges.
constexpr float kLanternVignetteTiles = 5;

constexpr const char* kLadderImage = "ladder_1.png";
constexpr const char* kLanternImage = "Lantern2.png";
constexpr float kPropWidthShare = 0.9f;

// In the node's own unscaled coordinates, which is what a child's position is measured in.
eng::Vec2 middleOf(const eng::Node* node)
{
    const eng::Size size = node->getContentSize();
    return { size.width / 2, size.height / 2 };
}

// Takes the unscaled size; the ground's scale reaches the layer through its parent instead.
eng::LayerColor* layerOver(const eng::Node* ground, eng::Color4B colour)
{
    const eng::Size size = ground->getContentSize();
    return eng::LayerColor::create(colour, size.width, size.height);
}

} // namespace

// With tiles of 100 points the radius is 250, so a circle spans five tiles. The name is the key by
// which the circle is later moved or removed.
eng::Node* KRGamePlay::lightCircle(eng::Vec2 centre, const std::string& name) const
{
    eng::DrawNode* circle = eng::DrawNode::create(kLightLineWidth);
    // Drawn about the node's origin, so that the camera moves a circle by its position.
    circle->drawSolidCircle({ 0, 0 }, kLightRadiusTiles * tileEdge, 0, kLightSegments, kLightColour);
    circle->setPosition(centre);
    circle->setName(name);
    return circle;
}

// Needs the light stencil to be in place already; both callers create it first. Repeated calls do
// nothing while a darkness exists.
void KRGamePlay::ensureDarkness()
{
    if (light.darkness())
        return;
    light.useDarkness(eng::ClippingNode::create(light.lightStencil()));
    light.darkness()->setAnchorPoint({ 0.5f, 0.5f });
    light.darkness()->setPosition({ 0, 0 });
    // Inverted, the node draws its content where the stencil is empty, which leaves the circles
    // clear.
    light.darkness()->setInverted(true);
    light.darkness()->setAlphaThreshold(kStencilThreshold);
    light.darkness()->addChild(layerOver(groundLayer, kDarkness), kClipContentZ);
    groundLayer->addChild(light.darkness(), kDarknessZ);
    // The plain dark layer gives way to the one with holes; both at once would black out the
    // light.
    darkLayer->setVisible(false);
}

// Called on every tick while there are no lanterns, so it has to return early once the miner's
// circle is there.
void KRGamePlay::addPlayerVisibility()
{
    if (light.lightStencil() && light.lightStencil()->getChildByName(kPlayerLightName))
        return;
    if (!light.lightStencil())
        light.useLightStencil(eng::Node::create());
    light.lightStencil()->addChild(lightCircle(player->getPosition(), kPlayerLightName));
    ensureDarkness();
}

// Stretched to nine tenths of the tile's width and its full height, so ladders in stacked tiles
// join up. The picture comes back without parent or tag.
eng::Sprite* KRGamePlay::ladderPictureFor(const GroundTile* tile)
{
    eng::Sprite* ladder = eng::Sprite::create(kLadderImage);
    const eng::Size size = ladder->getContentSize();
    ladder->setPosition(middleOf(tile));
    ladder->setScale(kPropWidthShare * tile->getContentSize().width / size.width,
                     tile->getContentSize().height / size.height);
    return ladder;
}

void KRGamePlay::addLadderToTile(GroundTile* tile)
{
    // This tag is what makes a tile climbable: checkNavigation looks for it.
    if (tile)
        tile->addChild(ladderPictureFor(tile), 0, kLadderTag);
}

// Adds the picture and the hole in the darkness, but leaves both the lantern count and the cut in
// the vignette to the caller.
void KRGamePlay::addLanternToTile(GroundTile* tile)
{
    if (!tile)
        return;
    if (!light.lightStencil())
        light.useLightStencil(eng::Node::create());
    eng::Sprite* lantern = eng::Sprite::create(kLanternImage);
    lantern->setPosition(middleOf(tile));
    lantern->setScale(kPropWidthShare * tile->getContentSize().width / lantern->getContentSize().width);
    // removeLanternFromTile reads this name back to find the circles.
    lantern->setName(tile->getName());
    tile->addChild(lantern, 0, kLanternTag);
    lanternToRemove = lantern;
    light.lightStencil()->addChild(lightCircle(tile->getPosition(), tile->getName()));
    if (!light.darkness()) {
        ensureDarkness();
        clearSelectionMarker();
    }
}

// Makes a second circle of its own, since a node can hang under just one parent. The clipper is
// built with the first lantern; later ones merely add their circle to the stencil.
void KRGamePlay::addIntersectionClipper(GroundTile* tile)
{
    if (!tile)
        return;
    if (!light.lanternStencil())
        light.useLanternStencil(eng::Node::create());
    light.lanternStencil()->addChild(lightCircle(tile->getPosition(), tile->getName()));
    if (!light.lanternClipper()) {
        light.useLanternClipper(eng::ClippingNode::create(light.lanternStencil()));
        light.lanternClipper()->setAnchorPoint({ 0, 0 });
        light.lanternClipper()->setInverted(true);
        light.lanternClipper()->setAlphaThreshold(kStencilThreshold);
        // The clipper hangs on the scroll view beside the ground, so it doesn't inherit the
        // ground's scale and has to copy it.
        light.lanternClipper()->setScale(groundLayer->getScaleX(), groundLayer->getScaleY());
        moveVignetteOverTheDarkness();
        scrollView->addChild(light.lanternClipper(), kLanternClipperZ);
        darkLayer->setVisible(false);
        clearSelectionMarker();
    }
}

// The clipper leaves the lanterns' circles out of the vignette. The renderer
// copies the vignette's kept stretch through the rectangles where it shows, with
// no clip target.
void KRGamePlay::moveVignetteOverTheDarkness()
{
    eng::LayerColor* layer = layerOver(groundLayer, kDarkness);
    // The layer only carries the vignette and shows no colour itself.
    layer->setOpacity(0);
    light.useLanternLayer(layer);
    // Detached before the pointer is replaced, or the old vignette would stay on screen with
    // nothing left to move it.
    if (light.vignette())
        light.vignette()->removeFromParent();
    light.useVignette(makeVignette(kLanternVignetteTiles));
    layer->addChild(light.vignette());
    light.lanternClipper()->addChild(layer, kClipContentZ);
}

VignetteSprite* KRGamePlay::makeVignette(float widthInTiles) const
{
    VignetteSprite* sprite = VignetteSprite::create(kVignetteImage);
    sprite->setOpacity(kVignetteOpacity);
    // The picture is sized by width alone: five tiles of 100 points make it 500 wide.
    sprite->setScale(widthInTiles * tileEdge / sprite->getContentSize().width);
    sprite->setPosition(player->getPosition());
    return sprite;
}

void KRGamePlay::removeNamedChildren(eng::Node* parent, const std::string& name)
{
    if (!parent)
        return;
    // Loops because several children may share a name, and getChildByName gives one at a time.
    while (eng::Node* child = parent->getChildByName(name))
        child->removeFromParent();
}

bool KRGamePlay::removeLanternFromTile(GroundTile* tile)
{
    auto* lantern = tile ? tile->getChildByTag<eng::Sprite>(kLanternTag) : nullptr;
    if (!lantern || lantern->getName().empty())
        return false;
    // Copied, because the lantern may be freed when it is removed below, and its name with it.
    const std::string name = lantern->getName();
    removeNamedChildren(light.lightStencil(), name);
    removeNamedChildren(light.lanternStencil(), name);
    lantern->removeFromParent();
    lanternToRemove = nullptr;
    // The lantern stencil and its clipper stay, so lanterns placed later still cut the vignette.
    if (light.lightStencil() && light.lightStencil()->getChildrenCount() == 0) {
        // No circle is left to cut the darkness, so it is taken down; the next tick without
        // lanterns builds it anew round the miner.
        if (light.darkness())
            light.darkness()->removeFromParent();
        light.forgetDarkness();
    }
    light.lanternTaken();
    return true;
}

void KRGamePlay::removeLadderFromTile(GroundTile* tile)
{
    if (tile)
        tile->removeChildByTag(kLadderTag);
    ladderToRemove = nullptr;
}
