// The frames in which a scene is entered or a big reply arrives, as the program
// has them: the game's own resource setup for the frame size (design size, the
// search folders, the sprite sheets), the software renderer filtering linearly,
// a signed-in player whose requests a recording client keeps, and each scene
// entered behind the fade that the game uses. Each benchmark times one such frame
// per iteration (the scene built fresh in between, outside the timing) and counts
// its allocations. range(0) picks the frame size, range(1) whether stand-in tile
// art of the real sizes is on disk (without it placeholders stand in).
//
// The town's arrival talks to a scripted server on 127.0.0.1 from a transfer
// thread: pin it to a few cores (taskset -c 6,7,8), not one, or the server's and
// the transfers' threads take the main thread's time.
//
// Beside them, the tiles reply as the server listener handles it (its two log
// lines and its parse, no screen behind it) against a bare parse of the same
// ~98 KB body.
#include "game/mine/KRGamePlay.h"
#include "game/mine/KRHospitalScene.h"
#include "game/town/KRAuthenticationScene.h"

#include "game/server/JsonText.h"
#include "game/server/KRServerListener.h"
#include "game/server/ServerRequest.h"

#include "game/core/KRPlayerProfileData.h"
#include "game/core/MineDataManager.h"
#include "game/core/ResourceSetup.h"

#include "tests/support/AllocationCount.h"
#include "tests/support/AssetFolder.h"
#include "tests/support/DummyApiKey.h"
#include "tests/support/GameServerReplies.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/TilesReplyBuilder.h"

#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/TransitionFade.h"
#include "engine/services/BuildSettings.h"
#include "engine/services/CurlHttpClient.h"
#include "engine/services/HttpResponse.h"
#include "engine/services/MemoryKeyValueStore.h"
#include "engine/services/MemorySecureStore.h"
#include "engine/services/RecordingHttpClient.h"
#include "engine/services/Services.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr float kFadeSeconds = 0.5f;
constexpr const char* kToken = "a-token-long-enough";
const eng::Size kFrameSizes[] { { 1136, 640 }, { 2340, 1080 } };

// The mine's and the hospital's pictures at the sizes the art has.
struct Art {
    const char* name;
    int width;
    int height;
};
constexpr Art kTileArt[] {
    { "Ground_tile.png", 128, 128 }, { "Underground_tile.png", 128, 128 }, { "Water_tile.png", 128, 128 },
    { "Gold_tile1.png", 128, 128 },  { "Silver_tile1.png", 128, 128 },     { "Coal_tile1.png", 128, 128 },
    { "Rock.png", 128, 128 },        { "ladder_1.png", 100, 128 },         { "Lantern2.png", 80, 110 },
    { "resourceBag.png", 96, 96 },
};

// A worked mine at its largest, as the server sends one: every tile carries an
// ore, rock or water, or is dug out with a ladder, a lantern or a bag on it (half
// of them), and a map piece lies among them (about 98 KB).
std::vector<std::string> fullMine()
{
    const std::string rows[] {
        "HGHRHWHSHCHGLRHWHSHCHGHRHWBSHCHGHRHWHSLCHGHRHWHSHCHGHRHWHSHCLGHRHWHS",
        "GHRHWHSHCHGHRHWLSHCHGHRHWHSHCHGBRHWHSHCHGHRHLHSHCHGHRHWHSHCHGHRLWHSH",
    };
    std::vector<std::string> map;
    for (int row = 0; row < test::TilesReplyBuilder::kRows; ++row)
        map.push_back(rows[row % 2]);
    map[3][11] = 'M';
    return map;
}

std::string fullMineReply()
{
    return test::TilesReplyBuilder(fullMine()).json();
}

