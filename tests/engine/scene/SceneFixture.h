/*
 * Gives the scene tests a fresh director with a running scene, plus helpers to step frames, record
 * draws and count destructions. SetUp must finish before a test touches the scene, and TearDown
 * resets the director so nothing carries over.
 */
#pragma once

#include "engine/base/ReleasePool.h"
#include "engine/scene/Director.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"
#include "tests/support/SceneHelpers.h"

#include <gtest/gtest.h>

#include <vector>

namespace scenetest {

constexpr float kFrame = 1.0f / 60;
constexpr float kWinWidth = 960;
constexpr float kWinHeight = 640;

// A clean director with an exact-fit design resolution and a running scene.
class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        eng::Director::getInstance().reset();
        eng::GLView* view = eng::GLView::createWithFrameSize("test", { 1920, 1280 });
        view->setDesignResolutionSize(kWinWidth, kWinHeight, eng::ResolutionPolicy::EXACT_FIT);
        director().setOpenGLView(view);
        scene = eng::Scene::create();
        director().runWithScene(scene);
        // A step of zero time lets the scene start running without advancing timers or actions.
        director().step(0);
    }
    void TearDown() override { director().reset(); }

    static eng::Director& director() { return test::director(); }
    static void frames(int count)
    {
        for (int i = 0; i < count; ++i)
            director().step(kFrame);
    }

    eng::Scene* scene { nullptr };
};

// Remembers the colour of each quad in the order drawn.
class RecordingRenderer : public eng::Renderer {
public:
    // Cleared per frame, so the list holds the latest frame's draws alone.
    void beginFrame(eng::Size) override { colors.clear(); }
    void endFrame() override { }
    void drawTriangles(const eng::Texture*, const eng::Vertex* vertices, std::size_t count, const int*,
        std::size_t) override
    {
        // An empty draw has no first vertex to read, so it leaves no entry.
        if (count)
            colors.push_back(vertices[0].color);
    }
    void beginClipStencil() override { }
    void beginClipContent(bool, float) override { }
    void endClip() override { }

    std::vector<eng::Color4B> colors;
};

// Counts its own destruction.
template <class Base>
struct Tracked : Base {
    explicit Tracked(int* destroyed)
        : destroyed(destroyed)
    {
    }
    ~Tracked() override { ++*destroyed; }
    static Tracked* create(int* destroyed)
    {
        auto* node = new Tracked(destroyed);
        node->init();
        node->autorelease();
        return node;
    }
    // Owned by the test and written from the destructor, so it must outlive the node.
    int* destroyed;
};

} // namespace scenetest
