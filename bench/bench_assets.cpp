// Laying out and measuring label texts, as a screen full of labels does on entry.
#include "engine/assets/FontCache.h"
#include "engine/assets/TextLayout.h"
#include "engine/assets/TextRasterizer.h"
#include "engine/base/ReleasePool.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr float kFontSize = 30;
constexpr float kWrapWidth = 300;

std::vector<std::string> labelTexts(int count)
{
    static const char* const words[] = { "Gold", "silver", "coal", "ladder", "lantern", "dynamite", "miner\u2019s",
        "pick", "water", "bread", "\u2013", "streak", "caravan", "shop", "Glinter", "42", "tiles", "map" };
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) {
        std::string text;
        const int length = 2 + i % 14;
        for (int w = 0; w < length; ++w) {
            text += words[(i * 7 + w * 3) % std::size(words)];
            text += (w % 6 == 5) ? "\n" : " ";
        }
        texts.push_back(std::move(text));
    }
    return texts;
}

void layOutLabels(benchmark::State& state)
{
    const eng::Font& font = *eng::FontCache::getInstance().getTrueTypeFont("Evogria.ttf", kFontSize);
    const std::vector<std::string> texts = labelTexts(static_cast<int>(state.range(0)));
    eng::TextLayoutOptions options;
    options.maxLineWidth = kWrapWidth;
    for (auto _ : state) {
        float height = 0;
        for (const std::string& text : texts)
            height += eng::TextLayout::layout(font, text, options).contentSize.height;
        benchmark::DoNotOptimize(height);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void rasterizeLabels(benchmark::State& state)
{
    const eng::Font& font = *eng::FontCache::getInstance().getTrueTypeFont("Evogria.ttf", kFontSize);
    const std::vector<std::string> texts = labelTexts(static_cast<int>(state.range(0)));
    eng::TextLayoutOptions options;
    options.maxLineWidth = kWrapWidth;
    eng::TextStyle style;
    style.outline = true;
    style.outlineWidth = 3;
    for (auto _ : state) {
        for (const std::string& text : texts)
            benchmark::DoNotOptimize(eng::TextRasterizer::rasterize(font, eng::TextLayout::layout(font, text, options), style));
        eng::ReleasePool::instance().drain();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(layOutLabels)->Arg(100)->Arg(250)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(rasterizeLabels)->Arg(100)->Arg(250)->Arg(500)->Unit(benchmark::kMillisecond);
