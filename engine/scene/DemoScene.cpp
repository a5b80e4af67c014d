/*
 * Lays its nodes out as fractions of the scene's content size, so the picture keeps its
 * proportions at other window sizes. init builds the nodes and actions once; after that the
 * repeated action moves the layer, and the button's listener changes the marker and the release
 * count.
 */
#include "engine/scene/DemoScene.h"

#include "engine/scene/EaseInOut.h"
#include "engine/scene/Factory.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/MoveBy.h"
#include "engine/scene/RepeatForever.h"
#include "engine/scene/Sequence.h"
#include "engine/scene/Widget.h"

namespace eng {

namespace {

constexpr Color4B kBackground { 24, 32, 48, 255 };
constexpr Color4B kMover { 220, 160, 40, 255 };
constexpr Color4B kButton { 60, 160, 90, 255 };
constexpr Color4B kMarker { 240, 240, 240, 255 };
constexpr float kCrossingTime = 3.0f;

} // namespace

DemoScene* DemoScene::create()
{
    auto* scene = new DemoScene();
    return autoreleaseIfInitialized(scene, scene->init());
}

bool DemoScene::init()
{
    // The base goes first, because the content size read below is what the whole layout depends
    // on.
    if (!Scene::init())
        return false;
    const Size win = getContentSize();
    addChild(LayerColor::create(kBackground), -1);

    LayerColor* mover = LayerColor::create(kMover, win.width * 0.2f, win.height * 0.2f);
    mover->setPosition(0, win.height * 0.6f);
    addChild(mover, 0, kMovingLayerTag);
    // The layer's own width is taken off the way it goes: in a window 960 wide it is 192 wide and
    // travels 768.
    const float travel = win.width - mover->getContentSize().width;
    // The two moves are equal and opposite, so each round ends where it began and the next can
    // start from there.
    mover->runAction(RepeatForever::create(Sequence::create({
        EaseInOut::create(MoveBy::create(kCrossingTime, { travel, 0 }), 2),
        EaseInOut::create(MoveBy::create(kCrossingTime, { -travel, 0 }), 2),
    })));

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

    // The listener holds plain pointers to the scene and the marker, so it must not be called once
    // either is gone.
    button->addTouchEventListener([this, marker](Ref*, Widget::TouchEventType type) {
        if (type != Widget::TouchEventType::ENDED)
            return;
        ++m_widgetReleases;
        marker->setVisible(!marker->isVisible());
    });
    return true;
}

} // namespace eng
