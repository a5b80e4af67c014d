/*
 * Lays the mine out as one flat layer of square tiles inside a scroll view, then turns solid tiles
 * into dug-out ones. Each tile's name carries its grid index, so a replacement finds its own slot
 * again and later lookups by index get the new node. The tiles have to be laid before the records
 * are applied or the start tile is looked up, and both of those also need the player to exist.
 */
#include "game/mine/KRGamePlay.h"

#include "game/mine/GroundTile.h"
#include "game/mine/ResourceBag.h"

#include "engine/base/Log.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/ScrollView.h"

namespace {

constexpr eng::Color4B kGroundColour { 44, 20, 11, 255 };
constexpr eng::PhysicsMaterial kBorderMaterial { 0.1f, 0.5f, 0.5f };
constexpr float kBorderWidth = 3;
constexpr const char* kGroundImage = "Ground_tile.png";
} // namespace

void KRGamePlay::setupTile()
{
    // Everything else is measured in this edge, so it comes first. A view 900 points wide showing
    // 9 tiles across would give an edge of 100.
    tileEdge = getContentSize().width / MineGrid::kTilesAcrossView;
    const eng::Size size { MineGrid::kColumns * tileEdge, MineGrid::kRows * tileEdge };
    groundLayer = eng::LayerColor::create(kGroundColour, size.width, size.height);

    scrollView = eng::ScrollView::create();
    scrollView->setPosition({ 0, 0 });
    scrollView->setContentSize(getContentSize());
    scrollView->setSwallowTouches(false);
    scrollView->setDirection(eng::ScrollView::Direction::BOTH);
    scrollView->setInnerContainerSize(size);
    addChild(scrollView, kScrollViewZ);

    eng::PhysicsBody* border
        = eng::PhysicsBody::createEdgeBox(groundLayer->getBoundingBox().size, kBorderMaterial, kBorderWidth, {});
    border->setCollisionBitmask(kBorderCollisionBits);
    border->setContactTestBitmask(kPlayerCollisionBits);
    eng::PhysicsBody::setBody(groundLayer, border);
    scrollView->addChild(groundLayer, kScrollViewZ);

    for (int index = 0; index < MineGrid::kTileCount; ++index) {
        GroundTile* tile = makeTile(kGroundImage, index);
        tile->setPosition(MineGrid::centreOf(index, tileEdge));
        // One factor for both axes, taken from the width, so the picture keeps its proportions;
        // the row spacing still follows tileEdge.
        tile->setScale(tileEdge / tile->getContentSize().width);
        groundLayer->addChild(tile, 0);
        grid.set(index, tile);
    }
    groundLayer->setPosition({ 0, 0 });
    // Holds the size as shown on screen, scale included; scaleTile recomputes it when the zoom
    // changes.
    gridSize = { size.width * groundLayer->getScaleX(), size.height * groundLayer->getScaleY() };
}

GroundTile* KRGamePlay::makeTile(const std::string& image, int index)
{
    GroundTile* tile = GroundTile::createTile();
    tile->setFileName(image);
    tile->setTexture(image);
    tile->setName(MineGrid::nameOf(index));
    return tile;
}

// Gives back a tile only while it still hangs on the ground layer. A slot whose tile has been
// detached reads as null, so callers must check the result.
GroundTile* KRGamePlay::getTileByIndex(int index) const
{
    GroundTile* tile = grid.at(index);
    return tile && groundLayer && tile->getParent() == groundLayer ? tile : nullptr;
}

