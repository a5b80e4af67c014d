/*
 * Brings one game screen at a time up in a real director over in-memory services, plays the
 * player's touches on it and holds its server requests until the caller answers them. The
 * constructor installs the services that last; reset() has to run before open(), because it makes
 * the window and the scene that open() adds to. Taps, waits and answers step the director
 * themselves, so game time moves only as far as a call asks. m_answered runs parallel to the HTTP
 * client's request list, and the pair tells which request is the oldest still waiting.
 */
#include "fuzz/ScreenHarness.h"

#include "game/core/KRActivityIndicator.h"
#include "game/core/KRPlayerProfileData.h"
#include "game/core/MineDataManager.h"
#include "game/core/PlaceholderSizes.h"
#include "game/core/ScreenFactories.h"
#include "game/core/WBXAppManager.h"
#include "game/server/KRServerListener.h"

#include "engine/base/MainThreadQueue.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/services/BuildSettings.h"
#include "engine/services/MemoryKeyValueStore.h"
#include "engine/services/MemorySecureStore.h"
#include "engine/services/RecordingAudioEngine.h"
#include "engine/services/Services.h"
#include "engine/ui/EditBox.h"

namespace fuzz {

namespace {

constexpr float kWinWidth = 960;
constexpr float kWinHeight = 640;
constexpr const char* kToken = "signed-in-token-0001";

eng::Director& director() { return eng::Director::getInstance(); }

// Depth first, with root itself tested before its children, so of several nodes sharing a tag the
// outermost on the first matching branch wins.
eng::Node* findByTag(eng::Node* root, int tag)
{
    if (!root)
        return nullptr;
    if (root->getTag() == tag)
        return root;
    for (eng::Node* child : root->getChildren())
        if (eng::Node* found = findByTag(child, tag))
            return found;
    return nullptr;
}

eng::EditBox* editBoxIn(eng::Node* node)
{
    if (auto* box = dynamic_cast<eng::EditBox*>(node))
        return box;
    if (!node)
        return nullptr;
    for (eng::Node* child : node->getChildren())
        if (eng::EditBox* box = editBoxIn(child))
            return box;
    return nullptr;
}

// Tests the nodes below `node`, not `node` itself, which must not be null.
bool hasOverlay(const eng::Node* node)
{
    for (const eng::Node* child : node->getChildren())
        if (child->getTag() == KRActivityIndicator::TAG_OVERLAY || hasOverlay(child))
            return true;
    return false;
}

} // namespace

ScreenHarness::ScreenHarness()
{
    auto settings = std::make_shared<eng::BuildSettings>();
    settings->setServerUrl("http://127.0.0.1:9");
    settings->setApiKey("fuzz-key-0000000000000000");
    eng::Services::setHttpClient(m_http);
    eng::Services::setBuildSettings(settings);
    eng::Services::setAudio(std::make_shared<eng::RecordingAudioEngine>());
    MineDataManager::createInstance();
    // Where the mine and the screens go when they leave: plain scenes, so a leave can be seen.
    for (const auto id : { ScreenFactories::SceneId::HOME, ScreenFactories::SceneId::TOWN })
        ScreenFactories::setSceneFactory(id, [] { return eng::Scene::create(); });
}

void ScreenHarness::reset()
{
    // Detached before the director drops the old scene, so the listener is not left pointing at a
    // screen that goes away with it.
    KRServerListener::getInstance()->setKRServerDelegate(nullptr);
    director().reset();
    eng::MainThreadQueue::instance().clear();
    // The two lists are emptied together because they are matched by index: a leftover true at
    // index 0 would hide the next screen's first request from outstanding().
    m_http->clear();
    m_answered.clear();
    eng::Services::setStore(std::make_shared<eng::MemoryKeyValueStore>());
    eng::Services::setSecureStore(std::make_shared<eng::MemorySecureStore>());
    eng::GLView* view = eng::GLView::createWithFrameSize("fuzz", { kWinWidth, kWinHeight });
    // Design size and frame size are equal, so the fit scales by 1 and a design point is also a
    // window point.
    view->setDesignResolutionSize(kWinWidth, kWinHeight, eng::ResolutionPolicy::EXACT_FIT);
    director().setOpenGLView(view);
    // Nothing is looked at; drawing would be most of the time of a run.
    director().stopAnimation();
    PlaceholderSizes::registerFor({ kWinWidth, kWinHeight });
    KRPlayerProfileData::getInstance()->setPlayerAuthToken(kToken);
    // The manager is made once, in the constructor, so a flag that an earlier screen left set has
    // to be cleared here.
    MineDataManager::getInstance()->isPopUpOpen = false;
    WBXAppManager::sharedInstance()->currentScene = SCENE_TOWN;
    run(eng::Scene::create());
}

void ScreenHarness::run(eng::Scene* scene)
{
    m_scene = scene;
    director().runWithScene(scene);
    frames(1);
}

void ScreenHarness::frames(int count) const
{
    for (int i = 0; i < count; ++i)
        director().step(kFrame);
}

void ScreenHarness::advance(float seconds) const { director().advance(seconds, kSettleFrame); }

eng::Node* ScreenHarness::open(eng::Node* screen, int z)
{
    if (!screen)
        return nullptr;
    m_scene->addChild(screen, z);
    advance(1);
    return screen;
}

bool ScreenHarness::tap(eng::Node* root, int tag) const
{
    if (!root)
        return false;
    // Below root only: a form's panel can share its tag with one of its buttons.
    for (eng::Node* child : root->getChildren())
        if (eng::Node* found = findByTag(child, tag))
            return tap(found);
    return false;
}

bool ScreenHarness::tap(eng::Node* widget) const
{
    // With `done` true from the start and no seconds to wait, the hold is a press, a frame, a
    // release and a frame. The result tells that the widget existed, not that it reacted.
    return hold(widget, [] { return true; }, 0);
}

bool ScreenHarness::hold(eng::Node* widget, const std::function<bool()>& done, float seconds) const
{
    if (!widget)
        return false;
    // The point is worked out before the press and the widget is not used afterwards, so its own
    // touch handler may move or remove it during the hold.
    const eng::Size size = widget->getContentSize();
    const eng::Vec2 at = widget->convertToWorldSpace({ size.width / 2, size.height / 2 });
    director().getTouchDispatcher().touchBegan(1, at);
    frames(1);
    for (float held = 0; held < seconds && !done(); held += kFrame)
        frames(1);
    director().getTouchDispatcher().touchEnded(1, at);
    frames(1);
    return done();
}

bool ScreenHarness::setField(eng::Node* root, int tag, const std::string& text) const
{
    // The tag may be on the box or on a node around it: BaseLayer::createEditBox() gives frame and
    // box the same tag, so the search stops at the frame and editBoxIn() goes down to the box.
    eng::EditBox* box = editBoxIn(findByTag(root, tag));
    if (!box)
        return false;
    box->setText(text);
    return true;
}

std::optional<std::size_t> ScreenHarness::outstanding() const
{
    // m_answered grows only in answer(), so an index past its end counts as unanswered. With three
    // requests and m_answered holding one true, the result is 1.
    for (std::size_t i = 0; i < m_http->requests().size(); ++i)
        if (i >= m_answered.size() || !m_answered[i])
            return i;
    return std::nullopt;
}

int ScreenHarness::outstandingTag() const
{
    const std::optional<std::size_t> index = outstanding();
    return index ? std::stoi(m_http->requests().at(*index).getTag()) : -1;
}

void ScreenHarness::answer(eng::HttpResponse response)
{
    const std::optional<std::size_t> index = outstanding();
    if (!index)
        return;
    // Sized and marked before the reply is delivered: a request that the reply handler sends in
    // turn lands past the end of m_answered and so counts as outstanding.
    m_answered.resize(m_http->requests().size(), false);
    m_answered[*index] = true;
    m_http->respond(*index, std::move(response));
    frames(1);
}

void ScreenHarness::answerWithBody(const std::string& body)
{
    eng::HttpResponse response;
    response.statusCode = 200;
    response.succeeded = true;
    response.body = body;
    answer(std::move(response));
}

bool ScreenHarness::waitFor(ServerRequest tag, float seconds) const
{
    // Only the oldest unanswered request is compared, so one with another tag ahead of it keeps
    // this waiting until time runs out. Two seconds are about 120 frames.
    for (float waited = 0; waited < seconds; waited += kFrame) {
        if (outstandingTag() == tag)
            return true;
        frames(1);
    }
    // Catches a request sent during the last frame of the loop.
    return outstandingTag() == tag;
}

bool ScreenHarness::busyOverlayShown() const
{
    // Asked of the director and not of m_scene, which only run() sets and which goes out of date
    // when a screen changes the scene itself.
    eng::Scene* running = director().getRunningScene();
    return running && hasOverlay(running);
}

} // namespace fuzz
