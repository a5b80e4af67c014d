#pragma once

#include "game/core/ShopItem.h"

#include "engine/base/Ref.h"

#include <string>

// One catalogue item; the shop and the backpack complete it from the server.
// Prices of -1 mean the item is not offered that way.
class ShopItemData : public eng::Ref {
public:
    // Note: buy before sell here, while the fields keep sell before buy.
    ShopItemData(std::string name, std::string image, int buyPrice, int sellPrice, ShopItem itemType);

    std::string name;
    std::string image;
    int sellPrice { -1 };
    int buyPrice { -1 };
    ShopItem itemType { SHOP_ITEM_NONE };
    std::string serverId;
    std::string serverName;

protected:
    ~ShopItemData() override = default;
};
