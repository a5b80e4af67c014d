#pragma once

#include "engine/assets/Texture.h"
#include "engine/scene/Renderer.h"
#include "tests/engine/scene/SceneFixture.h"
#include "tests/support/AssetFolder.h"

#include <string>
#include <vector>

namespace uitest {

using scenetest::kFrame;

// A running scene over a fresh asset folder, with helpers to press and drag.
class UiFixture : public scenetest::SceneFixture {
protected:
    void touchDown(eng::Vec2 at, int id = 1)
    {
        director().getTouchDispatcher().touchBegan(id, at);
        frames(1);
    }
    void touchMove(eng::Vec2 to, int id = 1)
    {
        director().getTouchDispatcher().touchMoved(id, to);
        frames(1);
    }
    void touchUp(eng::Vec2 at, int id = 1)
    {
        director().getTouchDispatcher().touchEnded(id, at);
        frames(1);
    }
    void tap(eng::Vec2 at, int id = 1)
    {
        touchDown(at, id);
        touchUp(at, id);
    }
    // Down at `from`, moved in `steps` equal moves, up at `to`.
    void drag(eng::Vec2 from, eng::Vec2 to, int steps = 4, int id = 1)
    {
        touchDown(from, id);
        for (int i = 1; i <= steps; ++i)
            touchMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)), id);
        touchUp(to, id);
    }

    test::AssetFolder assets;
};

// Keeps every triangle batch drawn in the last frame, with the clip calls in between.
class CapturingRenderer : public eng::Renderer {
public:
    struct Batch {
        const eng::Texture* texture { nullptr };
        std::vector<eng::Vertex> vertices;
    };

    void beginFrame(eng::Size) override
    {
        batches.clear();
        clipCalls.clear();
    }
    void endFrame() override { }
    void drawTriangles(const eng::Texture* texture, const eng::Vertex* vertices, std::size_t count, const int*,
        std::size_t) override
    {
        batches.push_back({ texture, std::vector<eng::Vertex>(vertices, vertices + count) });
    }
    void beginClipStencil() override { clipCalls.push_back("stencil"); }
    void beginClipContent(bool inverted, float) override { clipCalls.push_back(inverted ? "inverted" : "content"); }
    void endClip() override { clipCalls.push_back("end"); }

    std::vector<Batch> batches;
    std::vector<std::string> clipCalls;
};

} // namespace uitest
