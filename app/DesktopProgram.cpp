/*
 * Runs the desktop program from command line to exit status. runDesktopMain checks the options,
 * paths and start files, takes the data folder's lock and hands over to DesktopProgram, whose run
 * starts the display and services, plays the loop or a script, takes the screenshot and stops.
 * runFrame turns SDL events into touches, keys and background changes, steps the director by one
 * interval and counts game time, which decides when --seconds is over. Start and stop order
 * matters, because the director borrows the renderer and the renderer draws into the display.
 */
#include "app/DesktopProgram.h"

#include "app/DataFolderLock.h"
#include "app/DesktopServices.h"
#include "app/ScriptRunner.h"
#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/services/BuildSettings.h"
#include "engine/services/HttpClient.h"
#include "engine/services/SecureStore.h"
#include "engine/services/Services.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

namespace korvel {

namespace {

const char* const kTag = "desktop";
const char* const kTitle = "The Korvel Miner";
// The mouse is one finger.
constexpr int kMouseTouchId = 0;
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
// Returned for anything wrong before the program runs: options, paths, start files or the folder
// lock. Failures inside run give kExitFailure.
constexpr int kExitUsage = 2;

eng::Director& director()
{
    return eng::Director::getInstance();
}

} // namespace

DesktopProgram::DesktopProgram(DesktopOptions options, AppLifecycle lifecycle, std::vector<std::string> arguments)
    : m_options(std::move(options))
    , m_lifecycle(std::move(lifecycle))
    , m_arguments(std::move(arguments))
{
}

DesktopProgram::~DesktopProgram()
{
    stop();
}

bool DesktopProgram::start(std::string& error)
{
    auto& files = eng::FileUtils::getInstance();
    if (!m_options.assetsDir.empty())
        files.setAssetRoot(m_options.assetsDir);
    if (!m_options.dataDir.empty())
        files.setWritablePath(m_options.dataDir + "/");

    std::string message;
    m_display = DesktopDisplay::open(kTitle, m_options.frameWidth, m_options.frameHeight, m_options.headless, message);
    if (!m_display) {
        error = message;
        return false;
    }
    // A message together with a display means a window was asked for and headless was given
    // instead; it is a notice, not an error.
    if (!message.empty())
        std::fprintf(stderr, "korvel-miner: %s\n", message.c_str());
    m_options.headless = m_display->isHeadless();
    m_renderer = eng::SdlRenderer::create(m_display->getRenderer(), m_options.frameWidth, m_options.frameHeight);
    if (!m_renderer) {
        error = std::string("cannot draw a frame: ") + SDL_GetError();
        m_display.reset();
        return false;
    }
    SDL_RendererInfo info {};
    SDL_GetRendererInfo(m_display->getRenderer(), &info);
    eng::platformLog(eng::LogLevel::Info, kTag, "%dx%d frame, %s, SDL renderer %s", m_options.frameWidth,
        m_options.frameHeight, m_options.headless ? "headless" : "in a window", info.name ? info.name : "?");
    // Services come before launch, which may use or replace them, as the mine lifecycle does with
    // the HTTP client.
    installDesktopServices(m_options.dataDir, m_arguments, m_options.headless, director().getAnimationInterval(),
        m_options.storeJournalFile);

    eng::GLView* view = eng::GLView::createWithFrameSize(
        kTitle, { static_cast<float>(m_options.frameWidth), static_cast<float>(m_options.frameHeight) });
    director().setOpenGLView(view);
    director().setRenderer(m_renderer.get());
    // Set before launch so that stop does its work when launch fails; with the flag still false it
    // would return at once and leave the director holding the renderer.
    m_started = true;
    if (m_lifecycle.launch && !m_lifecycle.launch()) {
        error = "the application did not finish launching";
        stop();
        return false;
    }
    return true;
}

void DesktopProgram::stop()
{
    if (!m_started)
        return;
    m_started = false;
    // The director holds a plain pointer to m_renderer, and m_renderer uses the display's SDL
    // renderer, so they go in this order; the other way round would leave pointers to freed
    // objects.
    director().reset();
    m_renderer.reset();
    m_display.reset();
}

void DesktopProgram::runFrame()
{
    const Uint64 begin = SDL_GetPerformanceCounter();
    pumpEvents();
    const float interval = director().getAnimationInterval();
    // A minimised window is a paused activity: the loop waits for the restore.
    if (m_background && !isHeadless()) {
        // Events were pumped above, so the restore is seen. Neither the scene nor game time moves
        // meanwhile.
        SDL_Delay(static_cast<Uint32>(interval * 1000));
        return;
    }
    // The step is the director's interval, not the time measured, so a slow frame slows the game
    // rather than making it jump.
    director().step(interval);
    m_gameTime += interval;
    if (reachedTimeLimit())
        requestQuit();
    // Headless neither presents nor waits, so game time can run faster than the clock.
    if (isHeadless())
        return;
    m_renderer->present();
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - begin)
        / static_cast<double>(SDL_GetPerformanceFrequency());
    // Sleeps off the rest of the frame: with an interval of 1/60 s and 5 ms spent, about 11.67 ms
    // remain and the cast makes it 11.
    if (spent < interval)
        SDL_Delay(static_cast<Uint32>((interval - spent) * 1000));
}

