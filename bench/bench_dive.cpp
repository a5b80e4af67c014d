// Two dives of the real program, frame by frame: the headless desktop program
// with SDL's software renderer against the scripted game server, from the town
// into the mine, digs, a bag and the collapse, one ending in the miner's death
// and the hospital and one in a proper exit up the ladder; at the design size
// (1136 x 640) and a tall phone's (2340 x 1080), without art and with stand-in
// art of the real pixel sizes for the tiles and what the mine draws most.
//
// Each frame is timed and its allocations counted, and the SDL render calls it
// made are recorded (the linker wraps them in this program only) and replayed
// bare right after it on the same renderer and textures: the frame's floor. The
// frames are grouped by what happened in them and reported with their median,
// 99th percentile, maximum, how many passed 16.67 ms and their ratio to the bare
// replay. The tiles reply's handling with its logging is set against a bare parse
// of the same body.
//
// Not a test: run it by hand, pinned (`taskset -c N build/bench/bench_dive`).
// KORVEL_DIVE_SIZES=1136x640, KORVEL_DIVE_ART=0|1 and KORVEL_DIVE_ENDING=hospital|exit
// run a part of it; KORVEL_DIVE_FAILURE_SHOT=FILE keeps the last frame of a dive that
// failed; KORVEL_DIVE_REPLAY=0 leaves the recording and the replay out.

#include "app/AppLifecycle.h"
#include "app/DesktopOptions.h"
#include "app/DesktopProgram.h"
#include "app/NodeInfo.h"
#include "app/ScriptRunner.h"

#include "game/core/AppInit.h"
#include "game/core/GameApplication.h"
#include "game/core/PlaceholderSizes.h"
#include "game/server/JsonText.h"
#include "game/server/KRServerListener.h"
#include "game/server/ServerRequest.h"
#include "game/hud/KRHUDLayer.h"
#include "game/mine/Debris.h"
#include "game/mine/KRGamePlay.h"

#include "tests/support/AllocationCount.h"
#include "tests/support/AssetFolder.h"
#include "tests/support/DummyApiKey.h"
#include "tests/support/GameServerReplies.h"
#include "tests/support/PlayScript.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TilesReplyBuilder.h"

#include "engine/assets/ImageSizeRegistry.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"
#include "engine/services/FileSecureStore.h"
#include "engine/services/HttpClient.h"
#include "engine/services/HttpResponse.h"
#include "engine/services/Services.h"

#include <SDL.h>
#include <httplib.h>
#include <picojson.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <time.h>
#include <unordered_map>
#include <vector>

namespace {

// ---------------------------------------------------------------------------
// The SDL render calls of a frame, recorded as they go through and replayed bare.

enum class Call {
    Copy,
    CopyF,
    Geometry,
    FillRectF,
    FillRects,
    Clear,
    DrawColor,
    DrawBlendMode,
    TextureBlendMode,
    TextureAlphaMod,
    Target,
    ClipRect,
    Flush,
    ReadPixels,
};

struct RecordedCall {
    Call call;
    SDL_Renderer* renderer { nullptr };
    SDL_Texture* texture { nullptr };
    bool hasSource { false };
    bool hasPlace { false };
    SDL_Rect source {};
    SDL_Rect place {};
    SDL_FRect placeF {};
    Uint8 r { 0 }, g { 0 }, b { 0 }, a { 0 };
    int mode { 0 };
    Uint32 format { 0 };
    // Into the recorder's vertex, index and rectangle stores.
    std::size_t first { 0 };
    int count { 0 };
    std::size_t firstIndex { 0 };
    int indexCount { 0 };
    bool indexed { false };
};

// Kept across frames: after the first frames a recording allocates nothing. A
// store that must grow does so with the allocation count paused, so the counts
// are the program's own.
class CallRecorder {
public:
    CallRecorder()
    {
        m_calls.reserve(1 << 16);
        m_vertices.reserve(1 << 19);
        m_indices.reserve(1 << 19);
        m_rects.reserve(1 << 14);
        m_deaths.reserve(1 << 10);
    }

    bool recording() const { return m_recording; }
    void begin()
    {
        m_calls.clear();
        m_vertices.clear();
        m_indices.clear();
        m_rects.clear();
        m_deaths.clear();
        m_uploads = 0;
        m_uploadedPixels = 0;
        m_recording = true;
    }
    void end() { m_recording = false; }

    RecordedCall& add(Call call, SDL_Renderer* renderer)
    {
        RecordedCall& recorded = grown(m_calls).emplace_back();
        recorded.call = call;
        recorded.renderer = renderer;
        return recorded;
    }
    template <typename T>
    std::size_t store(std::vector<T>& into, const T* items, int count)
    {
        const std::size_t first = into.size();
        if (into.capacity() < first + static_cast<std::size_t>(count)) {
            const std::size_t counted = pause();
            into.reserve(2 * (first + static_cast<std::size_t>(count)));
            resume(counted);
        }
        into.insert(into.end(), items, items + count);
        return first;
    }
    std::vector<SDL_Vertex>& vertices() { return m_vertices; }
    std::vector<int>& indices() { return m_indices; }
    std::vector<SDL_Rect>& rects() { return m_rects; }
    void died(SDL_Texture* texture) { grown(m_deaths).push_back({ texture, m_calls.size() }); }
    void uploaded(long pixels)
    {
        ++m_uploads;
        m_uploadedPixels += pixels;
    }

    std::size_t callCount() const { return m_calls.size(); }
    // What the frame asked SDL to draw: copies (of any kind), triangle lists and
    // their vertices, fills, target switches, read-backs.
    struct Tally {
        int copies { 0 };
        int geometries { 0 };
        std::size_t vertices { 0 };
        int fills { 0 };
        int targets { 0 };
        int readBacks { 0 };
    };
    Tally tally() const
    {
        Tally counted;
        for (const RecordedCall& call : m_calls) {
            counted.copies += call.call == Call::Copy || call.call == Call::CopyF;
            counted.geometries += call.call == Call::Geometry;
            counted.vertices += call.call == Call::Geometry ? static_cast<std::size_t>(call.count) : 0;
            counted.fills += call.call == Call::FillRectF || call.call == Call::FillRects;
            counted.targets += call.call == Call::Target;
            counted.readBacks += call.call == Call::ReadPixels;
        }
        return counted;
    }
    int uploads() const { return m_uploads; }
    long uploadedPixels() const { return m_uploadedPixels; }

