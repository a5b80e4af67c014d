/*
 * Swings the pick at the chosen tile and applies the server's answer to the map, bag and bars.
 * hammerPressedFunction repeats a cycle of swingAtTarget and breakTile; the first hits only show
 * cracks, and the last one sends the tile to the server through changeTileDataStatus. The tile is
 * opened only when onTileMineReply passes the reply's entries to applyUpdatedTile. The digging
 * object carries the target, the hit count and the held hammer between these steps, while burning
 * and dynamiteTileIndex are cleared by forgetDynamite when a request ends or cannot be sent.
 */
#include "game/mine/KRGamePlay.h"

#include "game/mine/KRPlayer.h"

#include "game/hud/KRHUDLayer.h"

#include "game/core/GameUtils.h"
#include "game/core/KRGameState.h"
#include "game/core/KRPopUp.h"
#include "game/core/SoundManager.h"
#include "game/server/JsonReply.h"

#include "engine/base/Log.h"
#include "engine/scene/CallFunc.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/FadeIn.h"
#include "engine/scene/Hide.h"
#include "engine/scene/RemoveSelf.h"
#include "engine/scene/RepeatForever.h"
#include "engine/scene/Sequence.h"
#include "engine/scene/Show.h"
#include "engine/ui/Animate.h"
#include "engine/ui/Button.h"

#include <cmath>

namespace {

constexpr float kSwingSeconds = 0.4f;
// Five hits show the cracks; the sixth digs.
constexpr int kCrackHits = 5;
constexpr int kSwingCycleTag = 20003;
constexpr uint8_t kPressedOpacity = 100;
constexpr int kDynamiteTag = 20005;
constexpr const char* kNoPicksText = "No more Iron Picks! Visit the store to purchase more.";
// The water drop of a dug water tile waits for its fade-in.
constexpr float kWaterFadeSeconds = 0.1f;
constexpr float kWaterWaitSeconds = 0.2f;
// The broken pick on the hammer.
constexpr const char* kBrokenPickImage = "axe.png";
constexpr float kBrokenPickSeconds = 1.5f;

// A part-used pick counts as a whole one. If kHitsPerPick were 50, 51 hits would be 2 picks and 50
// hits 1, so going from 51 to 50 is the moment a pick breaks. The cast to double keeps the
// division from dropping the fraction before ceil sees it.
int picksOf(int hits)
{
    return static_cast<int>(std::ceil(static_cast<double>(hits) / KRGamePlay::kHitsPerPick));
}

} // namespace

// A snapshot to compare against later, so it must be taken before the new rewards and bag are
// applied. The values are filled in by position and have to follow the order of the struct's
// fields.
KRGamePlay::StoredFinds KRGamePlay::StoredFinds::now()
{
    return { KRGameState::getGoldCount(),
             KRGameState::getSilverCount(),
             KRGameState::getCoalCount(),
             { KRGameState::getTL_MapCount(), KRGameState::getBL_MapCount(), KRGameState::getM_MapCount(),
               KRGameState::getTR_MapCount(), KRGameState::getBR_MapCount() },
             KRGameState::getAxeCountInBag() };
}

// Not a plain query: it puts up a message when the answer is no.
bool KRGamePlay::isAxeAvailable()
{
    if (picksOf(KRGameState::getAxeCountInBag()) > 0)
        return true;
    showMessage(kNoPicksText);
    return false;
}

bool KRGamePlay::canSwing()
{
    GroundTile* target = getTileByIndex(digging.targetIndex());
    // Rock is ruled out before the picks are counted, so swinging at rock brings no message about
    // picks. A missing target is let through; swingAtTarget then does nothing and breakTile only
    // forgets the hits.
    if (target && target->getTileType() == TILE_ROCK)
        return false;
    return isAxeAvailable();
}

void KRGamePlay::swingAtTarget()
{
    GroundTile* tile = getTileByIndex(digging.targetIndex());
    if (!tile)
        return;
    // He faces left unless the tile lies strictly to his right, so a tile straight above or below
    // him also turns him left.
    player->setFlippedX(!(tile->getPositionX() > player->getPositionX()));
    if (auto* hammer = uiLayer->getChildByName<eng::Button>(kHammerName)) {
        hammer->setEnabled(false);
        hammer->setOpacity(kPressedOpacity);
    }
    SoundManager::playSoundByTag(SOUND_BREAK_TILE, kSoundVolume, false);
    KRPlayer::stoneBreakAnimationWithTag(player, PLAYER_ANIM_STONE_BREAK);
}

