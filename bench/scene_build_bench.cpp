// Building scene 1 up to its first frame (the moment a crossfade can show it: the
// build, then the decodes and mask bakes of what that frame shows), at "@4x" with
// 24 pieces and at "@2x" with 9, each beside one decode of its own picture in the
// same run (the engine's decoder, and SDL_image's for reference). The art shown
// only at the last snap is not decoded by then.
#include "bench_game.hpp"

#include <eng/assets.hpp>
#include <eng/engine.hpp>

#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

struct Setup {
    int width, height, pieces;
    const char* picture;
};
const Setup kSetups[] = {{1920, 1280, 24, "puzzle1@4x.jpg"}, {960, 640, 9, "puzzle1@2x.jpg"}};

void BM_SceneShown(benchmark::State& state) {
    const Setup& s = kSetups[state.range(0)];
    state.SetLabel(std::to_string(s.pieces) + " pieces at " + std::to_string(s.width) + "x" + std::to_string(s.height));
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<benchgame::BenchGame>(s.width, s.height, s.pieces);
        state.ResumeTiming();
        game->engine().scenes().gotoScene("puzzle1", "", 0);
        game->engine().render();
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SceneShown)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_ScenePictureDecode(benchmark::State& state) {
    const Setup& s = kSetups[state.range(0)];
    const std::string path = std::string(BENCH_ASSET_DIR) + "/" + s.picture;
    state.SetLabel(s.picture);
    for (auto _ : state) {
        eng::PixelBuffer p = eng::Assets::decodePicture(path);
        benchmark::DoNotOptimize(p.data());
    }
}
BENCHMARK(BM_ScenePictureDecode)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScenePictureDecodeSDLImage(benchmark::State& state) {
    const Setup& s = kSetups[state.range(0)];
    const std::string path = std::string(BENCH_ASSET_DIR) + "/" + s.picture;
    state.SetLabel(s.picture);
    for (auto _ : state) {
        SDL_Surface* surface = IMG_Load(path.c_str());
        benchmark::DoNotOptimize(surface);
        SDL_FreeSurface(surface);
    }
}
BENCHMARK(BM_ScenePictureDecodeSDLImage)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