// The game's services and resource setup at one frame size, drawing through
// SDL's software renderer as the headless program does.
class Program {
public:
    // With a server, requests go to it over HTTP; without, a recording client keeps them.
    Program(eng::Size frame, bool tileArt, const test::ScriptedServer* server = nullptr)
    {
        eng::Services::reset();
        m_settings->setServerUrl(server ? server->baseUrl() : "http://127.0.0.1:4000");
        m_settings->setApiKey(test::kDummyApiKey);
        eng::Services::setStore(std::make_shared<eng::MemoryKeyValueStore>());
        eng::Services::setSecureStore(std::make_shared<eng::MemorySecureStore>());
        if (server)
            eng::Services::setHttpClient(std::make_shared<eng::CurlHttpClient>());
        else
            eng::Services::setHttpClient(m_http);
        eng::Services::setBuildSettings(m_settings);
        director().reset();
        eng::MainThreadQueue::instance().clear();
        MineDataManager::createInstance();
        KRPlayerProfileData::getInstance()->setPlayerAuthToken(kToken);
        eng::GLView* view = eng::GLView::createWithFrameSize("bench", frame);
        ResourceSetup::apply(*view);
        director().setOpenGLView(view);
        if (tileArt)
            for (const Art& art : kTileArt)
                m_assets.writePng(std::string("common/Tiles/") + art.name, art.width, art.height, { 120, 90, 60, 255 });
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        const int width = static_cast<int>(frame.width);
        const int height = static_cast<int>(frame.height);
        m_surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        m_sdl = SDL_CreateSoftwareRenderer(m_surface);
        m_renderer = eng::SdlRenderer::create(m_sdl, width, height);
        director().setRenderer(m_renderer.get());
        // The program's sink: one formatted line written out, here to nowhere.
        m_devNull = std::fopen("/dev/null", "w");
        m_previousSink = eng::setLogSink([this](const eng::LogLine& line) {
            std::fprintf(m_devNull, "%s\n", eng::formatLogLine(line).c_str());
        });
        director().runWithScene(eng::Scene::create());
        director().step(kFrame);
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    ~Program()
    {
        director().reset();
        eng::MainThreadQueue::instance().clear();
        eng::setLogSink(std::move(m_previousSink));
        std::fclose(m_devNull);
        m_renderer.reset();
        SDL_DestroyRenderer(m_sdl);
        SDL_FreeSurface(m_surface);
        eng::Services::reset();
    }

    static eng::Director& director() { return eng::Director::getInstance(); }
    eng::RecordingHttpClient& http() { return *m_http; }

    // Back to a blank scene, the last one gone.
    void leave()
    {
        director().replaceScene(eng::Scene::create());
        director().step(kFrame);
        m_http->clear();
    }
    static void frames(float seconds)
    {
        for (float t = 0; t < seconds; t += kFrame)
            director().step(kFrame);
    }

private:
    test::AssetFolder m_assets;
    std::shared_ptr<eng::RecordingHttpClient> m_http = std::make_shared<eng::RecordingHttpClient>();
    std::shared_ptr<eng::BuildSettings> m_settings = std::make_shared<eng::BuildSettings>();
    SDL_Surface* m_surface { nullptr };
    SDL_Renderer* m_sdl { nullptr };
    std::unique_ptr<eng::SdlRenderer> m_renderer;
    std::FILE* m_devNull { nullptr };
    eng::LogSink m_previousSink;
};

using Clock = std::chrono::steady_clock;

// One timed frame an iteration: `before` sets it up, untimed, then `frame` runs
// under the clock with its allocations counted, `after` runs, and the scene is
// left for a blank one. With `fresh`, each iteration has a program of its own (the first
// dive: nothing loaded or looked up yet); otherwise one program enters again
// and again (a later dive).
void timedFrames(benchmark::State& state, bool fresh, const std::function<void(Program&)>& before,
                 const std::function<void()>& frame, const std::function<void()>& after = {})
{
    std::optional<Program> game;
    double allocations = 0;
    // Only the manual time counts: the setup around the frame is left out of it.
    for (auto _ : state) {
        if (fresh || !game) {
            game.reset();
            game.emplace(kFrameSizes[state.range(0)], state.range(1) != 0);
        }
        before(*game);
        test::AllocationCount::reset();
        test::AllocationCount::start();
        const Clock::time_point start = Clock::now();
        frame();
        const Clock::time_point end = Clock::now();
        allocations += static_cast<double>(test::AllocationCount::stop());
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if (after)
            after();
        game->leave();
    }
    state.counters["allocs"] = benchmark::Counter(allocations, benchmark::Counter::kAvgIterations);
}

// The frame in which a scene's maker hands it over behind the fade (as the town
// makes the mine's scene) and the next one, in which it is built and drawn with
// the scene it leaves.
void enter(eng::Scene* (*create)())
{
    Program::director().replaceScene(eng::TransitionFade::create(kFadeSeconds, create()));
    Program::director().step(kFrame);
}

// The scenes the game leaves for another, each shown and settled: the town, and
// the mine loaded from its tiles reply.
void showTown(Program&)
{
    Program::director().replaceScene(KRAuthenticationScene::createScene());
    Program::frames(0.2f);
}

void showLoadedMine(Program& game, const std::string& body)
{
    Program::director().replaceScene(KRGamePlay::createScene());
    Program::director().step(kFrame);
    game.http().respondWithBody(game.http().requests().size() - 1, body);
    Program::frames(0.2f);
}

// The mine entered from the town.
void mineEntry(benchmark::State& state)
{
    timedFrames(state, state.range(2) != 0, showTown, [] { enter(&KRGamePlay::createScene); });
}

// The frame in which the mine's tiles reply arrives: the listener logs and
// parses it, the mine applies it and the frame is drawn. Counters give the
// reply's handling alone (the rest of the frame is mostly drawing) and the worst
// of the next two frames (pictures first shown in the reply's frame are kept
// stretched from the second frame that draws them).
void tilesReplyFrame(benchmark::State& state)
{
    const std::string body = fullMineReply();
    double replySeconds = 0;
    double nextSeconds = 0;
    timedFrames(
        state, state.range(2) != 0,
        [&](Program& game) {
            showTown(game);
            enter(&KRGamePlay::createScene);
            Program::frames(kFadeSeconds + 0.1f);
            game.http().respondWithBody(game.http().requests().size() - 1, body);
        },
        [&] {
            // What the frame's step runs first.
            const Clock::time_point start = Clock::now();
            eng::MainThreadQueue::instance().runPending();
            replySeconds += std::chrono::duration<double>(Clock::now() - start).count();
            Program::director().step(kFrame);
        },
        [&] {
            for (int frame = 0; frame < 2; ++frame) {
                const Clock::time_point start = Clock::now();
                Program::director().step(kFrame);
                nextSeconds = std::max(nextSeconds, std::chrono::duration<double>(Clock::now() - start).count());
            }
        });
    state.counters["reply_ms"] = benchmark::Counter(replySeconds * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["worst_next_ms"] = nextSeconds * 1e3;
}

// The hospital and the town entered from the loaded mine (after a death, after a
// way out).
void sceneEntry(benchmark::State& state, eng::Scene* (*create)())
{
    const std::string body = fullMineReply();
    timedFrames(
        state, false, [&](Program& game) { showLoadedMine(game, body); }, [create] { enter(create); });
}

void entryArgs(benchmark::internal::Benchmark* bench)
{
    bench->ArgNames({ "size", "art" })->Args({ 0, 0 })->Args({ 0, 1 })->Args({ 1, 0 })->Args({ 1, 1 });
    bench->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15)->Repetitions(3);
}
// range(2): a fresh program for each frame (the first dive: nothing loaded, looked
// up or stretched yet) or one program again and again (a later dive).
void freshArgs(benchmark::internal::Benchmark* bench)
{
    bench->ArgNames({ "size", "art", "fresh" })->ArgsProduct({ { 0, 1 }, { 0, 1 }, { 0, 1 } });
    bench->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15)->Repetitions(3);
}
BENCHMARK(mineEntry)->Apply(freshArgs);
BENCHMARK(tilesReplyFrame)->Apply(freshArgs);
BENCHMARK_CAPTURE(sceneEntry, hospital, &KRHospitalScene::createScene)->Apply(entryArgs);
BENCHMARK_CAPTURE(sceneEntry, town, &KRAuthenticationScene::createScene)->Apply(entryArgs);

