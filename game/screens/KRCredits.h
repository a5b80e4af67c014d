#pragma once

#include "game/core/BaseLayer.h"
#include "game/screens/InfoLinks.h"

#include "engine/scene/Widget.h"

#include <string>

namespace eng {
class Button;
class Node;
} // namespace eng

// Who made the game and where its music and sounds come from: five captions,
// each over a cell that shows, and opens, its source.
class KRCredits : public BaseLayer {
public:
    static KRCredits* createScreen();
    static KRCredits* create();
    ~KRCredits() override = default;

    void onEnter() override;
    void onExit() override;

    void setupUI();
    void buttonCallback(eng::Ref* sender, eng::Widget::TouchEventType type);
    // Not placed: the caller positions the cell.
    eng::Button* createCollectionCell(const std::string& label, int tag, const std::string& background,
                                      eng::Node* parent);

    enum Tag {
        TAG_CREATOR = 25001,
        TAG_MUSIC = 25002,
        TAG_SOUND_EFFECTS = 25003,
        TAG_WOOD_SNAP = 25004,
        TAG_BREAD_SOUND = 25005,
    };
    // The bread sound comes from the music's source: one address for both rows.
    // The creator's cell shows the company name and opens only an address the
    // build supplies for it.
    static constexpr InfoLinks::Link kLinks[] {
        { TAG_CREATOR, "credits.creator" },
        { TAG_MUSIC, "credits.music" },
        { TAG_SOUND_EFFECTS, "credits.sound_effects" },
        { TAG_WOOD_SNAP, "credits.wood_snap" },
        { TAG_BREAD_SOUND, "credits.music" },
    };

    BaseSprite* panel { nullptr };

protected:
    KRCredits() = default;
    bool init() override;
};