void KRGamePlay::hammerPressedFunction()
{
    if (!canSwing())
        return;
    // One action repeats the cycle, so that every swing keeps the 0.8 s beat exactly;
    // the next cycle starts only while the hammer is held and a swing is possible.
    eng::Sequence* cycle = eng::Sequence::create(
        { eng::CallFunc::create([this] { swingAtTarget(); }), eng::DelayTime::create(kSwingSeconds),
          eng::CallFunc::create([this] { breakTile(DIRECTION_IDLE); }), eng::DelayTime::create(kSwingSeconds),
          eng::CallFunc::create([this] {
              if (!digging.isHammerHeld() || !canSwing())
                  player->stopActionByTag(kSwingCycleTag);
          }) });
    eng::Action* repeat = eng::RepeatForever::create(cycle);
    repeat->setTag(kSwingCycleTag);
    // Clears a cycle still running from an earlier press, so that two never hit the tile at once.
    player->stopActionByTag(kSwingCycleTag);
    player->runAction(repeat);
}

// The direction is not used; the tile comes from digging.targetIndex(). Cracks are drawn at once,
// but the digging hit leaves the tile in place and waits for the server's reply.
void KRGamePlay::breakTile(Direction)
{
    GroundTile* target = getTileByIndex(digging.targetIndex());
    if (!target) {
        digging.forgetHits();
        return;
    }
    if (digging.hits() < kCrackHits) {
        const eng::Size size = target->getContentSize();
        const std::string crack = target->getTileHitImage() + std::to_string(digging.crack()) + ".png";
        target->setFileName(crack);
        target->setTexture(crack);
        // Puts back the size read before the change, so the tile keeps its place in the grid
        // whatever the size of the crack picture.
        target->setContentSize(size);
        target->setOpacity(255);
        target->setHitCount(digging.hits());
    } else {
        // Skipped while the tile already runs an action, so the fade is not started twice. The
        // collection animation follows after 0.1 + 0.2 = 0.3 s.
        if (target->getTileType() == TILE_WATER && target->getNumberOfRunningActions() == 0)
            target->runAction(eng::Sequence::create({ eng::FadeIn::create(kWaterFadeSeconds),
                                                      eng::DelayTime::create(kWaterWaitSeconds),
                                                      eng::CallFunc::create([this] { playWaterCollectionAnimation(); }) }));
        const int index = std::atoi(getTileIndex(target->getName()).c_str());
        digging.forgetHits();
        target->setHitCount(0);
        changeTileDataStatus(index, false, true);
        digging.releaseHammer();
        // This also stops the swing cycle that called this method, since the cycle is one of the
        // player's actions.
        setHammerStateEnable(true);
    }
    // Reached by cracking and digging hits alike, so both use up the pick. The early return above
    // keeps a swing at nothing free of charge.
    updateHammerStrengthLabel();
    KRGameState::setIronPickHit();
}

// Cuts through the last "tile" in the name: "tile37" gives "37" and "oldtile3tile37" also gives
// "37". A name without it comes back unchanged.
std::string KRGamePlay::getTileIndex(std::string name)
{
    for (std::size_t at = name.find("tile"); at != std::string::npos; at = name.find("tile"))
        name.erase(0, at + 4);
    return name;
}

void KRGamePlay::changeTileDataStatus(int index, bool withDynamite, bool showBusy)
{
    const std::string body = "{\"index\":\"" + std::to_string(index) + "\",\"userPosition\":\""
        + std::to_string(movement.current()) + "\",\"withDynamite\":\"" + (withDynamite ? "true" : "false") + "\"}";
    // If nothing is sent, no reply will come to clear the dynamite, so it is cleared here.
    if (index < 0 || !sendRequest(REQ_TILE_MINE, body, eng::HttpMethod::Post, showBusy))
        forgetDynamite();
}

