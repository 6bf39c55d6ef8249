// The puzzle scene at "@4x" with 24 pieces: building it (decode, cut, mask,
// upload, first draw), one frame with every piece settling, and one decode of
// the picture alone, each beside the 33.3 ms frame budget of 30 frames a second.
#include "game/game.hpp"
#include "scenes/puzzle/puzzlescene.hpp"
#include "scenes/puzzles/definitions.hpp"
#include "tests/support/puzzle_access.hpp"

#include <eng/engine.hpp>
#include <eng/storage.hpp>

#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#ifndef BENCH_ASSET_DIR
#define BENCH_ASSET_DIR ""
#endif

namespace {

constexpr double kFrameBudgetMs = 1000.0 / 30;

// A headless game on a 1920 x 1280 window (content scale 0.25: the quadruple
// art) with 24 pieces chosen, in its own temporary folders.
class BenchGame {
public:
    BenchGame() {
        std::string pattern = (std::filesystem::temp_directory_path() / "skallowin-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        dir_ = pattern;
        eng::HostConfig host;
        host.headless = true;
        host.windowWidth = 1920;
        host.windowHeight = 1280;
        host.assetDir = BENCH_ASSET_DIR;
        host.dataDir = (dir_ / "data").string();
        host.documentsDir = (dir_ / "documents").string();
        std::filesystem::create_directories(host.dataDir);
        std::filesystem::create_directories(host.documentsDir);
        game_ = std::make_unique<game::Game>(game::GameOptions{host, std::nullopt});
        eng::Box& box = game_->context().settings();
        box.set("numberofpieces", 24.0);
        box.set("backhelp", true);
        box.set("outline", true);
        box.set("margin", 40.0);
    }
    ~BenchGame() {
        game_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    eng::Engine& engine() { return game_->engine(); }
    // Builds a scene outside the scene manager, as its constructor would.
    std::unique_ptr<puzzle::PuzzleScene> build() {
        auto scene = std::make_unique<puzzle::PuzzleScene>(game_->context(), *puzzles::finddefinition("puzzle1"));
        scene->create();
        return scene;
    }

private:
    std::filesystem::path dir_;
    std::unique_ptr<game::Game> game_;
};

void reportBudget(benchmark::State& state) {
    state.counters["budget_ms"] = kFrameBudgetMs;
}

// Building the scene (decoding the picture, the masks and the art, cutting the
// pieces); with `draw`, also its first drawing, which applies the 24 masks.
void buildScene(benchmark::State& state, bool draw) {
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<BenchGame>();
        state.ResumeTiming();
        auto scene = game->build();
        if (draw) game->engine().render();
        state.PauseTiming();
        scene.reset();
        game.reset();
        state.ResumeTiming();
    }
    reportBudget(state);
}
void BM_PuzzleBuild4x24(benchmark::State& state) { buildScene(state, false); }
void BM_PuzzleBuildAndFirstDraw4x24(benchmark::State& state) { buildScene(state, true); }
BENCHMARK(BM_PuzzleBuild4x24)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_PuzzleBuildAndFirstDraw4x24)->Unit(benchmark::kMillisecond)->Iterations(10);

// One frame with all 24 pieces shown, let go far from their slots at full
// size, so each one shrinks and glides: the scene's frame work, and with `draw`
// also the headless software drawing of the 1920 x 1280 window.
void settlingFrame(benchmark::State& state, bool draw) {
    BenchGame game;
    auto scene = game.build();
    puzzle::testaccess s(*scene);
    game.engine().render();
    for (auto _ : state) {
        state.PauseTiming();
        for (int k = 1; k <= 24; ++k) {
            s.pieces[k]->isVisible = true;
            s.pieces[k]->x = 300;
            s.pieces[k]->y = 200;
            s.pieces[k]->xScale = s.pieces[k]->yScale = s.imagescale;
            s.pieceheld[k] = false;
        }
        state.ResumeTiming();
        scene->puzzleloop();
        if (draw) game.engine().render();
    }
    reportBudget(state);
}
void BM_PuzzleFrameAllSettling(benchmark::State& state) { settlingFrame(state, false); }
void BM_PuzzleFrameAllSettlingDrawn(benchmark::State& state) { settlingFrame(state, true); }
BENCHMARK(BM_PuzzleFrameAllSettling)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PuzzleFrameAllSettlingDrawn)->Unit(benchmark::kMillisecond);

// One decode of the quadruple-density picture, nothing else.
void BM_DecodePicture4x(benchmark::State& state) {
    const std::string path = std::string(BENCH_ASSET_DIR) + "/puzzle1@4x.jpg";
    for (auto _ : state) {
        SDL_Surface* surface = IMG_Load(path.c_str());
        if (!surface) {
            state.SkipWithError("puzzle1@4x.jpg could not be decoded");
            break;
        }
        benchmark::DoNotOptimize(surface->pixels);
        SDL_FreeSurface(surface);
    }
    reportBudget(state);
}
BENCHMARK(BM_DecodePicture4x)->Unit(benchmark::kMillisecond);

}  // namespace
