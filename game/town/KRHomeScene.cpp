#include "game/town/KRHomeScene.h"

#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

namespace {

constexpr eng::Color4B kBackground { 38, 30, 22, 255 };
constexpr eng::Color4B kTitleBand { 196, 150, 64, 255 };
// Of the window: the band's size and the height of its centre.
constexpr float kBandWidth = 0.6f;
constexpr float kBandHeight = 0.18f;
constexpr float kBandCentreY = 0.62f;

} // namespace

eng::Scene* KRHomeScene::createScene()
{
    eng::Scene* scene = eng::Scene::create();
    if (scene)
        scene->addChild(create());
    return scene;
}

KRHomeScene* KRHomeScene::create()
{
    auto* layer = new KRHomeScene();
    return autoreleaseIfInitialized(layer, layer->init());
}

bool KRHomeScene::init()
{
    if (!Layer::init())
        return false;
    setName(kLayerName);
    const eng::Size win = getContentSize();
    addChild(eng::LayerColor::create(kBackground), -1);

    eng::LayerColor* band = eng::LayerColor::create(kTitleBand, win.width * kBandWidth, win.height * kBandHeight);
    band->setName("title");
    band->setPosition(win.width * (1 - kBandWidth) / 2, win.height * (kBandCentreY - kBandHeight / 2));
    addChild(band);
    return true;
}
