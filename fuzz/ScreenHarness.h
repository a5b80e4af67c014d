#pragma once

#include "game/server/ServerRequest.h"

#include "engine/base/RefPtr.h"
#include "engine/services/HttpResponse.h"
#include "engine/services/RecordingHttpClient.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace eng {
class Node;
class Scene;
} // namespace eng

namespace fuzz {

// A clean engine for one screen at a time: a 960 x 640 window with the launch's
// placeholder sizes, in-memory storage, a signed-in player and the recording
// HTTP client, so that a screen's requests wait until the fuzzer answers them.
class ScreenHarness {
public:
    static constexpr float kFrame = 1.0f / 60;
    // Waits for animations and delays in longer frames: only where things end matters.
    static constexpr float kSettleFrame = 0.1f;

    // Installs the services once; the scene and the stored state are made anew by reset().
    ScreenHarness();
    ScreenHarness(const ScreenHarness&) = delete;
    ScreenHarness& operator=(const ScreenHarness&) = delete;

    // A new running scene, empty stores, a signed-in player, no request.
    void reset();
    eng::Scene* scene() const { return m_scene; }
    // Runs the mine's own scene instead of the plain one.
    void run(eng::Scene* scene);

    void frames(int count) const;
    void advance(float seconds) const;  // in frames of kSettleFrame
    // Adds the screen to the running scene at the popups' depth and lets its entrance finish.
    eng::Node* open(eng::Node* screen, int z = 500);

    // A press and release at the centre of the first node with the tag under root.
    bool tap(eng::Node* root, int tag) const;
    // A press and release at the centre of the widget.
    bool tap(eng::Node* widget) const;
    // Presses the widget and keeps it held, frame by frame, until `done` or `seconds` ran out.
    bool hold(eng::Node* widget, const std::function<bool()>& done, float seconds) const;
    // Sets the text of the first edit box with the tag under root (or inside the node of that tag).
    bool setField(eng::Node* root, int tag, const std::string& text) const;

    // The oldest request not answered yet, if any.
    std::optional<std::size_t> outstanding() const;
    // The tag of the oldest unanswered request; -1 for none.
    int outstandingTag() const;
    // Answers the oldest unanswered request and runs a frame.
    void answer(eng::HttpResponse response);
    void answerWithBody(const std::string& body);
    // Runs frames until a request with the tag is outstanding, at most `seconds`.
    bool waitFor(ServerRequest tag, float seconds = 2) const;

    // A busy overlay anywhere in the running scene.
    bool busyOverlayShown() const;

    eng::RecordingHttpClient& http() const { return *m_http; }

private:
    std::shared_ptr<eng::RecordingHttpClient> m_http = std::make_shared<eng::RecordingHttpClient>();
    std::vector<bool> m_answered;
    eng::Scene* m_scene { nullptr };
};

} // namespace fuzz
