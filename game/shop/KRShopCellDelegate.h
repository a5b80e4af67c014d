#pragma once

namespace eng {
class Sprite;
}

// The shop, told which row's price button was released.
class KRShopCellDelegate {
public:
    virtual ~KRShopCellDelegate() = default;
    // The row is the cell's tag; the sprite is the row's panel.
    virtual void priceButtonCallback(int row, eng::Sprite* panel) = 0;
};
