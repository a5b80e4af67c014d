/*
 * Ties each carried item to its stored bag and caravan counts through a table of getters and
 * setters, so that callers can move, restore or add up items without a case for each. The lookups
 * scan the table and return pointers into it, which stay valid for the whole run. Callers may also
 * rely on the row order, as the backpack does for its snapshot arrays.
 */
#include "game/shop/BagContents.h"

#include "game/core/KRGameState.h"
#include "game/core/SaturatingCount.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int kHitsPerPick = 30;

// In each row the bag's getter and setter come first, then the caravan's. Both pairs have the same
// types, so a swapped pair would still compile.
constexpr CarriedItem kCarried[] = {
    { "Food", SHOP_ITEM_BREAD, &KRGameState::getBreadCountInBag, &KRGameState::setBreadCountInBag,
        &KRGameState::getBreadCount,
      &KRGameState::setBreadCount, 1 },
    { "Iron_Pick_1", SHOP_ITEM_IRON_PICK_1, &KRGameState::getAxeCountInBag, &KRGameState::setAxeCountInBag,
      &KRGameState::getAxeCount, &KRGameState::setAxeCount, kHitsPerPick },
    { "Ladder_1", SHOP_ITEM_LADDER_1, &KRGameState::getLadderCountInBag, &KRGameState::setLadderCountInBag,
      &KRGameState::getLadderCount, &KRGameState::setLadderCount, 1 },
    { "Lantern", SHOP_ITEM_LANTERN, &KRGameState::getLanternCountInBag, &KRGameState::setLanternCountInBag,
      &KRGameState::getLanternCount, &KRGameState::setLanternCount, 1 },
    { "Dynamite", SHOP_ITEM_DYNAMITE, &KRGameState::getDynamiteCountInBag, &KRGameState::setDynamiteCountInBag,
      &KRGameState::getDynamiteCount, &KRGameState::setDynamiteCount, 1 },
    { "Drinking_Water", SHOP_ITEM_DRINKING_WATER, &KRGameState::getWaterContainerCountInBag,
      &KRGameState::setWaterContainerCountInBag, &KRGameState::getWaterContainerCount,
          &KRGameState::setWaterContainerCount, 1 },
};
// Arrays sized by kCarriedCount are indexed by row, so the two must agree.
static_assert(std::size(kCarried) == BagContents::kCarriedCount);

} // namespace

std::span<const CarriedItem> BagContents::items()
{
    return kCarried;
}

const CarriedItem* BagContents::forItem(ShopItem item)
{
    const auto* found = std::find_if(std::begin(kCarried), std::end(kCarried), [item](const CarriedItem& carried) {
        return item != SHOP_ITEM_NONE && carried.item == item;
    });
    return found == std::end(kCarried) ? nullptr : found;
}

const CarriedItem* BagContents::forPropName(const std::string& name)
{
    const auto* found = std::find_if(std::begin(kCarried), std::end(kCarried),
                                     [&name](const CarriedItem& carried) { return name == carried.propName; });
    return found == std::end(kCarried) ? nullptr : found;
}

int BagContents::countItems()
{
    int total = 0;
    for (const CarriedItem& carried : kCarried) {
        const int bag = carried.inBag();
        // Two breads and three ladders add 5. Picks are converted first, so that 30 stored hits do
        // not count as 30 items.
        total = SaturatingCount::sum(total, carried.unit == 1 ? bag : KRGameState::picksFromHits(bag));
    }
    return total;
}
