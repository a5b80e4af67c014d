#pragma once

#include "tests/support/NodeSearch.h"
#include "tests/support/game/GameEnvironment.h"

#include "game/core/ScreenFactories.h"
#include "game/core/SoundManager.h"

#include "engine/base/RefPtr.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/HttpRequest.h"
#include "engine/services/RecordingHttpClient.h"
#include "engine/ui/Label.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace towntest {

constexpr float kFrame = 1.0f / 60;
constexpr float kWinWidth = 1136;
constexpr float kWinHeight = 640;
inline const std::string kServerUrl = test::kGameServerUrl;
inline const std::string kSignedIn = "signed-in-token-0001";

// The game environment over a 1136 x 640 design area; each test registers the
// art sizes and installs the scenes it needs in the factory table.
class TownFixture : public test::GameEnvironment {
protected:
    TownFixture() { useFrame({ kWinWidth, kWinHeight }); }

    // A frame of this size over the same design area.
    static void useFrame(eng::Size frame) { useView(frame, { kWinWidth, kWinHeight }); }

    // Runs the scene and lets its first frame pass.
    static void run(eng::Scene* scene)
    {
        ASSERT_NE(scene, nullptr);
        director().runWithScene(scene);
        frames(1);
    }
    static eng::Scene* running() { return director().getRunningScene(); }

    // The first node with the tag under root, depth first.
    static eng::Node* find(eng::Node* root, int tag) { return test::findByTag(root, tag); }
    template <class T>
    static T* find(eng::Node* root, int tag) { return dynamic_cast<T*>(find(root, tag)); }

    // A press and release on the node's centre through the touch dispatcher.
    static void tap(eng::Node* node)
    {
        ASSERT_NE(node, nullptr);
        const eng::Vec2 at = centreOf(node);
        director().getTouchDispatcher().touchBegan(1, at);
        frames(1);
        director().getTouchDispatcher().touchEnded(1, at);
        frames(1);
    }

    // Answers the index-th request with a body, as the server would, and runs the reply.
    void answer(std::size_t index, const std::string& body)
    {
        ASSERT_TRUE(http->respondWithBody(index, body));
        frames(1);
    }
    // "POST /v1/reset-session" for every request sent, in order.
    std::vector<std::string> sent() const
    {
        std::vector<std::string> lines;
        for (const eng::HttpRequest& request : http->requests())
            lines.push_back(std::string(eng::httpMethodName(request.getMethod())) + " " +
                            request.getUrl().substr(kServerUrl.size()));
        return lines;
    }

    static bool isBusy(eng::Node* node) { return node->getChildByTag(999) != nullptr; }

    // Some label under root shows exactly this text.
    static bool showsText(eng::Node* root, const std::string& text) { return test::showsText(root, text); }

};

// A scene that stands in for the town in the factory table; counts how often it was made.
inline eng::Scene* townStandIn(int* made)
{
    eng::Scene* scene = eng::Scene::create();
    scene->setName("townStandIn");
    ++*made;
    return scene;
}

} // namespace towntest
