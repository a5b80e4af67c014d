#pragma once

class BaseSprite;

// The hire board hears a card's released Hire button: the card's index and its paper.
class KRHireMinerCellDelegate {
public:
    virtual ~KRHireMinerCellDelegate() = default;
    virtual void priceButtonCallback(int index, BaseSprite* card) = 0;
};
