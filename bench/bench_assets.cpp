// Laying out and measuring label texts, as a screen full of labels does on entry.
#include "engine/assets/FontCache.h"
#include "engine/assets/TextLayout.h"
#include "engine/assets/TextRasterizer.h"
#include "engine/base/ReleasePool.h"

#include "tests/support/LabelTexts.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr float kFontSize = 30;
constexpr float kWrapWidth = 300;

// The font and texts are made before the loop, so only layout is timed. The heights are summed to
// give the compiler a result it cannot drop.
void layOutLabels(benchmark::State& state)
{
    const eng::Font& font = *eng::FontCache::getInstance().getTrueTypeFont("Evogria.ttf", kFontSize);
    const std::vector<std::string> texts = test::labelTexts(static_cast<int>(state.range(0)));
    eng::TextLayoutOptions options;
    options.maxLineWidth = kWrapWidth;
    for (auto _ : state) {
        float height = 0;
        for (const std::string& text : texts)
            height += eng::TextLayout::layout(font, text, options).contentSize.height;
        benchmark::DoNotOptimize(height);
    }
    // Counts labels rather than passes, so the rates for 100 and 500 labels can be compared.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Lays out each text again on every pass, so its time includes the work layOutLabels measures,
// plus drawing with an outline.
void rasterizeLabels(benchmark::State& state)
{
    const eng::Font& font = *eng::FontCache::getInstance().getTrueTypeFont("Evogria.ttf", kFontSize);
    const std::vector<std::string> texts = test::labelTexts(static_cast<int>(state.range(0)));
    eng::TextLayoutOptions options;
    options.maxLineWidth = kWrapWidth;
    eng::TextStyle style;
    style.outline = true;
    style.outlineWidth = 3;
    for (auto _ : state) {
        for (const std::string& text : texts)
            benchmark::DoNotOptimize(eng::TextRasterizer::rasterize(font, eng::TextLayout::layout(font, text, options), style));
        // Empties the pool on every pass, inside the timing, so that objects left in it do not
        // pile up over the run.
        eng::ReleasePool::instance().drain();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(layOutLabels)->Arg(100)->Arg(250)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(rasterizeLabels)->Arg(100)->Arg(250)->Arg(500)->Unit(benchmark::kMillisecond);
