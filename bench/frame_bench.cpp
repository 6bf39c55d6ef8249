// The software-drawn frame of the busiest puzzle scene at 1920 x 1280 ("@4x"),
// beside a memcpy of one such frame (1920 x 1280 x 4 bytes) in the same run:
// scene 1 with 24 pieces and both aids, every piece shown, carried to the front
// and moving and scaling every frame, as when all of them glide back to the tray.
// "Whole" paints every frame in full, as a frame where everything changed (the
// crossfade) does.
#include "bench_game.hpp"

#include "../engine/src/display/raster.hpp"

#include <eng/engine.hpp>
#include <eng/render.hpp>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

class BusyScene {
public:
    BusyScene() : game_(1920, 1280, 24) {
        eng::Engine& e = game_.engine();
        e.scenes().gotoScene("puzzle1", "", 0);
        e.step();
        for (int k = 1; k <= 24; ++k) {
            eng::Node* p = benchgame::findNode(e.stage(), "piece" + std::to_string(k));
            if (!p) std::abort();
            pieces_.push_back(p);
        }
        e.render();
    }
    eng::Engine& engine() { return game_.engine(); }
    // Frame `n` of the glide: every piece somewhere new, at a new size, in front.
    void move(int n) {
        const float t = static_cast<float>(n % 16) / 16.0f;
        for (size_t k = 0; k < pieces_.size(); ++k) {
            eng::Node* p = pieces_[k];
            p->isVisible = true;
            const float col = static_cast<float>(k % 6), row = static_cast<float>(k / 6);
            p->x = 120 + col * 60 - t * (80 + col * 10);
            p->y = 40 + row * 75 + t * 20;
            p->xScale = p->yScale = 0.25f * (1.0f - 0.7f * t);
            p->parent()->insert(p);
        }
    }

private:
    benchgame::BenchGame game_;
    std::vector<eng::Node*> pieces_;
};

// Paints with the wider (AVX2) paths, or with the SSE2 ones they stand in for.
void frames(benchmark::State& state, bool whole, bool wide = true) {
    if (wide && !eng::raster::hasWidePaths()) {
        state.SkipWithError("the processor has no AVX2");
        return;
    }
    eng::raster::useWidePaths(wide);
    BusyScene scene;
    int n = 0;
    scene.move(n++);
    scene.engine().render();
    long long painted = 0;
    for (auto _ : state) {
        scene.move(n++);
        if (whole) scene.engine().renderer().repaintWhole();
        scene.engine().render();
        painted += scene.engine().renderer().lastPaintedPixels();
    }
    state.counters["painted_Mpx"] = static_cast<double>(painted) / 1e6 / static_cast<double>(state.iterations());
    eng::raster::useWidePaths(true);
}
void BM_BusyPuzzleFrame1920(benchmark::State& state) { frames(state, false); }
void BM_BusyPuzzleFrame1920Whole(benchmark::State& state) { frames(state, true); }
void BM_BusyPuzzleFrame1920SSE2(benchmark::State& state) { frames(state, false, false); }
void BM_BusyPuzzleFrame1920WholeSSE2(benchmark::State& state) { frames(state, true, false); }
BENCHMARK(BM_BusyPuzzleFrame1920)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BusyPuzzleFrame1920SSE2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BusyPuzzleFrame1920Whole)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BusyPuzzleFrame1920WholeSSE2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MemcpyFrame1920(benchmark::State& state) {
    const size_t bytes = 1920u * 1280u * 4u;
    std::vector<unsigned char> from(bytes, 7), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpyFrame1920)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
