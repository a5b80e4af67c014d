// Widgets at screen scale: a screen that builds and measures many labels, and a
// long table scrolled from end to end or by a fixed distance.
#include "engine/base/ReleasePool.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Label.h"
#include "engine/ui/TableView.h"

#include "tests/support/LabelTexts.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr float kFontSize = 30;
constexpr float kWrapWidth = 300;
constexpr eng::Size kView { 600, 400 };
constexpr eng::Size kRow { 600, 80 };
// Rows moved by the fixed-distance scroll, one row per step.
constexpr int kFixedSteps = 50;

// Made, styled, wrapped and measured, as a screen's setup does; `draw` also makes
// each label's pixels, as the first frame after it does.
void buildLabels(benchmark::State& state, bool draw)
{
    const std::vector<std::string> texts = test::labelTexts(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        float height = 0;
        for (const std::string& text : texts) {
            eng::Label* label = eng::Label::createWithTTF(text, "Evogria.ttf", kFontSize);
            label->enableOutline(eng::Color4B::WHITE, 3);
            label->setMaxLineWidth(kWrapWidth);
            height += label->getContentSize().height;
            if (draw)
                benchmark::DoNotOptimize(label->getRaster().texture);
        }
        benchmark::DoNotOptimize(height);
        eng::ReleasePool::instance().drain();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void layOutLabels(benchmark::State& state)
{
    buildLabels(state, false);
}

void layOutAndDrawLabels(benchmark::State& state)
{
    buildLabels(state, true);
}

// Rows of one label each, made anew whenever asked (the game's tables do not reuse).
class Rows : public eng::TableViewDataSource {
public:
    explicit Rows(long count)
        : m_count(count)
    {
    }
    long numberOfCellsInTableView(eng::TableView*) override { return m_count; }
    eng::Size cellSizeForTable(eng::TableView*) override { return kRow; }
    eng::TableViewCell* tableCellAtIndex(eng::TableView*, long idx) override
    {
        eng::TableViewCell* cell = eng::TableViewCell::create();
        eng::Label* label = eng::Label::createWithTTF("Row " + std::to_string(idx), "Evogria.ttf", kFontSize);
        label->setPosition(kRow.width / 2, kRow.height / 2);
        cell->addChild(label);
        return cell;
    }

private:
    long m_count;
};

// Scrolls a table of range(0) rows: end to end one row per step, or (fixed)
// by kFixedSteps rows from the top.
void scrollTable(benchmark::State& state, bool wholeLength)
{
    eng::Director& director = eng::Director::getInstance();
    director.reset();
    eng::Scene* scene = eng::Scene::create();
    director.runWithScene(scene);
    director.step(0);
    Rows rows(state.range(0));
    eng::TableView* table = eng::TableView::create(&rows, kView);
    scene->addChild(table);
    table->reloadData();
    const float bottom = table->getContentOffset().y;
    const int rowsInView = static_cast<int>(kView.height / kRow.height);
    const int steps = wholeLength ? static_cast<int>(state.range(0)) - rowsInView : kFixedSteps;
    for (auto _ : state) {
        table->setContentOffset({ 0, bottom });
        for (int i = 1; i <= steps; ++i)
            table->setContentOffset({ 0, bottom + kRow.height * static_cast<float>(i) });
        eng::ReleasePool::instance().drain();
    }
    state.SetItemsProcessed(state.iterations() * steps);
    director.reset();
}

void scrollTableEndToEnd(benchmark::State& state)
{
    scrollTable(state, true);
}

void scrollTableFixedDistance(benchmark::State& state)
{
    scrollTable(state, false);
}

} // namespace

BENCHMARK(layOutLabels)->Arg(100)->Arg(250)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(layOutAndDrawLabels)->Arg(100)->Arg(250)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(scrollTableEndToEnd)->Arg(100)->Arg(250)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(scrollTableFixedDistance)->Arg(100)->Arg(250)->Arg(500)->Unit(benchmark::kMillisecond);
