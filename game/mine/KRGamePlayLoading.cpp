/*
 * Turns the server's tiles reply into a playable mine. The reply is checked whole before anything
 * is applied, then its catalogues are stored, and those translate the server's ids into tile and
 * prop types for all later steps. Tiles come next, then the start place, bars and counts, and last
 * the resource bags. The steps lean on each other, so their order is part of the logic.
 */
#include "game/mine/KRGamePlay.h"

#include "game/mine/GroundTile.h"
#include "game/mine/MineTilesReply.h"
#include "game/mine/ResourceBag.h"

#include "game/core/GameUtils.h"
#include "game/server/KRServerListener.h"

#include "engine/base/Log.h"

#include <array>

namespace {

// The bag's share of its tile.
constexpr float kBagTileShare = 0.8f;

// The log line for a tile that holds a piece of the treasure map.
const char* mapPieceLog(Tile_Type type)
{
    static constexpr std::array<const char*, 5> kLines { "TILE_TL_MAP Index Map %d", "TILE_BL_MAP Index Map %d",
                                                         "TILE_M_MAP Index Map %d", "TILE_TR_MAP Index Map %d",
                                                         "TILE_BR_MAP Index Map %d" };
    // Keeps the index within the table; ordinary tiles get null and are not logged.
    if (type < TILE_TL_MAP || type > TILE_BR_MAP)
        return nullptr;
    return kLines[static_cast<std::size_t>(type - TILE_TL_MAP)];
}

// Looks each id up in the catalogue and calls the matching ore's setter. Items of other types are
// passed over.
void fillBag(ResourceBag* bag, const MineTilesReply::Bag& entry, const std::vector<TileTypeData>& catalogue)
{
    using Setter = void (ResourceBag::*)(int);
    struct Ore {
        Tile_Type type;
        Setter set;
    };
    // Another ore needs just a row here, as long as the bag has a setter taking an int.
    static constexpr Ore kOres[] { { TILE_GOLD, &ResourceBag::setResourceGold },
                                   { TILE_SILVER, &ResourceBag::setResourceSilver },
                                   { TILE_COAL, &ResourceBag::setResourceCoal } };
    for (const MineTilesReply::Count& item : entry.items) {
        const Tile_Type type = GameUtils::getTileType(item.id, catalogue);
        for (const Ore& ore : kOres)
            if (ore.type == type)
                (bag->*ore.set)(item.count);
    }
}

} // namespace

// A reply that can't be read changes nothing in the mine: the player gets a notice and is then led
// out.
void KRGamePlay::onTilesReply(const picojson::object& object)
{
    const std::optional<MineTilesReply> reply = MineTilesReply::read(object);
    if (!reply) {
        failDownload(KRServerListener::kUnexpectedReplyText);
        return;
    }
    applyTilesReply(*reply);
}

void KRGamePlay::failDownload(const std::string& message)
{
    eng::log("Tiles reply refused: a required key is missing or of another type");
    showMessage(message);
    way.leaveAfterNotice();
}

void KRGamePlay::applyTilesReply(const MineTilesReply& reply)
{
    // Appended rather than replaced, and done first, because records, counts and bags are all
    // looked up in these lists.
    tileCatalogue.insert(tileCatalogue.end(), reply.tiles.begin(), reply.tiles.end());
    propCatalogue.insert(propCatalogue.end(), reply.props.begin(), reply.props.end());
    if (!tileCatalogue.empty())
        applyTileRecords(reply);

    // Must be set before action is called, which returns at once while the controls are off.
    controlsActive = true;
    setControlActive(true);
    action(0);
    // Comes after the records, which may replace the entrance tile, and before the bags, because
    // digging the entrance out would take a bag on it away.
    findStartTile(-1);

    setHudBars(reply.water, reply.health);
    applyCounts(reply);
    // The HUD and the badge were made with the town's counts.
    refreshToolCounts();
    placeBags(reply);
    // From here on update may give the miner his own light; before this it couldn't know whether
    // the mine has lanterns.
    tilesLoaded = true;
    scheduleSync();
}

void KRGamePlay::applyTileRecords(const MineTilesReply& reply)
{
    tileRecords.reserve(tileRecords.list().size() + reply.items.size());
    for (const MineTilesReply::Item& item : reply.items) {
        if (!item.valid) {
            // The null keeps the count in step. If item 7 is unreadable, item 8 still lands on
            // tile 8.
            tileRecords.append(nullptr);
            continue;
        }
        eng::RefPtr<GroundTileData> record = GroundTileData::create(item.index, item.status, item.itemId);
        // With no item id the record keeps the type it was created with.
        if (!item.itemId.empty()) {
            record->setTileType(GameUtils::getTileType(item.itemId, tileCatalogue));
            if (const char* line = mapPieceLog(record->getTileType()))
                eng::log(line, item.index);
        }
        if (item.propId)
            record->setPropType(GameUtils::getPropType(*item.propId, propCatalogue));
        tileRecords.append(std::move(record));
    }
    // Passes the whole list, with records from an earlier reply in front, since tiles are matched
    // from position 0.
    setTilesProperties(tileRecords.list());
}

// Each list is optional, and a missing one leaves its counts alone. Rewards are looked up among
// the tile types, the other two among the props.
void KRGamePlay::applyCounts(const MineTilesReply& reply)
{
    if (reply.bagPackItems)
        for (const MineTilesReply::Count& entry : *reply.bagPackItems)
            GameUtils::updateBackPackItemCount(GameUtils::getPropType(entry.id, propCatalogue), entry.count);
    if (reply.rewards)
        for (const MineTilesReply::Count& entry : *reply.rewards)
            GameUtils::updateRewardCount(GameUtils::getTileType(entry.id, tileCatalogue), entry.count);
    if (reply.totalItems)
        for (const MineTilesReply::Count& entry : *reply.totalItems)
            GameUtils::updatePropCount(GameUtils::getPropType(entry.id, propCatalogue), entry.count);
}

void KRGamePlay::placeBags(const MineTilesReply& reply)
{
    if (!reply.bags)
        return;
    for (const MineTilesReply::Bag& entry : *reply.bags) {
        if (!entry.hasItems)
            continue;
        // An index without a tile on the ground is skipped, so one bad entry doesn't stop the
        // rest.
        GroundTile* tile = getTileByIndex(entry.index);
        if (!tile)
            continue;
        ResourceBag* bag = ResourceBag::create(1, { 0, 0 });
        if (!bag)
            continue;
        fillBag(bag, entry, tileCatalogue);
        const eng::Size tileSize = tile->getContentSize();
        const eng::Size bagSize = bag->getContentSize();
        bag->setPosition({ tileSize.width / 2, tileSize.height / 2 });
        // Each axis is fitted by itself. On a tile of 100 by 100, a bag of 50 by 40 is scaled by
        // 1.6 and 2 to fill 80 by 80.
        bag->setScale(kBagTileShare * tileSize.width / bagSize.width, kBagTileShare * tileSize.height / bagSize.height);
        tile->addChild(bag);
    }
}
