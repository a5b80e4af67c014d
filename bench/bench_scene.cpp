// One frame of a mine-sized scene: N quad-drawing nodes under one grid layer, N
// lookups by name (the mine's tick looks tiles up by name), 200 running actions
// and 10 timers. Run at several N to see how a frame grows with the node count.
#include "engine/base/ReleasePool.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/MoveBy.h"
#include "engine/scene/RepeatForever.h"
#include "engine/scene/Sequence.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int kRunningActions = 200;
constexpr int kTimers = 10;
constexpr float kFrame = 1.0f / 60;
constexpr int kColumns = 68;

void frameWithNodes(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    eng::Director& director = eng::Director::getInstance();
    director.reset();
    eng::GLView* view = eng::GLView::createWithFrameSize("bench", { 1136, 640 });
    view->setDesignResolutionSize(1136, 640, eng::ResolutionPolicy::EXACT_FIT);
    director.setOpenGLView(view);
    eng::Scene* scene = eng::Scene::create();
    eng::Node* grid = eng::Node::create();
    scene->addChild(grid);
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        names.push_back("Ground_tile" + std::to_string(i));
        eng::LayerColor* tile = eng::LayerColor::create({ 120, 90, 60, 255 }, 16, 16);
        tile->setPosition(static_cast<float>(i % kColumns) * 16, static_cast<float>(i / kColumns) * 16);
        grid->addChild(tile, 0, names.back());
    }
    for (int i = 0; i < kRunningActions && i < count; ++i)
        grid->getChildren()[static_cast<std::size_t>(i)]->runAction(eng::RepeatForever::create(
            eng::Sequence::create({ eng::MoveBy::create(0.5f, { 4, 0 }), eng::MoveBy::create(0.5f, { -4, 0 }) })));
    int ticks = 0;
    for (int i = 0; i < kTimers; ++i)
        grid->schedule([&ticks](float) { ++ticks; }, 0.02f * static_cast<float>(i % 3), "timer" + std::to_string(i));
    director.runWithScene(scene);
    director.step(0);

    std::size_t found = 0;
    for (auto _ : state) {
        for (const std::string& name : names)
            found += grid->getChildByName(name) != nullptr;
        director.step(kFrame);
    }
    benchmark::DoNotOptimize(found);
    benchmark::DoNotOptimize(ticks);
    state.counters["draws/frame"] = static_cast<double>(director.getNullRenderer().getFrameCounts().drawCalls);
    state.SetComplexityN(count);
    director.reset();
}

// A quarter of the mine's 1,700 tiles up to eight times as many, to show linear growth.
void mineSizes(benchmark::internal::Benchmark* benchmark)
{
    for (int count = 425; count <= 13600; count *= 2)
        benchmark->Arg(count);
    benchmark->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);
}

BENCHMARK(frameWithNodes)->Apply(mineSizes);


// Removing every child of a parent one by one, oldest first, as a mine cleared
// tile by tile does: linear in the count.
void removeChildrenOneByOne(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    eng::Director::getInstance().reset();
    for (auto _ : state) {
        state.PauseTiming();
        eng::Node* parent = eng::Node::create();
        parent->retain();
        std::vector<eng::Node*> children;
        for (int i = 0; i < count; ++i) {
            children.push_back(eng::Node::create());
            parent->addChild(children.back(), 0, "Ground_tile" + std::to_string(i));
        }
        state.ResumeTiming();
        for (eng::Node* child : children)
            child->removeFromParent();
        state.PauseTiming();
        parent->release();
        eng::ReleasePool::instance().drain();
        state.ResumeTiming();
    }
    state.SetComplexityN(count);
}

BENCHMARK(removeChildrenOneByOne)->Apply(mineSizes);

// One child added and one removed each frame in a parent of 1,700 (debris
// falling among the tiles), frame included.
void addAndRemoveOneChildPerFrame(benchmark::State& state)
{
    eng::Director& director = eng::Director::getInstance();
    director.reset();
    eng::Scene* scene = eng::Scene::create();
    eng::Node* grid = eng::Node::create();
    scene->addChild(grid);
    for (int i = 0; i < 1700; ++i)
        grid->addChild(eng::LayerColor::create({ 120, 90, 60, 255 }, 16, 16), 0, "Ground_tile" + std::to_string(i));
    director.runWithScene(scene);
    director.step(0);
    eng::Node* falling = nullptr;
    for (auto _ : state) {
        if (falling)
            falling->removeFromParent();
        falling = eng::LayerColor::create({ 200, 200, 200, 255 }, 8, 8);
        grid->addChild(falling, 4998);
        director.step(kFrame);
    }
    director.reset();
}

BENCHMARK(addAndRemoveOneChildPerFrame)->Unit(benchmark::kMicrosecond);

} // namespace
