#include "game/town/KRHomeScene.h"

#include "engine/scene/LayerColor.h"
#include "engine/ui/Label.h"
#include "engine/scene/Scene.h"

namespace {

constexpr eng::Color4B kBackground { 38, 30, 22, 255 };
constexpr eng::Color4B kTitleBand { 196, 150, 64, 255 };
// Of the window: the band's size and the height of its centre.
constexpr float kBandWidth = 0.6f;
constexpr float kBandHeight = 0.18f;
constexpr float kBandCentreY = 0.62f;
constexpr const char* kTitle = "The Korvel Miner";
// Of the band's height; the empty font name is the system font.
constexpr float kTitleSize = 0.45f;
constexpr eng::Color4B kTitleColour { 44, 28, 12, 255 };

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
    band->setName("titleBand");
    band->setPosition(win.width * (1 - kBandWidth) / 2, win.height * (kBandCentreY - kBandHeight / 2));
    addChild(band);

    const eng::Size bandSize = band->getContentSize();
    eng::Label* title = eng::Label::createWithTTF(kTitle, "", bandSize.height * kTitleSize);
    title->setName("title");
    title->setTextColor(kTitleColour);
    title->setPosition(bandSize.width / 2, bandSize.height / 2);
    band->addChild(title);
    return true;
}
