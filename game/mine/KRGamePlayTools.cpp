/*
 * Carries out tool presses on the selected tile and applies the server's answer. useTool hands
 * dynamite to lightDynamite, which runs a timed fuse here, and turns ladders, lanterns, bread and
 * water into a request through updateTileProp; nothing is placed at that point. onTilePropsReply
 * then draws or removes the prop, updates the bars and backpack counts and drops the selection.
 * Removal takes the same road, from addPopup's question through answerRemoval. The flags burning
 * and consuming hold back presses while a fuse or a meal is under way.
 */
#include "game/mine/KRGamePlay.h"

#include "game/hud/KRHUDLayer.h"

#include "game/core/GameUtils.h"
#include "game/core/KRGameState.h"
#include "game/core/KRPopUp.h"
#include "game/core/SoundManager.h"
#include "game/core/TilePropOperation.h"
#include "game/core/ToolBoxItem.h"
#include "game/server/JsonReply.h"
#include "game/server/JsonText.h"
#include "game/server/ServerRequest.h"

#include "engine/scene/CallFunc.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/Sequence.h"
#include "engine/ui/Animate.h"

namespace {

constexpr int kDynamiteTag = 20005;
constexpr const char* kDynamiteImage = "tnt.png";
constexpr float kDynamiteTileShare = 0.3f;
constexpr const char* kBlastSheet = "BlastDynamite.plist";
constexpr const char* kBlastPrefix = "Blast_";
constexpr float kFuseSeconds = 4.2f;
constexpr float kBlastSeconds = 1.8f;
constexpr const char* kNoDynamiteText = "You have 0 dynamite available!";

// What a HUD tool press needs: the prop it places or uses, the backpack count it
// takes and the notice when there is none.
struct ToolRow {
    int tool;
    TileProp prop;
    int (*count)();
    const char* missing;
};

// Dynamite has no row, since useTool handles it before looking here.
const ToolRow kTools[] {
    { TOOL_LADDER, PROP_LADDER, &KRGameState::getLadderCountInBag, "You have 0 ladders available!" },
    { TOOL_LANTERN, PROP_LANTERN, &KRGameState::getLanternCountInBag, "You have 0 lanterns available!" },
    { TOOL_BREAD, PROP_FOOD, &KRGameState::getBreadCountInBag, "You have 0 breads available!" },
    { TOOL_WATER_CONTAINER, PROP_DRINKING_WATER, &KRGameState::getWaterContainerCountInBag,
      "You have 0 Water Container available!" },
};

const ToolRow* toolRow(int tool)
{
    for (const ToolRow& row : kTools)
        if (row.tool == tool)
            return &row;
    return nullptr;
}

} // namespace

void KRGamePlay::lightDynamite()
{
    GroundTile* tile = getTileByIndex(selectedTileIndex);
    // A press is ignored without a selected tile, while the burning flag is up, or when this tile
    // still holds a dynamite, which can outlast the flag.
    if (!tile || burning || tile->getChildByTag(kDynamiteTag))
        return;
    if (KRGameState::getDynamiteCountInBag() == 0) {
        showMessage(kNoDynamiteText);
        return;
    }
    eng::Sprite* dynamite = eng::Sprite::create(kDynamiteImage);
    const eng::Size size = tile->getContentSize();
    dynamite->setPosition({ size.width / 2, size.height / 2 });
    // The sprite ends up 0.3 of the tile's width: a tile of 100 and an image of 60 give a scale of
    // 0.5, so 30.
    dynamite->setScale(kDynamiteTileShare * size.width / dynamite->getContentSize().width);
    tile->addChild(dynamite, 0, kDynamiteTag);
    burning = true;
    dynamiteTileIndex = selectedTileIndex;
    // Each fuse acts on its own sprite only: a dig's reply may clear the burning flag
    // and let a second dynamite be lit before this one's steps come.
    eng::RefPtr<eng::Sprite> lit(dynamite);
    // The steps run on this layer and not on the sprite, so they come even after the sprite has
    // left its tile. Each later step therefore asks again whether it still hangs on a tile of
    // groundLayer and the miner is neither dying nor leaving.
    const auto live = [this, lit] {
        return lit->getParent() && lit->getParent()->getParent() == groundLayer && !dying && !way.isLeaving();
    };
    // Counted from the press, the explosion comes at 4.2 s and the tile changes at 4.2 + 1.8 = 6
    // s.
    runAction(eng::Sequence::create(
        { eng::CallFunc::create([lit] {
              lit->runAction(GameUtils::playBlastAnimation(kBlastSheet, kBlastPrefix, 1, 2, 500, 0.1f));
              SoundManager::playSoundByTag(SOUND_TNT_BURNING, kSoundVolume, false);
          }),
          eng::DelayTime::create(kFuseSeconds), eng::CallFunc::create([lit, live] {
              if (!live())
                  return;
              lit->stopAllActions();
              SoundManager::stopSounds();
              SoundManager::playSoundByTag(SOUND_EXPLOSION, kSoundVolume, false);
              lit->runAction(GameUtils::playBlastAnimation(kBlastSheet, kBlastPrefix, 3, 17, 1, 0.05f));
          }),
          eng::DelayTime::create(kBlastSeconds), eng::CallFunc::create([this, lit, live] {
              if (!live())
                  return;
              // The index comes from the name of the tile that holds the sprite, because
              // selectedTileIndex may have changed during the fuse.
              const std::optional<int> index = MineGrid::indexOf(lit->getParent()->getName());
              if (index)
                  changeTileDataStatus(*index, true, true);
              if (GroundTile* selected = getTileByIndex(selectedTileIndex))
                  selected->removeChildByName(kSelectionMarkerName);
              selectedTileIndex = -1;
          }) }));
}