bool DesktopProgram::waitForReplies(double seconds, std::string& error)
{
    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    // No frame runs: the completions run as a frame's step would run them, and a
    // reply that sends the next request is waited for as well, as is a reply
    // whose handling waits for the protected storage's write.
    for (;;) {
        // Completions run before the counts are taken, since one may send another request that has
        // to be counted. The deadline is tested last: even with 0 seconds the queue is run once,
        // and work found finished succeeds however late it is.
        eng::MainThreadQueue::instance().runPending();
        const std::size_t pending = eng::Services::httpClient().pendingCount();
        const std::size_t writes = eng::Services::secureStore().pendingCount();
        if (pending == 0 && writes == 0)
            return true;
        if (Clock::now() >= until) {
            error = std::to_string(pending) + " request(s) still without their reply"
                + (writes ? " and " + std::to_string(writes) + " protected write(s) unfinished" : "") + " after "
                + std::to_string(seconds) + " s";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void DesktopProgram::pumpEvents()
{
    SDL_Event event;
    while (SDL_PollEvent(&event))
        handleEvent(event);
}

void DesktopProgram::handleEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT:
        requestQuit();
        break;
    case SDL_WINDOWEVENT:
        handleWindowEvent(event);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
        handleMouse(event);
        break;
    case SDL_TEXTINPUT:
    case SDL_KEYDOWN:
        handleKey(event);
        break;
    default:
        break;
    }
}

void DesktopProgram::handleWindowEvent(const SDL_Event& event)
{
    const bool minimised = event.window.event == SDL_WINDOWEVENT_MINIMIZED;
    const bool restored = event.window.event == SDL_WINDOWEVENT_RESTORED;
    // m_background lets a change through once. A restore from a maximised window also arrives here
    // and is passed over, since the program was not in the background.
    if (minimised && !m_background) {
        m_background = true;
        if (m_lifecycle.enterBackground)
            m_lifecycle.enterBackground();
    } else if (restored && m_background) {
        m_background = false;
        if (m_lifecycle.enterForeground)
            m_lifecycle.enterForeground();
    }
}

void DesktopProgram::handleMouse(const SDL_Event& event)
{
    // Motion has no button of its own, so the left-button test is for presses and releases.
    if (event.type != SDL_MOUSEMOTION && event.button.button != SDL_BUTTON_LEFT)
        return;
    const bool motion = event.type == SDL_MOUSEMOTION;
    const float x = static_cast<float>(motion ? event.motion.x : event.button.x);
    const float y = static_cast<float>(motion ? event.motion.y : event.button.y);
    // Two conversions: window pixel to frame pixel, then frame pixel to the view's point. In a
    // 568x320 window showing a 1136x640 frame, (100, 50) becomes (200, 100) before the view
    // converts it.
    const eng::Vec2 point = toWindowPoint(m_display ? m_display->toFramePixel(x, y) : eng::Vec2(x, y));
    auto& touches = director().getTouchDispatcher();
    // m_mouseDown keeps the touch in order: began, moves, ended. Motion without a press, a second
    // press and a stray release are dropped.
    if (event.type == SDL_MOUSEBUTTONDOWN && !m_mouseDown) {
        m_mouseDown = true;
        touches.touchBegan(kMouseTouchId, point);
    } else if (motion && m_mouseDown) {
        touches.touchMoved(kMouseTouchId, point);
    } else if (event.type == SDL_MOUSEBUTTONUP && m_mouseDown) {
        m_mouseDown = false;
        touches.touchEnded(kMouseTouchId, point);
    }
}

void DesktopProgram::handleKey(const SDL_Event& event)
{
    // A keyboard with nothing to type into is normal; only scripts are told.
    std::string ignored;
    // Typed characters arrive as text events and are finished here; key presses count for
    // Backspace and Enter alone, so a letter is not entered twice.
    if (event.type == SDL_TEXTINPUT) {
        m_keyboard.type(event.text.text, ignored);
        return;
    }
    switch (event.key.keysym.sym) {
    case SDLK_BACKSPACE:
        m_keyboard.press("Backspace", ignored);
        break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        m_keyboard.press("Enter", ignored);
        break;
    default:
        break;
    }
}

bool DesktopProgram::typeText(const std::string& text, std::string& error)
{
    return m_keyboard.type(text, error);
}

bool DesktopProgram::pressKey(const std::string& name, std::string& error)
{
    return m_keyboard.press(name, error);
}

float DesktopProgram::getFrameSeconds() const
{
    return director().getAnimationInterval();
}

eng::Vec2 DesktopProgram::toWindowPoint(eng::Vec2 framePixel) const
{
    if (eng::GLView* view = director().getOpenGLView())
        return view->convertFramePoint(framePixel);
    return framePixel;
}

bool DesktopProgram::saveScreenshot(const std::string& path, std::string& error) const
{
    // The renderer exists between start and stop, so a picture has to be taken before stop.
    if (!m_renderer) {
        error = "nothing has been drawn";
        return false;
    }
    return m_renderer->saveScreenshot(path, &error);
}

// Without --seconds this is false. At 0.1 s a frame and a limit of 0.5, four frames give 0.4 +
// 0.05, too little; the fifth gives about 0.5 + 0.05, enough even if the sum falls a hair short.
bool DesktopProgram::reachedTimeLimit() const
{
    // Half a frame of slack keeps float sums from adding or losing a frame.
    return m_options.seconds && m_gameTime + director().getAnimationInterval() / 2 >= *m_options.seconds;
}

int DesktopProgram::runLoop()
{
    while (!m_quit)
        runFrame();
    return kExitOk;
}

int DesktopProgram::runScript()
{
    // The launch only asks for the first scene; one frame puts it on the screen,
    // so a leading dump, tap or screenshot sees it.
    runFrame();
    ScriptRunner runner(*this);
    const ScriptRunner::Outcome outcome = runner.runFile(m_options.scriptFile);
    if (!outcome.ok) {
        std::fprintf(stderr, "korvel-miner: script failed: %s\n", outcome.message.c_str());
        return kExitFailure;
    }
    // Steps left unreached are reported but are no failure: the status stays kExitOk. The seconds
    // printed here are certain to be set, as reachedTimeLimit is false without them.
    if (!outcome.unreached.empty() && reachedTimeLimit())
        std::fprintf(stderr, "korvel-miner: --seconds %g ended the run before %s\n", *m_options.seconds,
            outcome.unreached.c_str());
    else if (!outcome.unreached.empty())
        std::fprintf(stderr, "korvel-miner: the window was closed before %s\n", outcome.unreached.c_str());
    // A window stays open for a person to go on playing; headless is done.
    if (outcome.quit || isHeadless())
        return kExitOk;
    return runLoop();
}

int DesktopProgram::run()
{
    std::string error;
    if (!start(error)) {
        std::fprintf(stderr, "korvel-miner: %s\n", error.c_str());
        return kExitFailure;
    }
    // Asked after start, which may have fallen back to headless; with no window to close and no
    // script to end it, the run needs a limit.
    if (isHeadless() && !m_options.seconds && m_options.scriptFile.empty()) {
        m_options.seconds = DesktopOptions::kDefaultHeadlessSeconds;
        std::fprintf(stderr, "korvel-miner: headless without --seconds or --script: running %g s of game time\n",
            *m_options.seconds);
    }
    int status = m_options.scriptFile.empty() ? runLoop() : runScript();
    // Taken even after a failed script, and before stop drops the renderer. A failure here turns
    // the status to kExitFailure; a success does not cover up an earlier one.
    if (!m_options.screenshotFile.empty()) {
        if (saveScreenshot(m_options.screenshotFile, error))
            std::fprintf(stderr, "korvel-miner: screenshot written to %s\n", m_options.screenshotFile.c_str());
        else {
            std::fprintf(stderr, "korvel-miner: %s\n", error.c_str());
            status = kExitFailure;
        }
    }
    stop();
    return status;
}

namespace {

// The files the program starts from that only the start can judge: a tiles file
// the mine would refuse, a journal that cannot be written.
std::string checkStartFiles(const DesktopOptions& options)
{
    if (!options.mineTilesFile.empty())
        if (std::string problem = checkMineFile(options.mineTilesFile); !problem.empty())
            return problem;
    // Append mode makes a missing journal and leaves an existing one's contents alone, so the
    // trial opening changes nothing already written.
    if (!options.storeJournalFile.empty() && !std::ofstream(options.storeJournalFile, std::ios::app))
        return "--store-journal " + options.storeJournalFile + ": cannot be opened for writing";
    return {};
}

} // namespace

int runDesktopMain(int argc, char** argv, AppLifecycle lifecycle)
{
    // The lifecycle is moved out, so this function is good for one call, which is what the other
    // overload makes. Capturing by reference holds because that overload returns before the
    // parameter goes.
    return runDesktopMain(argc, argv, [&lifecycle](const DesktopOptions&) { return std::move(lifecycle); });
}

int runDesktopMain(int argc, char** argv, const std::function<AppLifecycle(const DesktopOptions&)>& chooseLifecycle)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const std::string program = argc > 0 ? argv[0] : "korvel-miner";
    OptionsResult parsed = parseDesktopOptions(arguments, eng::BuildSettings::defaultFilePath());
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "korvel-miner: %s\n", parsed.error.c_str());
        return kExitUsage;
    }
    // Comes before the path checks, so asking for help neither makes a data folder nor fails on a
    // path.
    if (parsed.options.help) {
        std::fputs(desktopUsage(program).c_str(), stdout);
        return kExitOk;
    }
    if (const std::string problem = checkDesktopPaths(parsed.options); !problem.empty()) {
        std::fprintf(stderr, "korvel-miner: %s\n", problem.c_str());
        return kExitUsage;
    }
    if (const std::string problem = checkStartFiles(parsed.options); !problem.empty()) {
        std::fprintf(stderr, "korvel-miner: %s\n", problem.c_str());
        return kExitUsage;
    }
    std::string error;
    // The path checks have already made sure of the folder the lock file lives in. lock is
    // declared before desktop, so it is released last, after the services are reset and desktop is
    // destroyed.
    const std::unique_ptr<DataFolderLock> lock = DataFolderLock::acquire(parsed.options.dataDir, error);
    if (!lock) {
        std::fprintf(stderr, "korvel-miner: %s\n", error.c_str());
        return kExitUsage;
    }
    AppLifecycle lifecycle = chooseLifecycle(parsed.options);
    DesktopProgram desktop(std::move(parsed.options), std::move(lifecycle), arguments);
    const int status = desktop.run();
    // The HTTP client's worker posts to the main-thread queue: join it now, not in
    // static destruction, where the queue may already be gone.
    eng::Services::reset();
    return status;
}

} // namespace korvel
