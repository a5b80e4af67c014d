// The mine's two heavy moments. Loading: a tiles reply of 1,700 items applied to
// a fresh mine, beside picojson's parse of the same text (the ratio is what
// counts). Playing: one frame of the loaded mine through the software renderer
// at 1136 x 640, with the darkness and the lanterns' clipping on, and the same
// frame with both clips hidden, to show what the clips cost.
#include "game/mine/KRGamePlay.h"

#include "game/core/KRPlayerProfileData.h"
#include "game/core/PlaceholderSizes.h"
#include "game/server/ServerRequest.h"

#include "tests/support/AssetFolder.h"
#include "tests/support/TilesReplyBuilder.h"

#include "engine/render/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/TouchDispatcher.h"
#include "engine/services/MemoryKeyValueStore.h"
#include "engine/services/MemorySecureStore.h"
#include "engine/services/Services.h"
#include "engine/ui/ClippingNode.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

constexpr int kFrameWidth = 1136;
constexpr int kFrameHeight = 640;
constexpr float kFrame = 1.0f / 60;

// A worked mine: the entrance shaft, tunnels, ladders, ores, rock, water, bags and,
// unless asked otherwise, two lanterns.
std::string tilesReply(bool lanterns)
{
    const char lantern = lanterns ? 'L' : '.';
    std::vector<std::string> map {
        ".#GG#RR##W##G###S###CC##",
        "H...L....B....#C####R###",
        "H#RR#####H####.#####.###",
        "H#GG#W###H#SS#.##G##.#G#",
        "....L....H....L....B..L.",
        "#R###XM##R#####R####RR##",
        "##W###GG####R####S######",
    };
    for (std::string& line : map)
        for (char& cell : line)
            if (cell == 'L')
                cell = lantern;
    return test::TilesReplyBuilder(map).json();
}

picojson::object parsed(const std::string& text)
{
    picojson::value value;
    picojson::parse(value, text);
    return value.get<picojson::object>();
}

// The engine with in-memory services and no login (the mine sends nothing),
// drawing through SDL's software renderer into a frame of its own when asked.
class MineBench {
public:
    explicit MineBench(bool draw)
    {
        eng::Services::setStore(std::make_shared<eng::MemoryKeyValueStore>());
        eng::Services::setSecureStore(std::make_shared<eng::MemorySecureStore>());
        KRPlayerProfileData::getInstance()->setPlayerAuthToken("");
        director().reset();
        eng::GLView* view = eng::GLView::createWithFrameSize("bench", { kFrameWidth, kFrameHeight });
        view->setDesignResolutionSize(kFrameWidth, kFrameHeight, eng::ResolutionPolicy::EXACT_FIT);
        director().setOpenGLView(view);
        PlaceholderSizes::registerFor({ kFrameWidth, kFrameHeight });
        if (draw) {
            m_surface = SDL_CreateRGBSurfaceWithFormat(0, kFrameWidth, kFrameHeight, 32, SDL_PIXELFORMAT_ARGB8888);
            m_sdl = SDL_CreateSoftwareRenderer(m_surface);
            m_renderer = eng::SdlRenderer::create(m_sdl, kFrameWidth, kFrameHeight);
            director().setRenderer(m_renderer.get());
        }
    }
    MineBench(const MineBench&) = delete;
    MineBench& operator=(const MineBench&) = delete;
    ~MineBench()
    {
        director().reset();
        m_renderer.reset();
        if (m_sdl)
            SDL_DestroyRenderer(m_sdl);
        if (m_surface)
            SDL_FreeSurface(m_surface);
        eng::Services::reset();
    }

    static eng::Director& director() { return eng::Director::getInstance(); }

    KRGamePlay* enter()
    {
        eng::Scene* scene = KRGamePlay::createScene();
        director().runWithScene(scene);
        director().step(kFrame);
        return dynamic_cast<KRGamePlay*>(scene->getChildren().front());
    }

private:
    test::AssetFolder m_assets;
    SDL_Surface* m_surface { nullptr };
    SDL_Renderer* m_sdl { nullptr };
    std::unique_ptr<eng::SdlRenderer> m_renderer;
};

