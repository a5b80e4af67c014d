#include "game/mine/KRGamePlay.h"

#include "game/core/KRGameState.h"

#include "engine/scene/LayerColor.h"
#include "engine/ui/ClippingNode.h"
#include "engine/ui/ScrollView.h"

namespace {

// How close to its left and bottom ends the camera still centres the miner, in tile edges.
constexpr float kLeftSlackTiles = 0.25f;
constexpr float kBottomSlackTiles = 0.15f;
constexpr float kOverviewScale = 0.5f;

} // namespace

void KRGamePlay::update(float)
{
    if (KRGameState::getAdRunningStatus())
        return;
    if (tilesLoaded && lanternCount == 0)
        addPlayerVisibility();
    if (tickCounter >= 101)
        tickCounter = 0;
    ++tickCounter;
}

void KRGamePlay::action(float)
{
    if (KRGameState::getAdRunningStatus() || !controlsActive)
        return;
    moveScreen();
}

void KRGamePlay::moveScreen()
{
    const eng::Size view = getContentSize();
    const eng::Vec2 miner = player->getPosition();
    const eng::Size grid { groundLayer->getContentSize().width * groundLayer->getScaleX(),
                           groundLayer->getContentSize().height * groundLayer->getScaleY() };
    const eng::Size inner = scrollView->getInnerContainerSize();
    eng::Vec2 camera = scrollView->getInnerContainerPosition();
    const float edge = view.width / MineGrid::kTilesAcrossView;

    const float halfWidth = view.width / 2;
    const float centredX = (grid.width - miner.x) - halfWidth + (view.width - inner.width);
    if (miner.x > halfWidth && miner.x < grid.width - halfWidth)
        camera.x = centredX;
    else if (miner.x < halfWidth && camera.x + kLeftSlackTiles * edge < 0)
        camera.x = centredX;
    else if (miner.x > grid.width - halfWidth)
        camera.x = view.width - inner.width;

    const float halfHeight = view.height / 2;
    const float centredY = (grid.height - miner.y) - halfHeight + (view.height - inner.height);
    if (miner.y > halfHeight && miner.y < grid.height - halfHeight)
        camera.y = centredY;
    else if (miner.y < halfHeight)
        camera.y = camera.y + kBottomSlackTiles * edge < 0 ? centredY : grid.height - inner.height;

    scrollView->setInnerContainerPosition(camera);
    keepLightOnMiner();
}

void KRGamePlay::keepLightOnMiner()
{
    const eng::Vec2 miner = player->getPosition();
    if (lightStencil)
        if (eng::Node* light = lightStencil->getChildByName(kPlayerLightName))
            light->setPosition(miner);
    if (vignette)
        vignette->setPosition(miner);
}

void KRGamePlay::scaleTile(float scale)
{
    groundLayer->setScale(scale);
    const eng::Size size = groundLayer->getContentSize();
    gridSize = { size.width * scale, size.height * scale };
    if (lanternClipper)
        lanternClipper->setScale(scale);
    scrollView->setInnerContainerSize(gridSize);
    if (scale == kOverviewScale) {
        groundLayer->setPosition({ -0.5f * size.width * scale, -0.5f * size.height * scale });
        const eng::Vec2 miner = player->getPosition();
        scrollView->jumpToPercentBothDirection({ 100 - (size.width - miner.x) / size.width * 100,
                                                 (size.height - miner.y) / size.height * 100 });
        return;
    }
    groundLayer->setPosition({ 0, 0 });
    moveScreen();
    moveScreen();
}