void KRGamePlay::forgetDynamite()
{
    burning = false;
    // Look the tile up before the index is reset below, or the dynamite sprite would stay on it.
    if (GroundTile* tile = getTileByIndex(dynamiteTileIndex))
        tile->removeChildByTag(kDynamiteTag);
    dynamiteTileIndex = -1;
}

void KRGamePlay::clearDigTarget()
{
    // With no target tile the hammer and the player's actions are left alone; only the stored
    // target is dropped.
    if (GroundTile* target = getTileByIndex(digging.targetIndex())) {
        setHammerStateEnable(true);
        target->setOpacity(255);
        target->removeChildByName(kSelectionMarkerName);
    }
    digging.forgetTarget();
}

// lastIndex changes only for an entry that is applied. Malformed entries and the start tile leave
// it as it was, which lets the caller see whether anything changed.
void KRGamePlay::applyUpdatedTile(const picojson::value& value, int& lastIndex)
{
    const std::optional<JsonReply> entry = JsonReply::asObject(value);
    const std::optional<std::string> status = entry ? entry->getString("status") : std::nullopt;
    const std::optional<int> index = entry ? entry->getInt("index") : std::nullopt;
    if (!status || !index) {
        eng::log("tile-mine reply: an updated tile without status or index is skipped");
        return;
    }
    if (*index == MineGrid::kStartIndex)
        return;
    const std::string itemId = entry->getStringOr("itemId", "");
    eng::RefPtr<GroundTileData> record = GroundTileData::create(*index, *status, itemId);
    if (!itemId.empty())
        record->setTileType(GameUtils::getTileType(itemId, tileCatalogue));
    if (record->getTileType() == TILE_COLLAPSE)
        startMineCollapse();
    // Stored even when the grid has no tile at this index, so the record does not depend on the
    // node.
    tileRecords.replace(record);
    if (GroundTile* tile = getTileByIndex(*index)) {
        if (auto* ladder = tile->getChildByTag<eng::Sprite>(kLadderTag))
            ladder->runAction(breakLadderAction());
        // Only a tile not yet dug is replaced: a rock stays solid once dug, and a later
        // reply naming it would replace it again.
        if (tile->getTileStatus() == STATUS_UNMINED) {
            tile->updateTileData(record);
            // The old tile is taken out here, so the lines after this work on dug and no longer on
            // tile.
            GroundTile* dug = addSensorAndRemoveTile(tile);
            dug->setTileType(record->getTileType());
            dug->setTileData(record);
            dugTiles.add(*index, dug);
        } else {
            // The record's status never makes a dug-out tile solid again.
            tile->updateTileData(record);
            tile->setMined(STATUS_MINED);
            const std::string image = tile->getTileType() == TILE_ROCK ? GroundTile::kRockImage : GroundTile::kDugOutImage;
            tile->setFileName(image);
            tile->setTexture(image);
        }
        clearDigTarget();
        digging.forgetHits();
        // Digging counts as moving, which exitTest requires before it lets him out.
        movement.markMoved();
    }
    lastIndex = *index;
}