    // Replays the frame's calls; the calls skipped because their texture died
    // during the frame.
    int replay(std::vector<unsigned char>& scratch);

private:
    template <typename T>
    std::vector<T>& grown(std::vector<T>& items)
    {
        if (items.size() == items.capacity()) {
            const std::size_t counted = pause();
            items.reserve(2 * items.capacity() + 16);
            resume(counted);
        }
        return items;
    }
    // The allocation count, which goes on from where it was once resumed.
    static std::size_t pause() { return test::AllocationCount::stop(); }
    static void resume(std::size_t) { test::AllocationCount::start(); }

    bool m_recording { false };
    std::vector<RecordedCall> m_calls;
    std::vector<SDL_Vertex> m_vertices;
    std::vector<int> m_indices;
    std::vector<SDL_Rect> m_rects;
    struct Death {
        SDL_Texture* texture;
        std::size_t at;
    };
    std::vector<Death> m_deaths;
    int m_uploads { 0 };
    long m_uploadedPixels { 0 };
};

CallRecorder& recorder()
{
    static CallRecorder instance;
    return instance;
}

} // namespace

extern "C" {

int __real_SDL_RenderCopy(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_Rect*);
int __real_SDL_RenderCopyF(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_FRect*);
int __real_SDL_RenderGeometry(SDL_Renderer*, SDL_Texture*, const SDL_Vertex*, int, const int*, int);
int __real_SDL_RenderFillRectF(SDL_Renderer*, const SDL_FRect*);
int __real_SDL_RenderFillRects(SDL_Renderer*, const SDL_Rect*, int);
int __real_SDL_RenderClear(SDL_Renderer*);
int __real_SDL_SetRenderDrawColor(SDL_Renderer*, Uint8, Uint8, Uint8, Uint8);
int __real_SDL_SetRenderDrawBlendMode(SDL_Renderer*, SDL_BlendMode);
int __real_SDL_SetTextureBlendMode(SDL_Texture*, SDL_BlendMode);
int __real_SDL_SetTextureAlphaMod(SDL_Texture*, Uint8);
int __real_SDL_SetRenderTarget(SDL_Renderer*, SDL_Texture*);
int __real_SDL_RenderSetClipRect(SDL_Renderer*, const SDL_Rect*);
int __real_SDL_RenderFlush(SDL_Renderer*);
int __real_SDL_RenderReadPixels(SDL_Renderer*, const SDL_Rect*, Uint32, void*, int);
int __real_SDL_UpdateTexture(SDL_Texture*, const SDL_Rect*, const void*, int);
void __real_SDL_DestroyTexture(SDL_Texture*);

int __wrap_SDL_RenderCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* source, const SDL_Rect* place)
{
    if (recorder().recording()) {
        RecordedCall& call = recorder().add(Call::Copy, renderer);
        call.texture = texture;
        call.hasSource = source;
        call.source = source ? *source : SDL_Rect {};
        call.hasPlace = place;
        call.place = place ? *place : SDL_Rect {};
    }
    return __real_SDL_RenderCopy(renderer, texture, source, place);
}

int __wrap_SDL_RenderCopyF(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect* place)
{
    if (recorder().recording()) {
        RecordedCall& call = recorder().add(Call::CopyF, renderer);
        call.texture = texture;
        call.hasSource = source;
        call.source = source ? *source : SDL_Rect {};
        call.hasPlace = place;
        call.placeF = place ? *place : SDL_FRect {};
    }
    return __real_SDL_RenderCopyF(renderer, texture, source, place);
}

int __wrap_SDL_RenderGeometry(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices, int count,
    const int* indices, int indexCount)
{
    if (recorder().recording()) {
        CallRecorder& calls = recorder();
        const std::size_t first = calls.store(calls.vertices(), vertices, count);
        const std::size_t firstIndex = indices ? calls.store(calls.indices(), indices, indexCount) : 0;
        RecordedCall& call = calls.add(Call::Geometry, renderer);
        call.texture = texture;
        call.first = first;
        call.count = count;
        call.indexed = indices;
        call.firstIndex = firstIndex;
        call.indexCount = indexCount;
    }
    return __real_SDL_RenderGeometry(renderer, texture, vertices, count, indices, indexCount);
}

int __wrap_SDL_RenderFillRectF(SDL_Renderer* renderer, const SDL_FRect* rect)
{
    if (recorder().recording()) {
        RecordedCall& call = recorder().add(Call::FillRectF, renderer);
        call.hasPlace = rect;
        call.placeF = rect ? *rect : SDL_FRect {};
    }
    return __real_SDL_RenderFillRectF(renderer, rect);
}

int __wrap_SDL_RenderFillRects(SDL_Renderer* renderer, const SDL_Rect* rects, int count)
{
    if (recorder().recording()) {
        CallRecorder& calls = recorder();
        const std::size_t first = calls.store(calls.rects(), rects, count);
        RecordedCall& call = calls.add(Call::FillRects, renderer);
        call.first = first;
        call.count = count;
    }
    return __real_SDL_RenderFillRects(renderer, rects, count);
}

int __wrap_SDL_RenderClear(SDL_Renderer* renderer)
{
    if (recorder().recording())
        recorder().add(Call::Clear, renderer);
    return __real_SDL_RenderClear(renderer);
}

int __wrap_SDL_SetRenderDrawColor(SDL_Renderer* renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a)
{
    if (recorder().recording()) {
        RecordedCall& call = recorder().add(Call::DrawColor, renderer);
        call.r = r;
        call.g = g;
        call.b = b;
        call.a = a;
    }
    return __real_SDL_SetRenderDrawColor(renderer, r, g, b, a);
}

int __wrap_SDL_SetRenderDrawBlendMode(SDL_Renderer* renderer, SDL_BlendMode mode)
{
    if (recorder().recording())
        recorder().add(Call::DrawBlendMode, renderer).mode = mode;
    return __real_SDL_SetRenderDrawBlendMode(renderer, mode);
}

