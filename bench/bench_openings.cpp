// Opening a screen in the headless program, with no game art: the frame that
// builds the screen and draws it through SDL's software renderer, at the design's
// frame size and at a wide phone's, with the allocations that frame makes. The
// frames of the opening's animation after it are timed too (the next one, and
// the worst of them), as a player sees every one of them.
#include "app/AppLifecycle.h"
#include "app/DesktopProgram.h"

#include "game/hud/HUDButton.h"
#include "game/hud/HudScreens.h"
#include "game/hud/KRPauseScreen.h"
#include "game/screens/KRSettingsScreen.h"
#include "game/shop/KRBackPack.h"
#include "game/shop/KRShop.h"

#include "game/core/BaseLayer.h"
#include "game/core/BaseScene.h"
#include "game/core/KRPopUp.h"
#include "game/core/ResourceSetup.h"

#include "engine/assets/FontCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/services/Services.h"

#include "tests/support/AllocationCount.h"
#include "tests/support/TemporaryFolder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

struct FrameSize {
    int width;
    int height;
};
constexpr FrameSize kFrameSizes[] { { 1136, 640 }, { 2340, 1080 } };

// Frames run after each opening, timed, while its animation plays (an elastic second).
constexpr int kFramesAfter = 70;
// Frames run after a screen is closed, so the next opening starts from a settled frame.
constexpr int kSettleFrames = 3;
constexpr int kPauseScreenZ = 500;

