// Painting the procedural pictures, which happens on their first draw: the screens' art (the
// start screen shows most of it in the first windowed frame; the padlock and the cross wait for
// the store) and the skins (the worn two with the first frame, the store's icons when it opens).
// Each iteration paints unpainted copies, so every one costs what the first draw does.
#include <benchmark/benchmark.h>

#include <vector>

#include "content/common/ScreenArt.h"
#include "content/common/SkinCatalogue.h"
#include "platform/core/Texture.h"

namespace {

// Paints a fresh copy of each texture per iteration (a copy of an unpainted texture carries
// its painter, not its pixels).
void PaintCopies(benchmark::State& state, const std::vector<engine::TexturePtr>& textures) {
    for (const auto& t : textures)
        if (t->IsPainted()) {
            state.SkipWithError("a texture was painted before the benchmark");
            return;
        }
    for (auto _ : state)
        for (const auto& t : textures) {
            engine::Texture copy = *t;
            benchmark::DoNotOptimize(copy.GetPixels32().data());
        }
    double pixels = 0;
    for (const auto& t : textures)
        pixels += static_cast<double>(t->Width()) * static_cast<double>(t->Height());
    state.counters["pixels"] = pixels;
    state.counters["textures"] = static_cast<double>(textures.size());
}

void BM_PaintScreenArt(benchmark::State& state) {
    namespace art = content::art;
    PaintCopies(state, {art::RoundedBox(256, 96, 40), art::Disc(), art::Coin(), art::Padlock(), art::Finger(),
                        art::Cross(), art::CubeStack(), art::Chevron()});
}
BENCHMARK(BM_PaintScreenArt)->Unit(benchmark::kMillisecond);

void BM_PaintStoreIcons(benchmark::State& state) {
    std::vector<engine::TexturePtr> icons;
    const auto settings = content::GetSkinsSettings();
    for (const auto* list : {&settings->ballSkins, &settings->holeSkins})
        for (const auto& skin : *list)
            icons.push_back(skin.storeIcon);
    PaintCopies(state, icons);
}
BENCHMARK(BM_PaintStoreIcons)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