// Returns true when the tool is known, even if the press does nothing or just shows a notice;
// false means it is neither dynamite nor in kTools.
bool KRGamePlay::useTool(int tool)
{
    if (tool == TOOL_DYNAMITE) {
        lightDynamite();
        return true;
    }
    const ToolRow* row = toolRow(tool);
    if (!row)
        return false;
    // Ladders and lanterns go on the selected tile, which must hold neither yet; bread and water
    // below need no tile.
    if (row->prop == PROP_LADDER || row->prop == PROP_LANTERN) {
        GroundTile* tile = getTileByIndex(selectedTileIndex);
        if (!tile || burning || tile->getChildByTag(kLadderTag) || tile->getChildByTag(kLanternTag))
            return true;
        if (row->count() == 0)
            showMessage(row->missing);
        else
            updateTileProp(selectedTileIndex, row->prop, PROP_OP_ADD);
        return true;
    }
    if (row->count() <= 0) {
        showMessage(row->missing);
        return true;
    }
    // The flag is raised only after updateTileProp returns true and is lowered by
    // onTilePropsReply, so a second press sends nothing in between and a refused request blocks
    // nothing.
    if (consuming)
        return true;
    // The index 0 means no tile; the server expects it for what is eaten or drunk.
    if (updateTileProp(0, row->prop, PROP_OP_ADD)) {
        consuming = true;
        SoundManager::stopSoundById(static_cast<unsigned>(loopSoundId));
        SoundManager::playSoundByTag(row->prop == PROP_FOOD ? SOUND_BREAD : SOUND_DRINKING_WATER, kSoundVolume, false);
    }
    return true;
}

// A negative index or a prop without a catalogue id sends nothing and gives false. Numbers travel
// as quoted strings, so index 12 becomes "index":"12", and the id is escaped because the JSON is
// joined by hand.
bool KRGamePlay::updateTileProp(int index, int prop, int operation)
{
    const std::string id = GameUtils::getPropId(static_cast<TileProp>(prop), propCatalogue);
    if (index < 0 || id.empty())
        return false;
    return sendBusy(REQ_UPDATE_TILE_PROPS,
                    "{\"index\":\"" + std::to_string(index) + "\",\"propId\":\"" + JsonText::escape(id)
                        + "\",\"operationType\":\"" + std::to_string(operation) + "\"}",
                    false);
}

void KRGamePlay::addPopup(int tag)
{
    const char* text = tag == kLadderTag ? "Remove Ladder?" : "Remove Lantern?";
    showQuestion("Message", text, POPUP_CONFIRM);
}

// Acts on removalTileIndex, the tile of the touch that raised the question. Once the selection has
// been cleared both pointers are null, so a late answer sends nothing.
void KRGamePlay::answerRemoval()
{
    GroundTile* tile = getTileByIndex(removalTileIndex);
    if (ladderToRemove) {
        // A ladder that broke while the question was open is not asked for again.
        if (tile && tile->getChildByTag(kLadderTag))
            updateTileProp(removalTileIndex, PROP_LADDER, PROP_OP_REMOVE);
    } else if (lanternToRemove && !lanternToRemove->getName().empty()) {
        if (tile && tile->getChildByTag(kLanternTag))
            updateTileProp(removalTileIndex, PROP_LANTERN, PROP_OP_REMOVE);
    }
}

void KRGamePlay::onTilePropsReply(const picojson::object& object)
{
    const JsonReply reply(object);
    const int index = reply.getInt("index").value_or(0);
    const TileProp prop = GameUtils::getPropType(reply.getStringOr("propId", ""), propCatalogue);
    const int operation = reply.getInt("operationType").value_or(0);
    GroundTile* tile = getTileByIndex(index);
    const bool placed = operation == PROP_OP_ADD;
    // Bread and water leave the tile's prop type alone; a removed ladder or lantern sets it to
    // PROP_NONE.
    if (tile && (prop == PROP_LADDER || prop == PROP_LANTERN))
        tile->setPropType(placed ? prop : PROP_NONE);
    if (const std::optional<JsonReply> stats = reply.getObject("stats"))
        if (const std::optional<JsonReply> bars = stats->getObject("progressBar"))
            setHudBars(bars->getNumber("water"), bars->getNumber("health"));
    if (tile) {
        if (prop == PROP_LANTERN && placed) {
            addLanternToTile(tile);
            addIntersectionClipper(tile);
            light.lanternPlaced();
        } else if (prop == PROP_LANTERN) {
            removeLanternFromTile(tile);
        } else if (prop == PROP_LADDER && placed) {
            addLadderToTile(tile);
        } else if (prop == PROP_LADDER) {
            removeLadderFromTile(tile);
        }
        applyBagPackItems(reply);
    }
    if (hudLayer)
        hudLayer->updateToolCount();
    removeYellowSelectionOnWalk();
    consuming = false;
}

void KRGamePlay::applyBagPackItems(const JsonReply& reply)
{
    // Without the array the counts stay as they are. An entry lacking its id or count is skipped
    // alone: of three entries with one incomplete, two are applied.
    const picojson::array* bag = reply.getArray("bagPackItems");
    if (!bag)
        return;
    for (const picojson::value& value : *bag) {
        const std::optional<JsonReply> entry = JsonReply::asObject(value);
        const std::optional<std::string> id = entry ? entry->getString("propId") : std::nullopt;
        const std::optional<int> count = entry ? entry->getCount("count") : std::nullopt;
        if (id && count)
            GameUtils::updateBackPackItemCount(GameUtils::getPropType(*id, propCatalogue), *count);
    }
    refreshToolCounts();
}

void KRGamePlay::refreshToolCounts()
{
    updateHammerStrength();
    if (hudLayer)
        hudLayer->updateToolCount();
}
