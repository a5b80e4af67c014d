/*
 * Moves the strings in and stores the prices, leaving serverId and serverName empty.
 */
#include "game/core/ShopItemData.h"

#include <utility>

ShopItemData::ShopItemData(std::string name, std::string image, int buyPrice, int sellPrice, ShopItem itemType)
    : name(std::move(name))
    , image(std::move(image))
    , sellPrice(sellPrice)
    , buyPrice(buyPrice)
    , itemType(itemType)
{
}