// The headless program over a town-like layer, as the screens are opened in play.
class Program {
public:
    explicit Program(FrameSize size)
    {
        korvel::DesktopOptions options;
        options.headless = true;
        options.frameWidth = size.width;
        options.frameHeight = size.height;
        options.dataDir = m_folder.path();
        korvel::AppLifecycle lifecycle = korvel::demoLifecycle();
        lifecycle.launch = [this] {
            ResourceSetup::apply(*eng::Director::getInstance().getOpenGLView());
            BaseScene* scene = BaseScene::create();
            town = BaseLayer::create();
            scene->addChild(town);
            town->setBackgroundSprite("town_bg.png");
            eng::Director::getInstance().runWithScene(scene);
            return true;
        };
        m_program = std::make_unique<korvel::DesktopProgram>(options, std::move(lifecycle),
            std::vector<std::string> { "--settings", m_folder.file("none") });
        std::string error;
        if (!m_program->start(error)) {
            std::fprintf(stderr, "the program does not start: %s\n", error.c_str());
            std::abort();
        }
        frames(kSettleFrames);
    }
    ~Program()
    {
        m_program.reset();
        eng::Services::reset();
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    void frame() { m_program->runFrame(); }
    void frames(int count)
    {
        for (int i = 0; i < count; ++i)
            frame();
    }

    BaseLayer* town { nullptr };

private:
    test::TemporaryFolder m_folder;
    std::unique_ptr<korvel::DesktopProgram> m_program;
};

double millisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// A screen opened again and again: `prepare` once (what is open under it), then
// each round `open` in the timed frame and `close` after its animation.
struct Opening {
    std::function<void(Program&)> prepare;
    std::function<void(Program&)> open;
    std::function<void(Program&)> close;
};

struct Figures {
    double opened { 0 };
    double allocations { 0 };
    double nextFrame { 0 };
    double worstAfter { 0 };
};

// Apart, so that a profile tells the opening's frame from the ones after it.
[[gnu::noinline]] void openingFrame(Program& program, const Opening& opening)
{
    opening.open(program);
    program.frame();
}

[[gnu::noinline]] void laterFrame(Program& program)
{
    program.frame();
}

// One opening, its frame timed and its allocations counted, then its animation's
// frames, then closed.
Figures openOnce(Program& program, const Opening& opening)
{
    Figures figures;
    test::AllocationCount::reset();
    test::AllocationCount::start();
    const auto start = std::chrono::steady_clock::now();
    openingFrame(program, opening);
    figures.opened = millisecondsSince(start);
    figures.allocations = static_cast<double>(test::AllocationCount::stop());
    for (int i = 0; i < kFramesAfter; ++i) {
        const auto frameStart = std::chrono::steady_clock::now();
        laterFrame(program);
        const double took = millisecondsSince(frameStart);
        if (i == 0)
            figures.nextFrame = took;
        figures.worstAfter = std::max(figures.worstAfter, took);
    }
    opening.close(program);
    program.frames(kSettleFrames);
    return figures;
}

void prepare(Program& program, const Opening& opening)
{
    if (opening.prepare) {
        opening.prepare(program);
        program.frames(kFramesAfter);
    }
}

// The worst frame after an opening is given as the median over the rounds: on a
// shared machine the maximum is another program's.
void report(benchmark::State& state, const Figures& sum, std::vector<double> worstAfter)
{
    const double rounds = static_cast<double>(state.iterations());
    state.counters["allocations"] = sum.allocations / rounds;
    state.counters["nextFrameMs"] = sum.nextFrame / rounds;
    if (!worstAfter.empty()) {
        std::nth_element(worstAfter.begin(), worstAfter.begin() + worstAfter.size() / 2, worstAfter.end());
        state.counters["worstAfterMs"] = worstAfter[worstAfter.size() / 2];
    }
}

// range(0): the frame size; range(1): 1 for the first opening in a fresh
// program, whose fonts, text and placeholder pictures are all made anew (what a
// player meets once a run), 0 for an opening again in the same program.
void measureOpening(benchmark::State& state, const Opening& opening)
{
    const FrameSize size = kFrameSizes[state.range(0)];
    const bool first = state.range(1) != 0;
    state.SetLabel(std::to_string(size.width) + "x" + std::to_string(size.height) + (first ? " first" : " again"));
    Figures sum;
    std::vector<double> worstAfter;
    const auto add = [&](const Figures& figures) {
        sum.allocations += figures.allocations;
        sum.nextFrame += figures.nextFrame;
        worstAfter.push_back(figures.worstAfter);
        state.SetIterationTime(figures.opened / 1000.0);
    };
    if (first) {
        for (auto _ : state) {
            eng::FontCache::getInstance().clear();
            eng::TextureCache::getInstance().removeAllTextures();
            Program program(size);
            prepare(program, opening);
            add(openOnce(program, opening));
        }
    } else {
        Program program(size);
        prepare(program, opening);
        for (auto _ : state)
            add(openOnce(program, opening));
    }
    report(state, sum, std::move(worstAfter));
}

// One screen added to the town at `z`, made by `make`, removed when closed.
Opening screenOnTown(std::function<eng::Node*()> make, int z)
{
    auto screen = std::make_shared<eng::Node*>(nullptr);
    return { {},
        [make, z, screen](Program& program) {
            *screen = make();
            program.town->addChild(*screen, z);
        },
        [screen](Program&) {
            if (*screen)
                (*screen)->removeFromParent();
            *screen = nullptr;
        } };
}

Opening hudScreen(int id)
{
    return screenOnTown([id] { return HudScreens::create(id, nullptr, nullptr); }, kPauseScreenZ);
}

void pauseScreen(benchmark::State& state)
{
    measureOpening(state, hudScreen(HUD_PAUSE));
}

void minedItems(benchmark::State& state)
{
    measureOpening(state, hudScreen(HUD_MINED_ITEMS));
}

void treasureMap(benchmark::State& state)
{
    measureOpening(state, hudScreen(HUD_TREASURE_MAP));
}

void streak(benchmark::State& state)
{
    measureOpening(state, hudScreen(HUD_STREAK));
}

void shop(benchmark::State& state)
{
    measureOpening(state, screenOnTown([] { return KRShop::showShopPopup(); }, Z_POPUP));
}

void backpack(benchmark::State& state)
{
    measureOpening(state, screenOnTown([] { return KRBackPack::showShopPopup(); }, Z_POPUP));
}

// The settings screen over the pause screen (its panel hidden), as the pause screen opens it.
KRPauseScreen* pauseUnderSettings(Program& program)
{
    KRPauseScreen* pause = KRPauseScreen::createScreen();
    pause->setName(HudScreens::kPauseScreenName);
    program.town->addChild(pause, kPauseScreenZ);
    pause->getChildByTag(TAG_PANEL)->setVisible(false);
    return pause;
}

void settingsScreen(benchmark::State& state)
{
    auto settings = std::make_shared<KRSettingsScreen*>(nullptr);
    auto pause = std::make_shared<KRPauseScreen*>(nullptr);
    measureOpening(state,
        { [pause](Program& program) { *pause = pauseUnderSettings(program); },
            [settings, pause](Program&) {
                *settings = KRSettingsScreen::createScreen();
                (*pause)->addChild(*settings, KRPauseScreen::kOverlayZ);
            },
            [settings](Program&) { (*settings)->removeFromParent(); } });
}

void timeZoneList(benchmark::State& state)
{
    auto settings = std::make_shared<KRSettingsScreen*>(nullptr);
    measureOpening(state,
        { [settings](Program& program) {
             *settings = KRSettingsScreen::createScreen();
             pauseUnderSettings(program)->addChild(*settings, KRPauseScreen::kOverlayZ);
         },
            [settings](Program&) { (*settings)->createDropDownscrollView(); },
            [settings](Program&) { (*settings)->closeDropDown(); } });
}

void sizes(benchmark::internal::Benchmark* bench)
{
    bench->ArgsProduct({ { 0, 1 }, { 1, 0 } })->UseManualTime()->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(timeZoneList)->Apply(sizes);
BENCHMARK(pauseScreen)->Apply(sizes);
BENCHMARK(settingsScreen)->Apply(sizes);
BENCHMARK(minedItems)->Apply(sizes);
BENCHMARK(treasureMap)->Apply(sizes);
BENCHMARK(streak)->Apply(sizes);
BENCHMARK(shop)->Apply(sizes);
BENCHMARK(backpack)->Apply(sizes);