// The town entered from the mine over the scripted server, its data chain (the
// game data, the stats, the miners, the hired miners, each asked for from the
// reply before) answered while the fade runs and after: every frame from the
// hand-over until the chain is done is timed, and the iteration counts its worst
// frame. A frame runs only once a reply is in or no request is out, as a real
// frame finds a reply that came in meanwhile.
void townArrival(benchmark::State& state)
{
    test::ScriptedServer server;
    test::GameServerReplies::install(server, kToken);
    Program game(kFrameSizes[state.range(0)], state.range(1) != 0, &server);
    eng::MainThreadQueue& queue = eng::MainThreadQueue::instance();
    const auto waitForReply = [&queue] {
        while (queue.pendingCount() == 0 && eng::Services::httpClient().pendingCount() > 0)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    };
    double entrySeconds = 0;
    double replySeconds = 0;
    for (auto _ : state) {
        eng::Scene* scene = KRGamePlay::createScene();
        auto* mine = dynamic_cast<KRGamePlay*>(scene->getChildren().front());
        Program::director().replaceScene(scene);
        do {
            waitForReply();
            Program::director().step(kFrame);
        } while (!mine->isTilesLoaded());
        Program::frames(0.2f);
        waitForReply();
        queue.runPending();

        double worst = 0;
        bool entry = true;
        for (float shown = 0; shown < kFadeSeconds + 0.1f || eng::Services::httpClient().pendingCount() > 0
             || queue.pendingCount() > 0;
             shown += kFrame) {
            waitForReply();
            const bool reply = queue.pendingCount() > 0;
            const Clock::time_point start = Clock::now();
            if (entry)
                Program::director().replaceScene(
                    eng::TransitionFade::create(kFadeSeconds, KRAuthenticationScene::createScene()));
            Program::director().step(kFrame);
            const double spent = std::chrono::duration<double>(Clock::now() - start).count();
            worst = std::max(worst, spent);
            if (entry)
                entrySeconds += spent;
            else if (reply)
                replySeconds = std::max(replySeconds, spent);
            entry = false;
        }
        state.SetIterationTime(worst);
        game.leave();
    }
    state.counters["entry_ms"] = benchmark::Counter(entrySeconds * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["worst_reply_ms"] = replySeconds * 1e3;
}
BENCHMARK(townArrival)->Apply(entryArgs)->Iterations(5);

// The frame in which a see-through layer of a colour not drawn lately first
// shows (a popup's dim, the fade's black, the town's street), over a blank
// scene: its colour takes over one of the renderer's frame-sized shades.
void newShadeColour(benchmark::State& state)
{
    std::uint8_t red = 0;
    timedFrames(
        state, false,
        [&red](Program&) {
            const eng::Size size = Program::director().getWinSize();
            Program::director().getRunningScene()->addChild(
                eng::LayerColor::create({ ++red, 20, 30, 150 }, size.width, size.height));
        },
        [] { Program::director().step(kFrame); });
}
BENCHMARK(newShadeColour)
    ->ArgNames({ "size", "art" })
    ->Args({ 0, 0 })
    ->Args({ 1, 0 })
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15)
    ->Repetitions(3);

// The tiles reply through the listener: its two log lines (the body redacted
// and cut) and its parse; no sender waits for it, so nothing is applied.
void tilesReplyLogged(benchmark::State& state)
{
    Program game({ 1136, 640 }, false);
    eng::HttpResponse response;
    response.tag = std::to_string(static_cast<int>(REQ_GET_TILES));
    response.body = fullMineReply();
    response.statusCode = 200;
    KRServerListener* listener = KRServerListener::getInstance();
    for (auto _ : state)
        listener->onHttpRetrieveRequestCompleted(0, response);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * response.body.size()));
}
BENCHMARK(tilesReplyLogged)->Unit(benchmark::kMicrosecond);

void tilesReplyBareParse(benchmark::State& state)
{
    const std::string body = fullMineReply();
    state.counters["bytes"] = static_cast<double>(body.size());
    for (auto _ : state)
        benchmark::DoNotOptimize(JsonText::parseObject(body));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));
}
BENCHMARK(tilesReplyBareParse)->Unit(benchmark::kMicrosecond);

} // namespace