void KRGamePlay::onTileMineReply(const picojson::object& object)
{
    const JsonReply reply(object);
    const picojson::array* updated = reply.getArray("updatedTiles");
    if (!updated) {
        eng::log("tile-mine reply without updatedTiles: ignored");
        forgetDynamite();
        return;
    }
    if (reply.getBool("isPopup").value_or(false)) {
        if (hudLayer)
            hudLayer->playGXFlashAnimation();
        if (const std::optional<double> glinters = reply.getNumber("glinters")) {
            eng::log("GLINTERS : %f", *glinters);
            KRGameState::setGlinter(static_cast<float>(*glinters));
        }
    }
    if (const std::optional<int> streak = reply.getCount("streakDay")) {
        eng::log("STREAK DAY %d", *streak);
        KRGameState::setStreakDay(*streak);
    }
    // Stays at -1 if no entry is applied. The method then returns before the collection animations
    // and the last-tile question.
    int lastIndex = -1;
    for (const picojson::value& entry : *updated)
        applyUpdatedTile(entry, lastIndex);
    // Death does not end the method: the counts, rewards and bars in the same reply are still
    // taken over.
    if (reply.getBool("isDead").value_or(false))
        runHospitalScene();
    if (const std::optional<int> count = reply.getCount("totalMinedTilesCount"))
        KRGameState::setMinedTilesCount(*count);
    if (const std::optional<int> count = reply.getCount("totalDirtMinedCount"))
        KRGameState::setMinedDirtCount(*count);
    if (const std::optional<int> count = reply.getCount("totalRockMinedCount"))
        KRGameState::setMinedRockCount(*count);
    // Has to come before applyRewardsAndBag, because both the pick check and queueCollections need
    // the old amounts.
    const StoredFinds before = StoredFinds::now();
    applyRewardsAndBag(reply);
    const int hitsBefore = before.pickHits;
    if (const std::optional<JsonReply> bars = reply.getObject("progressBar"); bars && hudLayer) {
        if (const std::optional<double> water = bars->getNumber("water")) {
            hudLayer->setWaterPercentage(static_cast<float>(*water));
            if (*water > 0)
                findWaterShown = false;
        }
        if (const std::optional<double> health = bars->getNumber("health"))
            hudLayer->setHealthPercentage(static_cast<float>(*health));
    }
    forgetDynamite();
    // Whole picks are compared, not hits, so an ordinary hit passes without the breaking
    // animation.
    if (picksOf(hitsBefore) > picksOf(KRGameState::getAxeCountInBag())) {
        KRPlayer::breakIronPickAnimationWithTag(player, PLAYER_ANIM_STONE_BREAK);
        playPickBreakAnimation();
        SoundManager::stopSoundById(static_cast<unsigned>(loopSoundId));
        SoundManager::playSoundByTag(SOUND_PICK_BREAK, kSoundVolume, false);
    }
    if (lastIndex < 0)
        return;
    if (GroundTile* last = getTileByIndex(lastIndex)) {
        queueCollections(before);
        multipleCollection(last);
    }
    if (reply.getBool("isLastTile").value_or(false))
        checkForLastTile();
}

// Entries lacking an id or a valid count are skipped and the rest still apply. The evacuation
// reply uses this method too, without the bag items.
void KRGamePlay::applyRewards(const JsonReply& reply)
{
    if (const picojson::array* rewards = reply.getArray("rewards"))
        for (const picojson::value& value : *rewards) {
            const std::optional<JsonReply> entry = JsonReply::asObject(value);
            const std::optional<std::string> id = entry ? entry->getString("rewardId") : std::nullopt;
            const std::optional<int> count = entry ? entry->getCount("count") : std::nullopt;
            if (id && count)
                GameUtils::updateRewardCount(GameUtils::getTileType(*id, tileCatalogue), *count);
        }
}

void KRGamePlay::applyRewardsAndBag(const JsonReply& reply)
{
    applyRewards(reply);
    applyBagPackItems(reply);
}

void KRGamePlay::playPickBreakAnimation()
{
    if (hudLayer)
        hudLayer->updateToolCount();
    auto* hammer = uiLayer->getChildByName<eng::Button>(kHammerName);
    if (!hammer)
        return;
    eng::Sprite* broken = eng::Sprite::create(kBrokenPickImage);
    broken->setTag(kBrokenPickTag);
    broken->setPosition(hammer->getPosition());
    broken->setScale(hammer->getBoundingBox().size.width / broken->getContentSize().width);
    uiLayer->addChild(broken, -1);
    // The callbacks hold this reference, so the sprite stays valid for the whole sequence even if
    // uiLayer drops it earlier.
    eng::RefPtr<eng::Sprite> keep(broken);
    // Runs on the hammer, so stopping the player's actions cannot leave the button hidden.
    hammer->runAction(eng::Sequence::create(
        { eng::Hide::create(), eng::CallFunc::create([keep] {
              SoundManager::playSoundByTag(SOUND_PICK_BREAK, kSoundVolume, false);
              keep->runAction(GameUtils::playHelicopterScene("PickBreakButton.plist", "Break_", 1, 5, 1, 0.2f));
          }),
          eng::DelayTime::create(kBrokenPickSeconds), eng::Show::create(),
          eng::CallFunc::create([keep] { keep->removeFromParent(); }) }));
}