int __wrap_SDL_SetTextureBlendMode(SDL_Texture* texture, SDL_BlendMode mode)
{
    if (recorder().recording()) {
        RecordedCall& call = recorder().add(Call::TextureBlendMode, nullptr);
        call.texture = texture;
        call.mode = mode;
    }
    return __real_SDL_SetTextureBlendMode(texture, mode);
}

int __wrap_SDL_SetTextureAlphaMod(SDL_Texture* texture, Uint8 alpha)
{
    if (recorder().recording()) {
        RecordedCall& call = recorder().add(Call::TextureAlphaMod, nullptr);
        call.texture = texture;
        call.a = alpha;
    }
    return __real_SDL_SetTextureAlphaMod(texture, alpha);
}

int __wrap_SDL_SetRenderTarget(SDL_Renderer* renderer, SDL_Texture* texture)
{
    if (recorder().recording())
        recorder().add(Call::Target, renderer).texture = texture;
    return __real_SDL_SetRenderTarget(renderer, texture);
}

int __wrap_SDL_RenderSetClipRect(SDL_Renderer* renderer, const SDL_Rect* rect)
{
    if (recorder().recording()) {
        RecordedCall& call = recorder().add(Call::ClipRect, renderer);
        call.hasPlace = rect;
        call.place = rect ? *rect : SDL_Rect {};
    }
    return __real_SDL_RenderSetClipRect(renderer, rect);
}

int __wrap_SDL_RenderFlush(SDL_Renderer* renderer)
{
    if (recorder().recording())
        recorder().add(Call::Flush, renderer);
    return __real_SDL_RenderFlush(renderer);
}

int __wrap_SDL_RenderReadPixels(SDL_Renderer* renderer, const SDL_Rect* rect, Uint32 format, void* pixels, int pitch)
{
    if (recorder().recording()) {
        RecordedCall& call = recorder().add(Call::ReadPixels, renderer);
        call.hasPlace = rect;
        call.place = rect ? *rect : SDL_Rect {};
        call.format = format;
        call.count = pitch;
    }
    return __real_SDL_RenderReadPixels(renderer, rect, format, pixels, pitch);
}

// Uploads are the engine's work, not drawing: counted, not replayed (a replay
// with other pixels would change the textures the next frame draws).
int __wrap_SDL_UpdateTexture(SDL_Texture* texture, const SDL_Rect* rect, const void* pixels, int pitch)
{
    if (recorder().recording()) {
        int width = 0, height = 0;
        if (rect) {
            width = rect->w;
            height = rect->h;
        } else {
            SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
        }
        recorder().uploaded(static_cast<long>(width) * height);
    }
    return __real_SDL_UpdateTexture(texture, rect, pixels, pitch);
}

void __wrap_SDL_DestroyTexture(SDL_Texture* texture)
{
    if (recorder().recording())
        recorder().died(texture);
    __real_SDL_DestroyTexture(texture);
}

} // extern "C"

