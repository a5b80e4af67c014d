/*
 * A touch is matched against the miner's own tile and its four neighbours, and the tile hit
 * decides what follows: collecting a bag, aiming the dig, asking to remove a ladder or lantern, or
 * becoming the tile that tools act on. Earlier choices are cleared first, so the dig target, the
 * removal pointers and selectedTileIndex belong to the latest accepted touch. markedTileIndex
 * remembers where the yellow marker went, so that a later touch or removeYellowSelectionOnWalk can
 * take it off.
 */
#include "game/mine/KRGamePlay.h"

#include "game/mine/ResourceBag.h"

#include "game/core/SoundManager.h"

#include "engine/base/Log.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Touch.h"

namespace {

constexpr const char* kMarkerImage = "YellowBox.png";

} // namespace

void KRGamePlay::markTile(GroundTile* tile, int index)
{
    markedTileIndex = index;
    if (tile->getChildByName(kSelectionMarkerName))
        return;
    eng::Sprite* marker = eng::Sprite::create(kMarkerImage);
    marker->setName(kSelectionMarkerName);
    const eng::Size size = tile->getContentSize();
    // The marker is scaled by width to fit the tile: a tile 100 wide and an image 50 wide give 2.
    marker->setScale(size.width / marker->getContentSize().width);
    marker->setPosition({ size.width / 2, size.height / 2 });
    tile->addChild(marker);
}

void KRGamePlay::removeYellowSelectionOnWalk()
{
    if (markedTileIndex < 0)
        return;
    selectedTileIndex = -1;
    digging.forgetTarget();
    ladderToRemove = nullptr;
    lanternToRemove = nullptr;
    removalTileIndex = -1;
    if (GroundTile* marked = getTileByIndex(markedTileIndex)) {
        marked->setOpacity(255);
        marked->removeChildByName(kSelectionMarkerName);
    }
}

void KRGamePlay::onTouchesBegan(eng::Touch* touch)
{
    GroundTile* current = getTileByIndex(movement.current());
    // A dying miner neither collects nor places: the server was told he is dead.
    if (!current || !touch || dying)
        return;
    const eng::Vec2 point = groundLayer->convertToNodeSpace(touch->getLocation());
    selectedTileIndex = -1;
    digging.forgetTarget();
    ladderToRemove = nullptr;
    lanternToRemove = nullptr;
    removalTileIndex = -1;
    SoundManager::stopSoundById(static_cast<unsigned>(loopSoundId));
    if (markedTileIndex >= 0) {
        setHammerStateEnable(true);
        if (GroundTile* marked = getTileByIndex(markedTileIndex)) {
            marked->setOpacity(255);
            marked->removeChildByName(kSelectionMarkerName);
        }
    }
    eng::log("Index # %d # <%d >%d ^%d v%d", movement.current(), movement.left(), movement.right(), movement.upper(),
             movement.lower());

    int hit = -1;
    // The miner's own tile is tried first, so a point inside two boxes goes to it.
    for (int index : { movement.current(), movement.left(), movement.right(), movement.lower(), movement.upper() })
        if (GroundTile* candidate = getTileByIndex(index); candidate && candidate->getBoundingBox().containsPoint(point)) {
            hit = index;
            break;
        }
    GroundTile* tile = getTileByIndex(hit);
    if (!tile)
        return;
    removalTileIndex = hit;

    const bool dugOut = tile->getTileStatus() == STATUS_MINED;
    if ((dugOut || tile->getTileType() == TILE_ROCK) && tile->getChildByName(ResourceBag::kNodeName)
        && bagCollectAllowed) {
        // The flag drops before the collection starts, so a second touch cannot start another
        // while it is down.
        bagCollectAllowed = false;
        bagTileIndex = hit;
        updateCollectBag(hit);
        return;
    }
    if (tile->getTileType() == TILE_ROCK)
        return;
    // An undug tile becomes the dig target and not the tool target: selectedTileIndex stays -1.
    if (!dugOut) {
        digging.aimAt(hit, tile->getHitCount());
        markTile(tile, hit);
        return;
    }
    eng::log("PropType : %d ", static_cast<int>(tile->getPropType()));
    if (auto* ladder = tile->getChildByTag<eng::Sprite>(kLadderTag)) {
        ladderToRemove = ladder;
        addPopup(kLadderTag);
    } else if (auto* lantern = tile->getChildByTag<eng::Sprite>(kLanternTag)) {
        lanternToRemove = lantern;
        addPopup(kLanternTag);
    }
    // While a dynamite burns the tile is not selected, though the removal question above can still
    // be asked.
    if (burning)
        return;
    selectedTileIndex = hit;
    markTile(tile, hit);
}
