#pragma once

#include "game/server/KRServerDelegate.h"

#include "game/core/BaseLayer.h"
#include "game/core/KRPopUpDelegate.h"

#include "engine/scene/Widget.h"

namespace eng {
class Sprite;
}
class KRStreakDelegate;

// On how many days in a row the player has mined: seven day boxes, as many
// ticked as the server's streak day says, with a small miner walking along the
// bottom of the panel. The streak day is asked for when the popup is made; the
// boxes come with the reply.
class KRStreak : public BaseLayer, public KRPopUpDelegate, public KRServerDelegate {
public:
    static KRStreak* create();

    // Not owned; kept, never called.
    void setStreakDelegate(KRStreakDelegate* delegate) { streakDelegate = delegate; }
    KRStreakDelegate* getStreakDelegate() const { return streakDelegate; }

    void serverResponseComplete(int tag) override;
    void serverListenerResponseFaliure(int tag, std::string message) override;
    void serverResponseCompletedWithData(int tag, picojson::object reply) override;
    void okButtonAction(Popup_Type type) override;
    void cancelButtonAction(Popup_Type type) override;

    void onEnter() override;
    void onExit() override;

    // The game-data query the popup reads the streak day from.
    static constexpr const char* kGameDataQuery = "?tileItems=true&allItems=true&props=true";
    static constexpr int kDays = 7;
    // The walking miner's step.
    static constexpr float kWalkInterval = 0.05f;
    static constexpr float kWalkStep = 10.0f;
    // The day box of day n is named "day<n>".
    static constexpr const char* kDayBoxPrefix = "day";

protected:
    KRStreak() = default;
    bool init() override;

private:
    void buildLayout();
    void addWalkingMiner();
    void walk();
    void addDayBoxes();
    void buttonCallback(eng::Ref* sender, eng::Widget::TouchEventType type);

    eng::Node* panel { nullptr };
    eng::Sprite* miner { nullptr };
    int shownStreakDay { 0 };
    bool walkingRight { true };
    KRStreakDelegate* streakDelegate { nullptr };
};