namespace {

int CallRecorder::replay(std::vector<unsigned char>& scratch)
{
    // A texture that died during the frame: every call before its death on it is skipped.
    std::unordered_map<SDL_Texture*, std::size_t> diedAt;
    for (const Death& death : m_deaths)
        diedAt[death.texture] = std::max(diedAt[death.texture], death.at);
    int skipped = 0;
    for (std::size_t i = 0; i < m_calls.size(); ++i) {
        const RecordedCall& c = m_calls[i];
        if (c.texture) {
            const auto found = diedAt.find(c.texture);
            if (found != diedAt.end() && found->second > i) {
                ++skipped;
                continue;
            }
        }
        switch (c.call) {
        case Call::Copy:
            __real_SDL_RenderCopy(c.renderer, c.texture, c.hasSource ? &c.source : nullptr, c.hasPlace ? &c.place : nullptr);
            break;
        case Call::CopyF:
            __real_SDL_RenderCopyF(c.renderer, c.texture, c.hasSource ? &c.source : nullptr, c.hasPlace ? &c.placeF : nullptr);
            break;
        case Call::Geometry:
            __real_SDL_RenderGeometry(c.renderer, c.texture, m_vertices.data() + c.first, c.count,
                c.indexed ? m_indices.data() + c.firstIndex : nullptr, c.indexCount);
            break;
        case Call::FillRectF:
            __real_SDL_RenderFillRectF(c.renderer, c.hasPlace ? &c.placeF : nullptr);
            break;
        case Call::FillRects:
            __real_SDL_RenderFillRects(c.renderer, m_rects.data() + c.first, c.count);
            break;
        case Call::Clear:
            __real_SDL_RenderClear(c.renderer);
            break;
        case Call::DrawColor:
            __real_SDL_SetRenderDrawColor(c.renderer, c.r, c.g, c.b, c.a);
            break;
        case Call::DrawBlendMode:
            __real_SDL_SetRenderDrawBlendMode(c.renderer, static_cast<SDL_BlendMode>(c.mode));
            break;
        case Call::TextureBlendMode:
            __real_SDL_SetTextureBlendMode(c.texture, static_cast<SDL_BlendMode>(c.mode));
            break;
        case Call::TextureAlphaMod:
            __real_SDL_SetTextureAlphaMod(c.texture, c.a);
            break;
        case Call::Target:
            __real_SDL_SetRenderTarget(c.renderer, c.texture);
            break;
        case Call::ClipRect:
            __real_SDL_RenderSetClipRect(c.renderer, c.hasPlace ? &c.place : nullptr);
            break;
        case Call::Flush:
            __real_SDL_RenderFlush(c.renderer);
            break;
        case Call::ReadPixels: {
            const std::size_t rows = c.hasPlace ? static_cast<std::size_t>(c.place.h) : 4096;
            const std::size_t bytes = rows * static_cast<std::size_t>(c.count);
            if (scratch.size() < bytes)
                scratch.resize(bytes);
            __real_SDL_RenderReadPixels(c.renderer, c.hasPlace ? &c.place : nullptr, c.format, scratch.data(), c.count);
            break;
        }
        }
    }
    return skipped;
}

// ---------------------------------------------------------------------------
// The dives.

constexpr double kBudgetMs = 1000.0 / 60.0;
const std::string kToken = "bench-dive-token-0123456789";
// Real seconds a reply may take before the dive is called failed.
constexpr double kReplyLimitSeconds = 10;

// The dives' mine (a TilesReplyBuilder map; line 1 is the row under the
// entrance): the ladder the miner starts on, gold, silver and a bag lying in a
// dug tile on the row beside it, and the collapse under the ladder, dug from it
// on the way back, so that the way out is the ladder he stands on.
const std::vector<std::string> kMine { ".", "HGSB", "X" };
const int kGold = test::TilesReplyBuilder::indexAt(1, 1);
const int kSilver = test::TilesReplyBuilder::indexAt(1, 2);
const int kBag = test::TilesReplyBuilder::indexAt(1, 3);
const int kCollapse = test::TilesReplyBuilder::indexAt(2, 0);

enum class Group {
    SceneEntry,
    ScreenOpening,
    Reply,
    Request,
    Input,
    Collapse,
    TownHeld,
    MineHeld,
    TownSteady,
    MineSteady,
    TownSettled,
    MineSettled,
    Fade,
    Other,
    Count,
};

const char* groupName(Group group)
{
    switch (group) {
    case Group::SceneEntry: return "scene entries";
    case Group::ScreenOpening: return "screen openings";
    case Group::Reply: return "reply frames";
    case Group::Request: return "request frames";
    case Group::Input: return "touch frames";
    case Group::Collapse: return "collapse";
    case Group::TownHeld: return "town, finger held";
    case Group::MineHeld: return "mine, finger held";
    case Group::TownSteady: return "steady town";
    case Group::MineSteady: return "steady mine";
    case Group::TownSettled: return "settled town";
    case Group::MineSettled: return "settled mine";
    case Group::Fade: return "fades between scenes";
    case Group::Other: return "other (home, hospital)";
    case Group::Count: break;
    }
    return "?";
}

struct Frame {
    double ms { 0 };
    double bareMs { 0 };
    // The main thread's processor time: no other program's turn on the core counts
    // (a loaded machine hands out turns of several milliseconds), nor a wait for the disk.
    double cpuMs { 0 };
    double bareCpuMs { 0 };
    std::size_t allocations { 0 };
    std::size_t calls { 0 };
    CallRecorder::Tally tally;
    int skipped { 0 };
    int uploads { 0 };
    long uploadedPixels { 0 };
    Group group { Group::Other };
    std::string scene;
    // The screen that opened, the scene that came.
    std::string what;
    bool tilesReply { false };
    std::chrono::steady_clock::time_point start;
};

// A steady frame this long after the last frame that was not: nothing of what
// happened before is still settling.
constexpr std::size_t kSettledFrames = 60;

double threadMilliseconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

std::size_t countNodes(const eng::Node* node)
{
    std::size_t count = 1;
    for (const eng::Node* child : node->getChildren())
        count += countNodes(child);
    return count;
}

// A frame that adds this many nodes to a scene opens a screen (a list, a panel)
// even when no screen of its own class comes with it.
constexpr std::size_t kOpeningNodes = 20;

// The scene's own layer ("KRGamePlay"), or the scene's class during a transition.
std::string sceneName(const eng::Scene* scene)
{
    if (!scene)
        return "";
    if (!scene->getChildren().empty()) {
        const std::string& layer = korvel::NodeInfo::cachedKind(*scene->getChildren().front());
        if (layer.rfind("KR", 0) == 0)
            return layer;
    }
    return korvel::NodeInfo::cachedKind(*scene);
}

KRGamePlay* runningMine()
{
    eng::Scene* running = eng::Director::getInstance().getRunningScene();
    return running && !running->getChildren().empty() ? dynamic_cast<KRGamePlay*>(running->getChildren().front())
                                                       : nullptr;
}

// The program, with every frame it runs timed, counted, recorded and replayed.
// Replies are waited for as the program's own host does, except that a reply
// that has come in is handled in a frame of its own (which the game's time
// counts), so its handling is measured as a player would see it.
class TimedHost : public korvel::ScriptHost {
public:
    TimedHost(korvel::DesktopProgram& program, test::ScriptedServer& server)
        : m_program(program)
        , m_server(server)
    {
        m_replayPixels.reserve(1 << 24);
    }

    void runFrame() override
    {
        eng::Director& director = eng::Director::getInstance();
        eng::Scene* before = director.getRunningScene();
        Frame frame;
        const bool reply = eng::MainThreadQueue::instance().pendingCount() > 0;
        const bool touched = director.getTouchDispatcher().getPendingCount() > 0;
        const bool held = director.getTouchDispatcher().getActiveTouchCount() > 0;
        const std::size_t tilesAsked = m_server.requestsTo("/v1/tiles");
        const std::size_t outBefore = eng::Services::httpClient().pendingCount();
        if (m_replay)
            recorder().begin();
        test::AllocationCount::reset();
        test::AllocationCount::start();
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = threadMilliseconds();
        frame.start = start;
        m_program.runFrame();
        const auto end = std::chrono::steady_clock::now();
        frame.cpuMs = threadMilliseconds() - cpuStart;
        frame.allocations = test::AllocationCount::stop();
        recorder().end();
        const bool sent = eng::Services::httpClient().pendingCount() > outBefore;
        frame.ms = std::chrono::duration<double, std::milli>(end - start).count();
        frame.calls = recorder().callCount();
        if (m_replay)
            frame.tally = recorder().tally();
        frame.uploads = recorder().uploads();
        frame.uploadedPixels = recorder().uploadedPixels();
        if (m_replay) {
            const auto replayStart = std::chrono::steady_clock::now();
            const double cpuStart = threadMilliseconds();
            frame.skipped = recorder().replay(m_replayPixels);
            frame.bareCpuMs = threadMilliseconds() - cpuStart;
            frame.bareMs
                = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - replayStart).count();
        }

