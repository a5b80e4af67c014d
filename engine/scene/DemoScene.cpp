#include "engine/scene/DemoScene.h"

#include "engine/scene/LayerColor.h"
#include "engine/scene/Widget.h"

namespace eng {

namespace {

constexpr Color4B kBackground { 24, 32, 48, 255 };
constexpr Color4B kMover { 220, 160, 40, 255 };
constexpr Color4B kButton { 60, 160, 90, 255 };
constexpr Color4B kMarker { 240, 240, 240, 255 };
constexpr float kMoverSpeed = 0.25f; // of the window width per second

} // namespace

DemoScene* DemoScene::create()
{
    auto* scene = new DemoScene();
    return autoreleaseIfInitialized(scene, scene->init());
}

bool DemoScene::init()
{
    if (!Scene::init())
        return false;
    const Size win = getContentSize();
    addChild(LayerColor::create(kBackground), -1);

    LayerColor* mover = LayerColor::create(kMover, win.width * 0.2f, win.height * 0.2f);
    mover->setPosition(0, win.height * 0.6f);
    addChild(mover, 0, kMovingLayerTag);
    float direction = 1;
    mover->schedule(
        [mover, win, direction](float dt) mutable {
            const float limit = win.width - mover->getContentSize().width;
            float x = mover->getPositionX() + direction * kMoverSpeed * win.width * dt;
            if (x < 0 || x > limit) {
                direction = -direction;
                x = x < 0 ? 0 : limit;
            }
            mover->setPositionX(x);
        },
        "move");

    Widget* button = Widget::create();
    button->setContentSize({ win.width * 0.25f, win.height * 0.15f });
    button->setAnchorPoint({ 0.5f, 0.5f });
    button->setPosition(win.width * 0.5f, win.height * 0.25f);
    button->setTouchEnabled(true);
    button->addChild(LayerColor::create(kButton, button->getContentSize().width, button->getContentSize().height));
    addChild(button, 1, kWidgetTag);

    LayerColor* marker = LayerColor::create(kMarker, win.width * 0.05f, win.width * 0.05f);
    marker->setPosition(win.width * 0.9f, win.height * 0.85f);
    marker->setVisible(false);
    addChild(marker, 2, kMarkerTag);

    button->addTouchEventListener([this, marker](Ref*, Widget::TouchEventType type) {
        if (type != Widget::TouchEventType::ENDED)
            return;
        ++m_widgetReleases;
        marker->setVisible(!marker->isVisible());
    });
    return true;
}

} // namespace eng
