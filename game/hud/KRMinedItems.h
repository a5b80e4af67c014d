#pragma once

#include "game/core/BaseLayer.h"

#include "engine/scene/Widget.h"

#include <string>

namespace eng {
class Node;
}

// How much gold, silver and coal the player owns, read once when the popup is
// made; it has no request and no delegate, and its cross closes it.
class KRMinedItems : public BaseLayer {
public:
    static KRMinedItems* createScreen();

    // One count on its background, scaled to the panel; the caller adds it.
    eng::Node* createCollectionCell(std::string name, int count, std::string image);

    void onEnter() override;
    void onExit() override;

protected:
    KRMinedItems() = default;
    bool init() override;

private:
    void addCells();
    void buttonCallback(eng::Ref* sender, eng::Widget::TouchEventType type);

    eng::Node* itemsPanel { nullptr };
};