        eng::Scene* after = director.getRunningScene();
        frame.scene = sceneName(after);
        std::set<std::string> shown;
        if (after)
            korvel::NodeInfo::collectShownScreens(after, shown);
        bool opened = false;
        for (const std::string& name : shown)
            if (!m_shown.count(name) && !opened) {
                opened = true;
                frame.what = name;
            }
        const bool sceneChanged = after != before;
        m_shown = std::move(shown);
        const std::size_t nodes = after ? countNodes(after) : 0;
        if (!opened && !sceneChanged && nodes >= m_nodes + kOpeningNodes) {
            opened = true;
            frame.what = std::to_string(nodes - m_nodes) + " nodes added";
        }
        m_nodes = nodes;
        const bool fading = after && dynamic_cast<eng::TransitionScene*>(after);
        const KRGamePlay* mine = runningMine();
        const bool inMine = frame.scene == "KRGamePlay";
        const bool inTown = frame.scene == "KRAuthenticationScene";
        const bool collapsing = mine && (mine->getShake().isShaking() || !mine->getFallingDebris().empty());
        if (sceneChanged)
            frame.what = frame.scene;
        if (sceneChanged)
            frame.group = Group::SceneEntry;
        else if (opened)
            frame.group = Group::ScreenOpening;
        else if (reply)
            frame.group = Group::Reply;
        else if (sent)
            frame.group = Group::Request;
        else if (touched)
            frame.group = Group::Input;
        else if (collapsing)
            frame.group = Group::Collapse;
        else if (held && inTown)
            frame.group = Group::TownHeld;
        else if (held && inMine)
            frame.group = Group::MineHeld;
        else if (inTown)
            frame.group = Group::TownSteady;
        else if (inMine)
            frame.group = Group::MineSteady;
        else if (fading)
            frame.group = Group::Fade;
        else
            frame.group = Group::Other;
        // The tiles reply: the reply frame in the mine after its request.
        frame.tilesReply = reply && inMine && tilesAsked > m_tilesHandled;
        if (frame.tilesReply)
            m_tilesHandled = tilesAsked;
        // The frame that asks for a new scene builds it: it counts as the entry too.
        if (sceneChanged && !m_frames.empty() && m_frames.back().group != Group::SceneEntry) {
            m_frames.back().group = Group::SceneEntry;
            m_frames.back().what = "building " + frame.scene;
        }
        const bool steady = frame.group == Group::TownSteady || frame.group == Group::MineSteady;
        if (!steady)
            m_lastUnsteady = m_frames.size();
        else if (m_frames.size() - m_lastUnsteady >= kSettledFrames)
            frame.group = frame.group == Group::TownSteady ? Group::TownSettled : Group::MineSettled;
        m_frames.push_back(std::move(frame));
    }
    float getFrameSeconds() const override { return m_program.getFrameSeconds(); }
    bool isQuitRequested() const override { return m_program.isQuitRequested(); }
    eng::Vec2 toWindowPoint(eng::Vec2 framePixel) const override { return m_program.toWindowPoint(framePixel); }
    bool saveScreenshot(const std::string& path, std::string& error) const override
    {
        return m_program.saveScreenshot(path, error);
    }
    bool typeText(const std::string& text, std::string& error) override { return m_program.typeText(text, error); }
    bool pressKey(const std::string& name, std::string& error) override { return m_program.pressKey(name, error); }
    bool waitForReplies(double seconds, std::string& error) override
    {
        using Clock = std::chrono::steady_clock;
        const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        for (;;) {
            if (eng::MainThreadQueue::instance().pendingCount() > 0) {
                runFrame();
                continue;
            }
            if (eng::Services::httpClient().pendingCount() == 0)
                return true;
            if (Clock::now() >= until) {
                error = "a request still without its reply after " + std::to_string(seconds) + " s";
                return false;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }

    // The frames, those that sent a request named by the first request the server
    // received after they began.
    std::vector<Frame> frames() const
    {
        std::vector<Frame> named = m_frames;
        const std::vector<test::RecordedRequest> requests = m_server.requests();
        for (Frame& frame : named) {
            if (frame.group != Group::Request)
                continue;
            const auto sent = std::find_if(requests.begin(), requests.end(),
                [&](const test::RecordedRequest& request) { return request.receivedAt >= frame.start; });
            if (sent != requests.end())
                frame.what = sent->method + " " + sent->path;
        }
        return named;
    }

private:
    korvel::DesktopProgram& m_program;
    test::ScriptedServer& m_server;
    std::vector<unsigned char> m_replayPixels;
    std::vector<Frame> m_frames;
    std::set<std::string> m_shown;
    std::size_t m_tilesHandled { 0 };
    std::size_t m_lastUnsteady { 0 };
    std::size_t m_nodes { 0 };
    // KORVEL_DIVE_REPLAY=0: frames neither recorded nor replayed, to see what the recording costs.
    const bool m_replay { !std::getenv("KORVEL_DIVE_REPLAY") || std::string(std::getenv("KORVEL_DIVE_REPLAY")) != "0" };
};

double millisecondsOf(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

struct TilesReplyFigures {
    std::size_t bytes { 0 };
    double withLogMs { 0 };
    double bareParseMs { 0 };
};

double median(std::vector<double> values);

// The tiles reply as the server listener takes it in (its log lines, the
// parse, the status read; no screen waits for it, so nothing is dispatched)
// against a bare parse of the same body, alternated.
TilesReplyFigures measureTilesReply(const test::ScriptedServer& server)
{
    constexpr int kRounds = 40;
    httplib::Client client("127.0.0.1", server.port());
    const httplib::Result tiles = client.Get("/v1/tiles");
    TilesReplyFigures figures;
    if (!tiles)
        return figures;
    eng::HttpResponse response;
    response.statusCode = 200;
    response.body = tiles->body;
    response.tag = std::to_string(static_cast<int>(REQ_GET_TILES));
    figures.bytes = response.body.size();
    KRServerListener* listener = KRServerListener::getInstance();
    std::vector<double> withLog, bare;
    for (int round = 0; round < kRounds; ++round) {
        withLog.push_back(millisecondsOf([&] { listener->onHttpRetrieveRequestCompleted(~0ull, response); }));
        bare.push_back(millisecondsOf([&] { JsonText::parseObject(response.body); }));
    }
    figures.withLogMs = median(withLog);
    figures.bareParseMs = median(bare);
    return figures;
}

struct Setup {
    int width;
    int height;
    bool art;
};

enum class Ending { Hospital, ProperExit };

// Stand-in art of the real pixel sizes: the mine's tiles and what stands on
// them, the miner, the lantern light, the darkness and the debris, the street's
// ground. Tiles opaque, the rest see-through at one alpha.
void writeStandInArt(const test::AssetFolder& folder)
{
    PlaceholderSizes::registerFor({ 1136, 640 });
    struct Picture {
        const char* name;
        bool opaque;
    };
    static const Picture kPictures[] {
        { "Ground_tile.png", true }, { "Underground_tile.png", true }, { "Water_tile.png", true },
        { "Gold_tile1.png", true }, { "Silver_tile1.png", true }, { "Coal_tile1.png", true },
        { "Rock.png", true }, { "Ground_tile_grass.png", true }, { "ladder_1.png", false },
        { "Lantern2.png", false }, { "resourceBag.png", false }, { "YellowBox.png", false },
        { "player_5.png", false }, { "Entrance_Glow.png", false }, { "blackImage.png", true },
        { "Light.png", false }, { "debrisLarge13.png", false }, { "debrisSmall0.png", false },
        { "debris1.png", false }, { "debris2.png", false }, { "debris3.png", false }, { "debris4.png", false },
        { "debris5.png", false }, { "debris6.png", false }, { "debris7.png", false }, { "debris8.png", false },
        { "debris9.png", false }, { "debris10.png", false }, { "debris11.png", false }, { "debris12.png", false },
    };
    for (const Picture& picture : kPictures) {
        const eng::Size size = eng::ImageSizeRegistry::getInstance().getSize(picture.name).value_or(eng::Size { 128, 128 });
        folder.writePng(picture.name, static_cast<int>(size.width), static_cast<int>(size.height),
            picture.opaque ? eng::Color4B { 120, 90, 60, 255 } : eng::Color4B { 200, 180, 90, 180 });
    }
}

// The dive's script up to the collapse: the town, the walk into the mine, gold
// and silver dug, the bag picked up and its tile reached, back to the ladder,
// and the tile under it dug, which brings the mine down.
// The HUD's pause button, the pause screen's settings and resume, the settings'
// time-zone field and close.
const char* const kTownPause = "name:HUD_LAYER/tag:100";
const char* const kMinePause = "tag:100";
const char* const kPauseSettings = "tag:8000003";
const char* const kPauseResume = "tag:8000002";
const char* const kTimeZoneField = "tag:9000017";
const char* const kSettingsClose = "tag:9000001";

std::string toTheCollapse()
{
    return test::PlayScript()
        .continueToTown()
        .walkRightInTown(1.2)
        .answerTheShopkeepersWelcome()
        // The screens a player opens in the town: the pause screen, the settings, the time-zone list.
        .tap(kTownPause)
        .wait(0.5)
        .tap(kPauseSettings)
        .wait(0.5)
        .tap(kTimeZoneField)
        .wait(0.5)
        .tap(kSettingsClose)
        .wait(0.5)
        // Closing asks whether the name is to be updated.
        .tap("text:\"No\"")
        .wait(0.5)
        .tap(kPauseResume)
        .wait(0.5)
        .walkIntoTheMine()
        .tap(kMinePause)
        .wait(0.5)
        .tap(kPauseResume)
        .wait(0.5)
        .dig(kGold)
        .moveInTheMine("right", 1)
        .dig(kSilver)
        .moveInTheMine("right", 1)
        .pickUpTheBag(kBag)
        .moveInTheMine("right", 1)
        .moveInTheMine("left", 3)
        .dig(kCollapse)
        .wait(3)
        .text();
}

std::vector<Frame> dive(const Setup& setup, Ending ending, TilesReplyFigures& tilesReply, std::string& error)
{
    eng::Random::seed(34);
    test::TemporaryFolder data;
    test::AssetFolder assets;
    if (setup.art)
        writeStandInArt(assets);
    std::ofstream(data.file("none.conf")) << "";
    {
        eng::FileSecureStore secrets(data.file("protected"));
        secrets.set("authToken", kToken);
    }
    test::ScriptedServer server;
    test::GameServerReplies::install(server, kToken, kMine);
    server.setFallback(test::ScriptedReply::json(R"({"statusCode":200,"msg":"ok"})"));

    korvel::DesktopOptions options;
    options.headless = true;
    options.frameWidth = setup.width;
    options.frameHeight = setup.height;
    options.dataDir = data.path();
    options.assetsDir = assets.root();
    std::vector<Frame> frames;
    {
        korvel::DesktopProgram program(options, korvel::gameLifecycle(),
            { "--settings", data.file("none.conf"), "--server", server.baseUrl(), "--api-key", test::kDummyApiKey });
        if (!program.start(error))
            return {};
        TimedHost host(program, server);
        korvel::ScriptRunner runner(host);
        host.runFrame();
        korvel::ScriptRunner::Outcome outcome = runner.run(toTheCollapse(), "dive");
        if (outcome.ok && ending == Ending::Hospital) {
            // A piece of the collapse falls on the miner, who has the strength for one hit no more.
            KRGamePlay* mine = runningMine();
            if (!mine || mine->getFallingDebris().empty()) {
                outcome.ok = false;
                outcome.message = "no collapse to die in";
            } else {
                mine->getHudLayer()->setHealthPercentage(40);
                mine->getFallingDebris().at(0)->setPosition(mine->getPlayer()->getPosition());
                mine->checkIfDebrisAttack();
                outcome = runner.run(test::PlayScript().wait(15).waitForReplies().wait(2).text(), "hospital");
            }
        } else if (outcome.ok) {
            outcome = runner.run(test::PlayScript()
                                     .moveInTheMine("up", 1)
                                     .wait(1)
                                     .waitForReplies()
                                     .expect("name:KRAuthenticationScene/name:HUD_LAYER")
                                     .wait(2)
                                     .text(),
                "exit");
        }
        if (!outcome.ok) {
            error = outcome.message + " (" + std::to_string(server.requestsTo("/v1/proper-exit")) + " exit requests)";
            if (const char* shot = std::getenv("KORVEL_DIVE_FAILURE_SHOT")) {
                std::string ignored;
                program.saveScreenshot(shot, ignored);
            }
        }
        frames = host.frames();
        tilesReply = measureTilesReply(server);
        program.stop();
    }
    gameApplicationOwner().reset();
    eng::Services::reset();
    return frames;
}

double percentile(std::vector<double> values, double share);

double median(std::vector<double> values)
{
    return percentile(std::move(values), 0.5);
}

double percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

void report(const std::string& title, const std::vector<Frame>& frames)
{
    std::printf("\n%s: %zu frames\n", title.c_str(), frames.size());
    // Wall time as the player waits for it, then the main thread's processor time.
    std::printf("  %-24s %6s | %6s %6s %6s %5s | %6s %6s %6s %5s | %6s %5s | %5s %5s %6s | %7s\n", "", "", "wall", "",
        "", "", "cpu", "", "", "", "bare", "", "alloc", "", "", "skipped");
    std::printf("  %-24s %6s | %6s %6s %6s %5s | %6s %6s %6s %5s | %6s %5s | %5s %5s %6s | %7s\n", "group", "frames",
        "median", "p99", "max", ">16.7", "median", "p99", "max", ">16.7", "cpu", "ratio", "med", "max", "frames",
        "calls");
    for (int g = 0; g < static_cast<int>(Group::Count); ++g) {
        std::vector<double> ms, cpu, bare, ratio, allocations;
        int over = 0, overCpu = 0, skipped = 0, allocating = 0;
        for (const Frame& frame : frames)
            if (frame.group == static_cast<Group>(g)) {
                ms.push_back(frame.ms);
                cpu.push_back(frame.cpuMs);
                bare.push_back(frame.bareCpuMs);
                ratio.push_back(frame.bareCpuMs > 0 ? frame.cpuMs / frame.bareCpuMs : 0);
                allocations.push_back(static_cast<double>(frame.allocations));
                over += frame.ms > kBudgetMs;
                overCpu += frame.cpuMs > kBudgetMs;
                skipped += frame.skipped;
                allocating += frame.allocations > 0;
            }
        if (ms.empty())
            continue;
        std::printf("  %-24s %6zu | %6.2f %6.2f %6.2f %5d | %6.2f %6.2f %6.2f %5d | %6.2f %5.2f | %5.0f %5.0f %6d | %7d\n",
            groupName(static_cast<Group>(g)), ms.size(), median(ms), percentile(ms, 0.99), percentile(ms, 1), over,
            median(cpu), percentile(cpu, 0.99), percentile(cpu, 1), overCpu, median(bare), median(ratio),
            median(allocations), percentile(allocations, 1), allocating, skipped);
    }
    // What the groups' frames ask SDL for (medians).
    std::printf("  SDL calls a frame (medians): copies / triangle lists (vertices) / fills / target switches / read-backs / uploads\n");
    for (int g = 0; g < static_cast<int>(Group::Count); ++g) {
        std::vector<double> copies, geometries, vertices, fills, targets, readBacks, uploads;
        for (const Frame& frame : frames)
            if (frame.group == static_cast<Group>(g)) {
                copies.push_back(frame.tally.copies);
                geometries.push_back(frame.tally.geometries);
                vertices.push_back(static_cast<double>(frame.tally.vertices));
                fills.push_back(frame.tally.fills);
                targets.push_back(frame.tally.targets);
                readBacks.push_back(frame.tally.readBacks);
                uploads.push_back(frame.uploads);
            }
        if (!copies.empty())
            std::printf("    %-24s %5.0f / %4.0f (%6.0f) / %4.0f / %3.0f / %3.0f / %3.0f\n", groupName(static_cast<Group>(g)),
                median(copies), median(geometries), median(vertices), median(fills), median(targets), median(readBacks),
                median(uploads));
    }
    // The worst frames, with where they were.
    std::vector<std::size_t> order(frames.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return frames[a].ms > frames[b].ms; });
    std::printf("  slowest:");
    for (std::size_t i = 0; i < std::min<std::size_t>(6, order.size()); ++i) {
        const Frame& frame = frames[order[i]];
        std::printf(" #%zu %.1f ms (cpu %.1f, %s, %s, bare %.1f, %zu allocs)", order[i], frame.ms, frame.cpuMs,
            groupName(frame.group), frame.scene.c_str(), frame.bareCpuMs, frame.allocations);
    }
    std::printf("\n");
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const Frame& frame = frames[i];
        const char* kind = frame.group == Group::SceneEntry ? "scene entry"
            : frame.group == Group::ScreenOpening           ? "screen opening"
            : frame.group == Group::Request                 ? "request"
                                                            : nullptr;
        if (kind)
            std::printf("  %s #%zu %s: %.2f ms (cpu %.2f, bare %.2f), %zu allocations\n", kind, i, frame.what.c_str(),
                frame.ms, frame.cpuMs, frame.bareCpuMs, frame.allocations);
    }
    // Over budget outside the collapse: each frame, with what it asked SDL for.
    int listed = 0;
    for (std::size_t i = 0; i < frames.size() && listed < 12; ++i) {
        const Frame& frame = frames[i];
        if (frame.group == Group::Collapse || frame.cpuMs <= kBudgetMs)
            continue;
        ++listed;
        std::printf("  over budget #%zu (%s%s%s): cpu %.2f ms, wall %.2f, bare %.2f; %d copies, %d triangle lists (%zu "
                    "vertices), %d fills, %d target switches, %d read-backs, %d uploads (%ld px), %zu allocations\n",
            i, groupName(frame.group), frame.what.empty() ? "" : ", ", frame.what.c_str(), frame.cpuMs, frame.ms,
            frame.bareCpuMs, frame.tally.copies, frame.tally.geometries, frame.tally.vertices, frame.tally.fills,
            frame.tally.targets, frame.tally.readBacks, frame.uploads, frame.uploadedPixels, frame.allocations);
    }
    std::string allocating;
    for (std::size_t i = 0; i < frames.size(); ++i)
        if ((frames[i].group == Group::TownSettled || frames[i].group == Group::MineSettled) && frames[i].allocations)
            allocating += " #" + std::to_string(i) + " (" + std::to_string(frames[i].allocations) + ")";
    if (!allocating.empty())
        std::printf("  settled frames that allocate:%s\n", allocating.c_str());
    for (const Frame& frame : frames)
        if (frame.tilesReply)
            std::printf("  tiles reply frame: %.2f ms (cpu %.2f, bare %.2f), %zu allocations\n", frame.ms, frame.cpuMs,
                frame.bareCpuMs, frame.allocations);
}

std::vector<Setup> setups()
{
    std::vector<Setup> all;
    const char* sizes = std::getenv("KORVEL_DIVE_SIZES");
    const char* art = std::getenv("KORVEL_DIVE_ART");
    for (const auto& [width, height] : { std::pair { 1136, 640 }, std::pair { 2340, 1080 } }) {
        const std::string name = std::to_string(width) + "x" + std::to_string(height);
        if (sizes && std::string(sizes).find(name) == std::string::npos)
            continue;
        for (const bool withArt : { false, true })
            if (!art || std::atoi(art) == withArt)
                all.push_back({ width, height, withArt });
    }
    return all;
}

// One dive's standing against the issue's goals.
struct Standing {
    std::string title;
    Setup setup {};
    int overWall { 0 };
    int overCpu { 0 };
    // The groups of the frames over budget (processor time), with their counts.
    std::map<std::string, int> overByGroup;
    double settledMineMs { 0 };
    double settledMineRatio { 0 };
    int settledAllocating { 0 };
    int settledFrames { 0 };
    double tilesReplyRatio { 0 };
};

Standing standingOf(const std::string& title, const Setup& setup, const std::vector<Frame>& frames,
    const TilesReplyFigures& tilesReply)
{
    Standing standing;
    standing.title = title;
    standing.setup = setup;
    std::vector<double> settledMine, settledRatio;
    for (const Frame& frame : frames) {
        standing.overWall += frame.ms > kBudgetMs;
        if (frame.cpuMs > kBudgetMs) {
            ++standing.overCpu;
            ++standing.overByGroup[groupName(frame.group)];
        }
        const bool settled = frame.group == Group::TownSettled || frame.group == Group::MineSettled;
        standing.settledFrames += settled;
        standing.settledAllocating += settled && frame.allocations > 0;
        if (frame.group == Group::MineSettled) {
            settledMine.push_back(frame.cpuMs);
            if (frame.bareCpuMs > 0)
                settledRatio.push_back(frame.cpuMs / frame.bareCpuMs);
        }
    }
    standing.settledMineMs = median(settledMine);
    standing.settledMineRatio = median(settledRatio);
    standing.tilesReplyRatio = tilesReply.bareParseMs > 0 ? tilesReply.withLogMs / tilesReply.bareParseMs : 0;
    return standing;
}

// The goals: no frame over 16.67 ms; the settled mine with tile art under 4 ms at 1136 x 640 and
// 6 ms at 2340 x 1080, and close to its own SDL calls; no allocation in a settled frame; the tiles
// reply with its logging within 3 times a bare parse.
void reportGoals(const std::vector<Standing>& standings)
{
    std::printf("\nGoals (processor time of the main thread; wall time where it differs):\n");
    for (const Standing& standing : standings) {
        std::string groups;
        for (const auto& [group, count] : standing.overByGroup)
            groups += (groups.empty() ? "" : ", ") + group + " " + std::to_string(count);
        std::printf("  %s\n    frames over 16.67 ms: %d (wall %d)%s%s%s\n", standing.title.c_str(), standing.overCpu,
            standing.overWall, groups.empty() ? "" : ": ", groups.c_str(), standing.overCpu ? "  MISSED" : "  met");
        const double limit = standing.setup.width > 2000 ? 6 : 4;
        std::printf("    settled mine: %.2f ms, %.2f times its bare calls%s\n", standing.settledMineMs,
            standing.settledMineRatio,
            standing.setup.art ? (standing.settledMineMs < limit ? "  met (under " + std::to_string(static_cast<int>(limit)) + " ms)"
                                                                  : "  MISSED (" + std::to_string(static_cast<int>(limit)) + " ms)")
                                     .c_str()
                               : "");
        std::printf("    settled frames that allocate: %d of %d%s\n", standing.settledAllocating, standing.settledFrames,
            standing.settledAllocating ? "  MISSED" : "  met");
        std::printf("    tiles reply with its logging: %.2f times a bare parse%s\n", standing.tilesReplyRatio,
            standing.tilesReplyRatio <= 3 ? "  met" : "  MISSED");
    }
}

} // namespace

