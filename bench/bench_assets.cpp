// Laying out and measuring label texts, as a screen full of labels does on entry;
// and asking for a missing picture through the game's 38 search folders, once
// remembered and once looked up again every time (as before misses were kept).
#include "engine/assets/FileUtils.h"
#include "engine/assets/FontCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/assets/TextLayout.h"
#include "engine/assets/TextRasterizer.h"
#include "engine/base/ReleasePool.h"

#include "tests/support/AllocationCount.h"
#include "tests/support/AssetFolder.h"
#include "tests/support/LabelTexts.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr float kFontSize = 30;
constexpr float kWrapWidth = 300;

// The font and the texts are fetched before the loop, so the time covers layout alone. The
// argument is the number of labels laid out in one iteration.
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
        // The summed height is handed over so that the compiler can't drop the layouts as unused
        // work.
        benchmark::DoNotOptimize(height);
    }
    // Counts labels, not rounds: 10 iterations over 250 labels report 2500 items, which keeps the
    // rates for different label counts comparable.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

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
        // Each text is laid out again here, so the figure is layout plus outlined rasterizing, not
        // rasterizing alone.
        for (const std::string& text : texts)
            benchmark::DoNotOptimize(eng::TextRasterizer::rasterize(font, eng::TextLayout::layout(font, text, options), style));
        // Drained inside the timed loop, so what a round leaves in the pool is released in that
        // round instead of piling up over the iterations.
        eng::ReleasePool::instance().drain();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

constexpr int kSearchFolders = 38;

void missingPicture(benchmark::State& state)
{
    const bool remembered = state.range(0) != 0;
    const test::AssetFolder assets;
    std::vector<std::string> folders;
    for (int i = 0; i < kSearchFolders; ++i)
        folders.push_back("folder" + std::to_string(i));
    eng::FileUtils::getInstance().setSearchPaths(folders);
    eng::TextureCache& textures = eng::TextureCache::getInstance();
    // The first miss is taken before counting starts, so with the argument at 1 the loop sees only
    // repeated requests.
    textures.addImage("Missing_Tile.png");
    test::AllocationCount::reset();
    test::AllocationCount::start();
    for (auto _ : state) {
        // The purge runs inside the timed and counted loop, so its own cost is part of the
        // argument 0 result.
        if (!remembered)
            eng::FileUtils::getInstance().purgeCachedEntries();
        benchmark::DoNotOptimize(textures.addImage("Missing_Tile.png"));
    }
    // An average per request: 500 allocations over 100 iterations show as 5.
    state.counters["allocations/use"]
        = static_cast<double>(test::AllocationCount::stop()) / static_cast<double>(state.iterations());
}

} // namespace

BENCHMARK(layOutLabels)->Arg(100)->Arg(250)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(rasterizeLabels)->Arg(100)->Arg(250)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(missingPicture)->ArgName("remembered")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
