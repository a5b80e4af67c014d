#include "game/mine/KRGamePlay.h"

#include "game/core/GameUtils.h"
#include "game/core/SoundManager.h"

#include "engine/scene/TouchListener.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"

#include <array>

namespace {

constexpr uint8_t kActiveOpacity = 255;
constexpr uint8_t kInactiveOpacity = 100;
constexpr int kControlZ = 5001;
// The left arrow alone lies lower.
constexpr int kLeftArrowZ = 100;

// How a control is placed: relative to the window (W, H) or to an earlier control's
// centre (x, y) and shown size (w, h).
struct ControlSpec {
    const char* name;
    const char* image;
    float rotation;
    int z;
    // Which earlier control the offsets refer to (-1: the window).
    int base;
    // Window fractions when base is -1; otherwise multiples of the base's shown width and height.
    eng::Vec2 offset;
};

enum ControlSlot { DOWN, LEFT, RIGHT, UP, HAMMER, ZOOM_IN, ZOOM_OUT, CONTROL_COUNT };

constexpr std::array<ControlSpec, CONTROL_COUNT> kControls { {
    { "down", "navigation.png", 270, kControlZ, -1, { 0.14f, 0.10f } },
    { "left", "navigation.png", 0, kLeftArrowZ, DOWN, { -1, 1 } },
    { "right", "navigation.png", 180, kControlZ, LEFT, { 2, 0 } },
    { "up", "navigation.png", 90, kControlZ, LEFT, { 1, 1 } },
    { KRGamePlay::kHammerName, "hammer.png", 0, kControlZ, -1, { 0.9f, 0 } },
    { "zoomIn", "zoomIn.png", 0, kControlZ, -1, { 0.5f, 0 } },
    { "zoomOut", "zoomOut.png", 0, kControlZ, ZOOM_IN, { 2, 0 } },
} };

// The playing view's controls; the overview shows the opposite.
constexpr const char* kPlayingControls[] { "down", "left", "right", "up", KRGamePlay::kHammerName, "zoomOut" };
constexpr const char* kOverviewControls[] { "zoomIn" };

eng::Size shownSize(const eng::Node* node)
{
    const eng::Size size = node->getContentSize();
    return { size.width * node->getScaleX(), size.height * node->getScaleY() };
}

void setLive(eng::Node* parent, const char* name, bool live)
{
    auto* button = parent->getChildByName<eng::Button>(name);
    if (!button)
        return;
    button->setOpacity(live ? kActiveOpacity : kInactiveOpacity);
    button->setTouchEnabled(live);
}

} // namespace

void KRGamePlay::setupControls()
{
    std::array<eng::Button*, CONTROL_COUNT> made {};
    const eng::Size window = screenSize;
    for (std::size_t slot = 0; slot < kControls.size(); ++slot) {
        const ControlSpec& spec = kControls[slot];
        eng::Button* button = eng::Button::create(spec.image);
        button->setScale(GameUtils::getScaleFactor());
        button->setRotation(spec.rotation);
        button->setName(spec.name);
        made[slot] = button;
        uiLayer->addChild(button, spec.z);
        if (spec.base < 0) {
            button->setPosition({ spec.offset.x * window.width, spec.offset.y * window.height });
            continue;
        }
        const eng::Button* base = made[static_cast<std::size_t>(spec.base)];
        const eng::Size size = shownSize(base);
        button->setPosition(
            { base->getPositionX() + spec.offset.x * size.width, base->getPositionY() + spec.offset.y * size.height });
    }
    // Rows that follow the arrows' and the zoom pair's geometry.
    made[HAMMER]->setPositionY(made[LEFT]->getPositionY());
    made[ZOOM_IN]->setPosition({ 0.5f * window.width - shownSize(made[ZOOM_IN]).width, made[DOWN]->getPositionY() });
    made[ZOOM_OUT]->setPosition({ 0.5f * window.width + shownSize(made[ZOOM_IN]).width, made[ZOOM_IN]->getPositionY() });
}

void KRGamePlay::setControlActive(bool active)
{
    for (const char* name : kPlayingControls)
        setLive(uiLayer, name, active);
    for (const char* name : kOverviewControls)
        setLive(uiLayer, name, !active);
    scrollView->setScrollBarEnabled(!active);
    scrollView->setEnabled(!active);
}

void KRGamePlay::setHammerStateEnable(bool enable)
{
    if (enable) {
        player->stopAllActions();
        SoundManager::stopSoundById(static_cast<unsigned>(loopSoundId));
    }
    auto* hammer = uiLayer->getChildByName<eng::Button>(kHammerName);
    if (!hammer)
        return;
    hammer->setEnabled(enable);
    hammer->setOpacity(enable ? kActiveOpacity : kInactiveOpacity);
}

void KRGamePlay::addTouchEventListener()
{
    eng::TouchListener* listener = eng::TouchListener::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [](eng::Touch*) { return true; };
    addTouchListener(listener);
}
