/*
 * Translates between server names, catalogue ids and the game's tile, prop and tool values, and
 * passes counts on to KRGameState, all by searching small fixed tables. An id is resolved in two
 * steps, first to its catalogue entry and then from that entry's name to a value. Count updates
 * pick a setter by key, while tool counts are read through functions stored in the tool table. Row
 * order does not matter as long as keys are not repeated, since the first match wins.
 */
#include "game/core/GameUtils.h"

#include "game/core/KRGameState.h"
#include "game/core/NameTable.h"
#include "game/core/ToolBoxItem.h"

#include <utility>

namespace {

// Keys must be lower case, because names are lower-cased before the match. A name not listed here
// becomes TILE_DIRT.
constexpr NamedValue<Tile_Type> kTileNames[] = {
    { "gold", TILE_GOLD },
    { "water", TILE_WATER },
    { "silver", TILE_SILVER },
    { "coal", TILE_COAL },
    { "rock", TILE_ROCK },
    { "collapse", TILE_COLLAPSE },
    { "tl_map", TILE_TL_MAP },
    { "bl_map", TILE_BL_MAP },
    { "m_map", TILE_M_MAP },
    { "tr_map", TILE_TR_MAP },
    { "br_map", TILE_BR_MAP },
};

constexpr NamedValue<TileProp> kPropNames[] = {
    { "iron_pick_1", PROP_IRON_PICK },
    { "ladder_1", PROP_LADDER },
    { "dynamite", PROP_DYNAMITE },
    { "lantern", PROP_LANTERN },
    { "food", PROP_FOOD },
    { "small_backpack", PROP_SMALL_BACKPACK },
    { "medium_backpack", PROP_MEDIUM_BACKPACK },
    { "drinking_water", PROP_DRINKING_WATER },
};

// The names under which the server's prop catalogue lists the props the client
// places or uses up; compared exactly, case included.
constexpr std::pair<TileProp, const char*> kPropCatalogueNames[] = {
    { PROP_LANTERN, "Lantern" },
    { PROP_LADDER, "Ladder_1" },
    { PROP_FOOD, "Food" },
    { PROP_DRINKING_WATER, "Drinking_Water" },
};

template <class Key>
struct CountSetter {
    Key key;
    void (*store)(int);
};

constexpr CountSetter<TileProp> kHomeCounts[] = {
    { PROP_LANTERN, &KRGameState::setLanternCount },
    { PROP_LADDER, &KRGameState::setLadderCount },
    { PROP_IRON_PICK, &KRGameState::setAxeCount },
    { PROP_DYNAMITE, &KRGameState::setDynamiteCount },
    { PROP_FOOD, &KRGameState::setBreadCount },
    { PROP_SMALL_BACKPACK, &KRGameState::setSmallBackpackCount },
    { PROP_MEDIUM_BACKPACK, &KRGameState::setMediumBackpackCount },
    { PROP_DRINKING_WATER, &KRGameState::setWaterContainerCount },
};

// The two backpacks have no row, so a bag count given for them is ignored.
constexpr CountSetter<TileProp> kBackpackCounts[] = {
    { PROP_LANTERN, &KRGameState::setLanternCountInBag },
    { PROP_LADDER, &KRGameState::setLadderCountInBag },
    { PROP_IRON_PICK, &KRGameState::setAxeCountInBag },
    { PROP_DYNAMITE, &KRGameState::setDynamiteCountInBag },
    { PROP_FOOD, &KRGameState::setBreadCountInBag },
    { PROP_DRINKING_WATER, &KRGameState::setWaterContainerCountInBag },
};

// Water, rock and collapse tiles have no row; a reward count for one of them changes nothing.
constexpr CountSetter<Tile_Type> kRewardCounts[] = {
    { TILE_GOLD, &KRGameState::setGoldCount },
    { TILE_SILVER, &KRGameState::setSilverCount },
    { TILE_COAL, &KRGameState::setCoalCount },
    { TILE_TL_MAP, &KRGameState::setTL_MapCount },
    { TILE_BL_MAP, &KRGameState::setBL_MapCount },
    { TILE_M_MAP, &KRGameState::setM_MapCount },
    { TILE_TR_MAP, &KRGameState::setTR_MapCount },
    { TILE_BR_MAP, &KRGameState::setBR_MapCount },
};

// Hands the count to the setter of the first row with this key; a key without a row is skipped
// silently. Key is deduced from both the table and the argument, so passing a TileProp with the
// reward table does not compile.
template <class Key, std::size_t N>
void storeCount(const CountSetter<Key> (&table)[N], Key key, int count)
{
    for (const CountSetter<Key>& entry : table) {
        if (entry.key == key) {
            entry.store(count);
            return;
        }
    }
}

int picksInBag() { return KRGameState::picksFromHits(KRGameState::getAxeCountInBag()); }

// A null count marks a tool that has a picture but reads as 0.
struct ToolRow {
    int id;
    const char* image;
    int (*count)();
};

// TNT shares the dynamite picture but is never counted.
constexpr ToolRow kTools[] = {
    { TOOL_PICK_AXE, "pickaxe2.png", &picksInBag },
    { TOOL_DYNAMITE, "tnt2.png", &KRGameState::getDynamiteCountInBag },
    { TOOL_LADDER, "ladder2.png", &KRGameState::getLadderCountInBag },
    { TOOL_LANTERN, "Lantern2.png", &KRGameState::getLanternCountInBag },
    { TOOL_PULLEY, "Pully2.png", &KRGameState::getPulleyCountInBag },
    { TOOL_TNT, "tnt2.png", nullptr },
    { TOOL_BREAD, "Food2.png", &KRGameState::getBreadCountInBag },
    { TOOL_WATER_CONTAINER, "Water_Container2.png", &KRGameState::getWaterContainerCountInBag },
};

const ToolRow* toolFor(int id)
{
    for (const ToolRow& row : kTools) {
        if (row.id == id)
            return &row;
    }
    return nullptr;
}

// The result points into the caller's vector, so it must be used before the catalogue changes.
const TileTypeData* entryWithId(const std::string& id, const std::vector<TileTypeData>& catalogue)
{
    for (const TileTypeData& entry : catalogue) {
        if (entry.id == id)
            return &entry;
    }
    return nullptr;
}

} // namespace

