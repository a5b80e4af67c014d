#pragma once

namespace eng {
class Button;
}

// The backpack, told which item button a checked tap released.
class KRBackPackCellDelegate {
public:
    virtual ~KRBackPackCellDelegate() = default;
    // The row is the cell's tag; the button's name tells the side ("bagItem" or "caravanItem").
    virtual void priceButtonCallback(int row, eng::Button* button) = 0;
};
