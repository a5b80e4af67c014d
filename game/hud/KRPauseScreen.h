#pragma once

#include "game/server/KRServerDelegate.h"

#include "game/core/BaseLayer.h"
#include "game/core/KRAdsDelegate.h"
#include "game/core/KRPopUpDelegate.h"

#include "engine/scene/Widget.h"
#include "engine/ui/Slider.h"

#include <string>

namespace eng {
class Node;
class ScrollView;
} // namespace eng

// The pause screen that the HUD's pause button opens over the town or the mine:
// the digging statistics, the music slider and the way to settings, support
// and the leaderboard, which it opens over itself with its panel hidden; they
// show the panel again when they close. It also pays a rewarded video's coins
// to the server while it is the ads delegate.
class KRPauseScreen : public BaseLayer, public KRPopUpDelegate, public KRAdsDelegate, public KRServerDelegate {
public:
    enum Tag {
        TAG_PAUSE_RESUME = 8000002,
        TAG_PAUSE_SETTINGS = 8000003,
        TAG_PAUSE_MUSIC_SLIDER = 8000004,
        TAG_PAUSE_SUPPORT = 8000006,
        TAG_PAUSE_NOTICE = 8000010,
        TAG_PAUSE_LEADERBOARD = 8000011,
        TAG_PAUSE_SCROLL = 8000012,
        TAG_PAUSE_TITLE = 10021021,
    };
    // The screens opened over the pause screen sit at this depth in it.
    static constexpr int kOverlayZ = 500;

    static KRPauseScreen* createScreen();

    // Shows the music switch on the slider in this panel: touchable with the
    // filling when music is on, untouchable with the greyed filling when off.
    // Works on the given panel alone, so the settings screen can call it when it closes.
    static void updateSliders(eng::Node* panel);

    void okButtonAction(Popup_Type type) override;
    void cancelButtonAction(Popup_Type type) override;
    void adsDidFinish(int reward) override;
    void serverResponseCompletedWithData(int tag, picojson::object reply) override;
    void serverListenerResponseFaliure(int tag, std::string message) override;
    void serverResponseComplete(int tag) override;

    // Sends the whole part of the stored coins plus the amount as the new total.
    void updateCoinsByAmount(float amount);

    void onEnter() override;
    void onExit() override;

protected:
    KRPauseScreen() = default;
    bool init() override;

private:
    void addStatistics(eng::ScrollView* scroll);
    eng::Node* addStatisticsCell(eng::Node* section, eng::Vec2 at, const char* icon, const char* name, int count);
    void addMusicRow(eng::ScrollView* scroll);
    void addSupportRow(eng::ScrollView* scroll);
    void addBottomRow(eng::ScrollView* scroll);
    void addNotice();

    void buttonCallback(eng::Ref* sender, eng::Widget::TouchEventType type);
    void sliderCallback(eng::Ref* sender, eng::Slider::EventType type);
    // Puts a screen made by the factory table over the hidden panel; null keeps the panel shown.
    void openOverPanel(BaseLayer* screen, const char* what);
    // The scene layer two levels up as the interface, when the running scene is
    // the town or the mine; null (logged) otherwise.
    template <class Interface>
    Interface* sceneLayerAs(const char* what) const;

    eng::Node* pausePanel { nullptr };
    eng::Slider* openSlider { nullptr };
};