// Records meet tiles by their place in the list, not by an index inside the record: records[5]
// goes to tile 5. A null record therefore leaves its tile as it is without shifting the later
// ones, and records beyond the grid's size are ignored.
void KRGamePlay::setTilesProperties(const std::vector<eng::RefPtr<GroundTileData>>& records)
{
    lanternToRemove = nullptr;
    const std::size_t count = std::min(records.size(), static_cast<std::size_t>(MineGrid::kTileCount));
    for (std::size_t position = 0; position < count; ++position) {
        GroundTileData* record = records[position].get();
        GroundTile* tile = getTileByIndex(static_cast<int>(position));
        if (!record || !tile)
            continue;
        tile->updateTileData(record);
        // Rock keeps its solid tile here even when its record says mined.
        if (tile->getTileStatus() != STATUS_MINED || tile->getTileType() == TILE_ROCK)
            continue;
        // Read before the swap: the old tile is detached there, and the new one starts without
        // this prop.
        const TileProp prop = tile->getPropType();
        GroundTile* dug = addSensorAndRemoveTile(tile);
        dug->setTileType(TILE_MINED);
        dug->setPropType(prop);
        dug->setTileData(record);
        // The lantern is counted before its light is built, and it needs two circles: one cut in
        // the darkness, one in the vignette.
        if (prop == PROP_LANTERN) {
            light.lanternPlaced();
            addLanternToTile(dug);
            addIntersectionClipper(dug);
        } else if (prop == PROP_LADDER) {
            addLadderToTile(dug);
        }
        dugTiles.add(static_cast<int>(position), dug);
    }
    // With no lantern in the mine the miner carries the light himself.
    if (light.lanternCount() == 0)
        addPlayerVisibility();
}

// Swaps a tile for a mined one of the same size, name and grid place, and returns the new node.
// Whatever hung on the old tile, such as a ladder, lantern or bag, leaves with it, so callers put
// back what should stay and stop using the old pointer.
GroundTile* KRGamePlay::addSensorAndRemoveTile(GroundTile* tile)
{
    if (!tile)
        return nullptr;
    // A name that gives no index still gets its tile replaced, but at the old position and without
    // touching the grid.
    const std::optional<int> index = MineGrid::indexOf(tile->getName());
    const std::string image = tile->getTileType() == TILE_ROCK ? GroundTile::kRockImage : GroundTile::kDugOutImage;
    GroundTile* dug = GroundTile::createTile();
    dug->setFileName(image);
    dug->setTexture(image);
    dug->setContentSize(tile->getContentSize());
    // Works from the content size set just above, so the order of these two calls matters. Width
    // and height are scaled apart to fill the square cell.
    dug->setScale(tileEdge / dug->getContentSize().width, tileEdge / dug->getContentSize().height);
    // At its grid place: during the collapse the old tile stands where the shake has moved it.
    dug->setPosition(index ? MineGrid::centreOf(*index, tileEdge) : tile->getPosition());
    dug->setName(tile->getName());
    dug->setMined(STATUS_MINED);
    if (eng::Node* parent = tile->getParent()) {
        parent->addChild(dug, 0);
        tile->removeFromParent();
    }
    if (index)
        grid.set(*index, dug);
    return dug;
}

// A real index just puts the miner on that tile and makes it his rest position. With -1 the
// entrance is dug out, given a ladder, and he is stood in it.
void KRGamePlay::findStartTile(int index)
{
    if (index != -1) {
        if (GroundTile* tile = getTileByIndex(index)) {
            player->setPosition(tile->getPosition());
            restPosition = tile->getPosition();
            keepLightOnMiner();
        }
        return;
    }
    GroundTile* entrance = getTileByIndex(entranceTile);
    if (!entrance)
        return;
    GroundTile* dug = addSensorAndRemoveTile(entrance);
    // Untagged: falling debris breaks only tagged ladders, never the way out.
    dug->addChild(ladderPictureFor(dug));
    digging.forgetHits();
    // Y grows upwards, so he starts below the tile's centre by his own width.
    player->setPosition({ dug->getPositionX(), dug->getPositionY() - player->getBoundingBox().size.width });
    // The light was made where he stood on entry.
    keepLightOnMiner();
}

void KRGamePlay::removeResourceBagFromTIle(int index)
{
    if (GroundTile* tile = getTileByIndex(index))
        tile->removeChildByName(ResourceBag::kNodeName);
}

void KRGamePlay::clearSelectionMarker()
{
    if (GroundTile* selected = getTileByIndex(selectedTileIndex))
        selected->removeChildByName(kSelectionMarkerName);
    // Cleared even when the tile is gone, so that a stale index can't point at a later tile.
    selectedTileIndex = -1;
}
