#pragma once

#include "game/core/BaseLayer.h"

#include "engine/base/Geometry.h"
#include "engine/scene/Widget.h"

#include <string>

namespace eng {
class ScrollView;
}

// How the monthly leaderboard reward works: the rules and each rank's share of
// the reward in a drawn table. It shows fixed texts only and leaves the popup
// flag as it found it.
class KRRewardInfo : public BaseLayer {
public:
    static KRRewardInfo* createScreen();
    static KRRewardInfo* create();
    ~KRRewardInfo() override = default;

    void onEnter() override;
    void onExit() override;

    void setupUI();
    void buttonCallback(eng::Ref* sender, eng::Widget::TouchEventType type);
    // One row of the table: the rank and the share centred in the two halves of
    // a box whose top-left corner is `corner`.
    void createTable(eng::ScrollView* view, eng::Vec2 corner, eng::Size size, const std::string& rank,
                     const std::string& share);

    BaseSprite* panel { nullptr };

protected:
    KRRewardInfo() = default;
    bool init() override;
};