void parseTilesReply(benchmark::State& state)
{
    const std::string text = tilesReply(true);
    for (auto _ : state) {
        picojson::value value;
        benchmark::DoNotOptimize(picojson::parse(value, text));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(parseTilesReply)->Unit(benchmark::kMicrosecond);

void applyTilesReply(benchmark::State& state)
{
    MineBench bench(false);
    const picojson::object reply = parsed(tilesReply(true));
    for (auto _ : state) {
        state.PauseTiming();
        KRGamePlay* mine = bench.enter();
        state.ResumeTiming();
        mine->serverResponseCompletedWithData(REQ_GET_TILES, reply);
        state.PauseTiming();
        MineBench::director().reset();
        state.ResumeTiming();
    }
}
BENCHMARK(applyTilesReply)->Unit(benchmark::kMicrosecond);

// range(0): lanterns in the mine (they cut the vignette); range(1): the darkness drawn.
void loadedMineFrame(benchmark::State& state)
{
    MineBench bench(true);
    KRGamePlay* mine = bench.enter();
    mine->serverResponseCompletedWithData(REQ_GET_TILES, parsed(tilesReply(state.range(0) != 0)));
    MineBench::director().step(kFrame);
    if (eng::Node* darkness = mine->getLightClipper())
        darkness->setVisible(state.range(1) != 0);
    for (auto _ : state)
        MineBench::director().step(kFrame);
}
BENCHMARK(loadedMineFrame)
    ->ArgNames({ "lanterns", "darkness" })
    ->Args({ 1, 1 })
    ->Args({ 1, 0 })
    ->Args({ 0, 1 })
    ->Args({ 0, 0 })
    ->Unit(benchmark::kMillisecond);

// The frame's logic alone (the null renderer): the full grid loaded, the miner
// walking to and fro along a dug-out row, his tick, the movement step and the camera.
void walkingMineLogic(benchmark::State& state)
{
    MineBench bench(false);
    KRGamePlay* mine = bench.enter();
    mine->serverResponseCompletedWithData(REQ_GET_TILES,
                                          parsed(test::TilesReplyBuilder({ ".", std::string(40, '.') }).json()));
    MineBench::director().step(kFrame);
    eng::Node* right = mine->getUiLayer()->getChildByName("right");
    eng::Node* left = mine->getUiLayer()->getChildByName("left");
    const auto centre = [](eng::Node* node) {
        const eng::Size size = node->getContentSize();
        return node->convertToWorldSpace({ size.width / 2, size.height / 2 });
    };
    eng::TouchDispatcher& touches = MineBench::director().getTouchDispatcher();
    int frame = 0;
    bool goingRight = true;
    touches.touchBegan(1, centre(right));
    for (auto _ : state) {
        if (++frame % 240 == 0) {
            touches.touchEnded(1, centre(goingRight ? right : left));
            goingRight = !goingRight;
            touches.touchBegan(1, centre(goingRight ? right : left));
        }
        MineBench::director().step(kFrame);
    }
    benchmark::DoNotOptimize(mine->getPlayer()->getPosition());
}
BENCHMARK(walkingMineLogic)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

// A mine whose first `dug` tiles, from the top row down, are dug out and carry a
// ladder (the collapse's worst case: every large piece looks for a ladder under it),
// in the collapse with all 100 pieces falling, spread over the grid, and the miner
// out of their way.
KRGamePlay* collapsingMine(MineBench& bench, int dug)
{
    KRGamePlay* mine = bench.enter();
    std::vector<std::string> map;
    for (int left = dug; left > 0; left -= test::TilesReplyBuilder::kColumns)
        map.push_back(std::string(static_cast<std::size_t>(std::min(left, test::TilesReplyBuilder::kColumns)), 'H'));
    mine->serverResponseCompletedWithData(REQ_GET_TILES, parsed(test::TilesReplyBuilder(map).json()));
    MineBench::director().step(kFrame);
    // A collapse tile that no map reaches.
    mine->serverResponseCompletedWithData(
        REQ_TILE_MINE, parsed(R"({"statusCode":200,"updatedTiles":[{"status":"mined","index":3,"itemId":"tile-Collapse"}]})"));
    for (int frame = 0; frame < 110; ++frame)
        MineBench::director().step(kFrame);
    while (!mine->getDebrisPool().empty())
        mine->addDebrisToScene();
    const eng::Size ground = mine->getGroundLayer()->getContentSize();
    int spread = 0;
    for (Debris* piece : mine->getFallingDebris()) {
        ++spread;
        piece->setPosition({ ground.width * static_cast<float>(spread % 10) / 10,
                             ground.height * static_cast<float>(spread / 10) / 10 });
    }
    mine->getPlayer()->setPosition({ -5000, -5000 });
    return mine;
}

// One step of the shower (every 0.3 s): the hit tests of the 100 pieces and the
// ladders under the large ones; range(0) tiles are dug out.
void collapseStep(benchmark::State& state)
{
    MineBench bench(false);
    KRGamePlay* mine = collapsingMine(bench, static_cast<int>(state.range(0)));
    for (auto _ : state)
        mine->collapseMine(0.3f);
    benchmark::DoNotOptimize(mine->getFallingDebris().size());
}
BENCHMARK(collapseStep)->ArgName("dug")->Arg(100)->Arg(775)->Arg(1700)->Unit(benchmark::kMicrosecond);

// One frame of the mine's logic during the collapse (the null renderer): the tick,
// the navigation, the pieces' fall, the shake and the collapse's steps as they come.
void collapsingMineFrame(benchmark::State& state)
{
    MineBench bench(false);
    KRGamePlay* mine = collapsingMine(bench, static_cast<int>(state.range(0)));
    for (auto _ : state)
        MineBench::director().step(kFrame);
    benchmark::DoNotOptimize(mine->getPlayer()->getPosition());
}
BENCHMARK(collapsingMineFrame)->ArgName("dug")->Arg(100)->Arg(775)->Arg(1700)->Unit(benchmark::kMicrosecond);

} // namespace