int main()
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    int failures = 0;
    std::vector<Standing> standings;
    for (const Setup& setup : setups())
        for (const Ending ending : { Ending::Hospital, Ending::ProperExit }) {
            const char* only = std::getenv("KORVEL_DIVE_ENDING");
            if (only && std::string(only) != (ending == Ending::Hospital ? "hospital" : "exit"))
                continue;
            std::string error;
            const auto start = std::chrono::steady_clock::now();
            TilesReplyFigures tilesReply;
            const std::vector<Frame> frames = dive(setup, ending, tilesReply, error);
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            const std::string name = std::to_string(setup.width) + "x" + std::to_string(setup.height)
                + (setup.art ? ", stand-in art" : ", no art")
                + (ending == Ending::Hospital ? ", dive to the hospital" : ", dive to a proper exit");
            report(name + " (" + std::to_string(static_cast<int>(seconds)) + " s)", frames);
            std::printf("  tiles reply (%zu bytes) taken in with its logging: %.3f ms, a bare parse %.3f ms: %.2f times\n",
                tilesReply.bytes, tilesReply.withLogMs, tilesReply.bareParseMs,
                tilesReply.bareParseMs > 0 ? tilesReply.withLogMs / tilesReply.bareParseMs : 0);
            if (!error.empty()) {
                std::printf("  THE DIVE FAILED: %s\n", error.c_str());
                ++failures;
            }
            standings.push_back(standingOf(name, setup, frames, tilesReply));
        }
    reportGoals(standings);
    return failures ? 1 : 0;
}
