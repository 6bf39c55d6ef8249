// A frame of each screen as it plays on its own, at 1920 x 1280 ("@4x") and at
// 960 x 640 ("@2x"), beside a memcpy of one frame of the same size in the same
// run: the title once it has settled (the ship drifting and bobbing on its
// waves, the flags), the title with its settings panel open, every live scene
// with its stars, drift and idle animations, and the parents' section. Each
// iteration is one tick of the game and its frame painted, as the window host
// does 30 times a second.
#include "bench_game.hpp"

#include "scenes/puzzle/puzzlescene.hpp"
#include "scenes/puzzles/definitions.hpp"
#include "tests/support/puzzle_access.hpp"

#include <eng/engine.hpp>
#include <eng/input.hpp>
#include <eng/render.hpp>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Size {
    int width, height;
};

// Every screen is timed over the same frames, 50 seconds of play: what a screen
// paints changes as it plays (a live scene paints about twice as much in its
// first minute as over the next twenty), so a count the library chose by the
// speed of the code would time other frames for faster code.
constexpr benchmark::IterationCount kFrames = 1500;
constexpr Size kSizes[] = {{1920, 1280}, {960, 640}};

// The title after the splash, its crossfade and the music's fade in.
void toTitle(eng::Engine& e) {
    e.advance(7000);
}

// The CPU time of the whole process (every thread) so far, in ms.
double processCpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
    return ms(u.ru_utime) + ms(u.ru_stime);
}

// Ticks and paints frames of whatever the game shows, counting the pixels painted
// and the CPU time of all the threads (which a loaded machine does not stretch as
// it stretches the real time, the painting threads waiting for a core).
void frames(benchmark::State& state, eng::Engine& e) {
    for (int i = 0; i < 30; ++i) {  // past the frames that first compose the kept layers
        e.step();
        e.render();
    }
    long long painted = 0;
    const double cpu0 = processCpuMs();
    for (auto _ : state) {
        e.step();
        e.render();
        painted += e.renderer().lastPaintedPixels();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["painted_Mpx"] = static_cast<double>(painted) / 1e6 / n;
    state.counters["all_threads_cpu_ms"] = (processCpuMs() - cpu0) / n;
}

void label(benchmark::State& state, const Size& s, const std::string& what) {
    state.SetLabel(what + " at " + std::to_string(s.width) + "x" + std::to_string(s.height));
}

// A game of the benchmark's size, launched and left on the title once it has settled.
std::unique_ptr<benchgame::BenchGame> onTheTitle(benchmark::State& state, const std::string& what) {
    const Size& s = kSizes[state.range(0)];
    label(state, s, what);
    auto game = std::make_unique<benchgame::BenchGame>(s.width, s.height, 9);
    game->game().start();
    toTitle(game->engine());
    return game;
}

void BM_TitleAtRest(benchmark::State& state) {
    auto game = onTheTitle(state, "title");
    frames(state, game->engine());
}
BENCHMARK(BM_TitleAtRest)->DenseRange(0, 1)->Iterations(kFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

// The settings button (its hit test takes a release anywhere), then the panel left open.
void BM_TitlePanelOpen(benchmark::State& state) {
    auto game = onTheTitle(state, "settings panel");
    eng::Engine& e = game->engine();
    eng::Node* button = benchgame::findNode(e.stage(), "settingsbutton");
    if (!button) {
        state.SkipWithError("no settings button");
        return;
    }
    const eng::Point at = button->worldTransform().apply({button->contentWidth() / 2, button->contentHeight() / 2});
    e.touch(eng::TouchPhase::Began, at.x, at.y);
    e.step();
    e.touch(eng::TouchPhase::Ended, at.x, at.y);
    e.advance(2000);
    frames(state, e);
}
BENCHMARK(BM_TitlePanelOpen)->DenseRange(0, 1)->Iterations(kFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ParentsSection(benchmark::State& state) {
    auto game = onTheTitle(state, "parents' section");
    eng::Engine& e = game->engine();
    e.scenes().gotoScene("credits2", "crossfade");
    e.advance(3000);
    frames(state, e);
}
BENCHMARK(BM_ParentsSection)->DenseRange(0, 1)->Iterations(kFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

// Live scene N (its 9 pieces carried onto their places) some seconds after
// the last snap, its stars falling and its animals rolling their idles.
void BM_LiveScene(benchmark::State& state) {
    const Size& s = kSizes[state.range(1)];
    const std::string name = "puzzle" + std::to_string(state.range(0));
    label(state, s, name);
    benchgame::BenchGame game(s.width, s.height, 9);
    eng::Engine& e = game.engine();
    const puzzle::scenedefinition* def = puzzles::finddefinition(name);
    if (!def) {
        state.SkipWithError("no such scene");
        return;
    }
    puzzle::PuzzleScene* scene = nullptr;
    app::AppContext& ctx = game.game().context();
    e.scenes().registerScene("benchlive", [&] {
        auto made = std::make_unique<puzzle::PuzzleScene>(ctx, *def);
        scene = made.get();
        return made;
    });
    e.scenes().gotoScene("benchlive", "crossfade");
    e.advance(1100);
    if (!scene) {
        state.SkipWithError("the scene was not built");
        return;
    }
    puzzle::testaccess in(*scene);
    for (int k = 1; k <= in.numberofpieces; ++k) {
        eng::Node* p = in.pieces[k];
        e.touch(eng::TouchPhase::Began, p->x, p->y);
        e.step();
        e.touch(eng::TouchPhase::Moved, in.targetx[k], in.targety[k]);
        e.step();
        e.touch(eng::TouchPhase::Ended, in.targetx[k], in.targety[k]);
        e.step();
        e.step();
    }
    if (!in.celebrating) {
        state.SkipWithError("the puzzle did not complete");
        return;
    }
    e.advance(6000);
    frames(state, e);
}
BENCHMARK(BM_LiveScene)
    ->ArgsProduct({benchmark::CreateDenseRange(1, 12, 1), {0, 1}})
    ->Iterations(kFrames)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_MemcpyFrame(benchmark::State& state) {
    const Size& s = kSizes[state.range(0)];
    label(state, s, "memcpy");
    const size_t bytes = static_cast<size_t>(s.width) * s.height * 4u;
    std::vector<unsigned char> from(bytes, 7), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpyFrame)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