Tile_Type GameUtils::getTileTypeFromName(std::string name)
{
    return valueForName(kTileNames, toLowerCase(std::move(name)), TILE_DIRT);
}

TileProp GameUtils::getTilePropFromName(std::string name)
{
    return valueForName(kPropNames, toLowerCase(std::move(name)), PROP_NONE);
}

// An entry with id "7" and name "Gold" gives TILE_GOLD for "7". An unknown id and an entry with an
// unlisted name both give TILE_DIRT, so the caller cannot tell them apart.
Tile_Type GameUtils::getTileType(std::string id, const std::vector<TileTypeData>& catalogue)
{
    const TileTypeData* entry = entryWithId(id, catalogue);
    return entry ? getTileTypeFromName(entry->name) : TILE_DIRT;
}

TileProp GameUtils::getPropType(std::string id, const std::vector<TileTypeData>& catalogue)
{
    const TileTypeData* entry = entryWithId(id, catalogue);
    return entry ? getTilePropFromName(entry->name) : PROP_NONE;
}

// Unlike getTilePropFromName this respects case: "Ladder_1" does not match an entry named
// "ladder_1".
std::string GameUtils::getPropIdFromName(std::string name, const std::vector<TileTypeData>& catalogue)
{
    for (const TileTypeData& entry : catalogue) {
        if (entry.name == name)
            return entry.id;
    }
    return {};
}

// PROP_LADDER, for example, becomes "Ladder_1" and then the id of the entry with that name. A prop
// without a row, or a name the catalogue lacks, gives an empty string.
std::string GameUtils::getPropId(TileProp prop, const std::vector<TileTypeData>& catalogue)
{
    for (const auto& [known, catalogueName] : kPropCatalogueNames) {
        if (known == prop)
            return getPropIdFromName(catalogueName, catalogue);
    }
    return {};
}

// The count replaces the stored one as it stands; nothing is added to an earlier value. For
// PROP_IRON_PICK it is the raw axe count, which getItemCount later converts with picksFromHits, so
// the two numbers need not agree.
void GameUtils::updatePropCount(TileProp prop, int count)
{
    storeCount(kHomeCounts, prop, count);
}

void GameUtils::updateBackPackItemCount(TileProp prop, int count)
{
    storeCount(kBackpackCounts, prop, count);
}

void GameUtils::updateRewardCount(Tile_Type type, int count)
{
    storeCount(kRewardCounts, type, count);
}

std::string GameUtils::getImageForToolBox(int id)
{
    const ToolRow* tool = toolFor(id);
    return tool ? tool->image : "";
}

int GameUtils::getToolCount(int id)
{
    const ToolRow* tool = toolFor(id);
    // Two cases give 0 here: an id without a row, and TOOL_TNT, whose row has no count function.
    return tool && tool->count ? tool->count() : 0;
}
