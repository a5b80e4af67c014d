#pragma once

#include "game/core/BaseLayer.h"

#include "engine/scene/Widget.h"

// Asks the player, back in the town from the mine, to rate the game. Submit
// opens the game's review page and records that the player rated; Cancel sets
// the counter that brings the question back later. Either closes the popup.
class KRRateUS : public BaseLayer {
public:
    static KRRateUS* createScreen();
    static KRRateUS* create() { return createScreen(); }

    void onEnter() override;
    void buttonCallback(eng::Ref* sender, eng::Widget::TouchEventType type);

    enum Tag {
        TAG_SUBMIT = 1001,
        TAG_CANCEL = 1002,
    };
    // The build setting that names the review page.
    static constexpr const char* kReviewLink = "review";

    eng::Sprite* panel { nullptr };

protected:
    KRRateUS() = default;
    bool init() override;

private:
    void setupUI();
};
