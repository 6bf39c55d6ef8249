// From launch to the first splash frame: the game made (engine, host, audio
// device, scenes registered), its entry script run, one tick and the frame drawn
// (headless: into the off-screen frame; in a window: drawn and presented). Each
// launch is a new game on its own folders: a first launch (no settings box yet)
// or a later one (the box of an earlier launch on disk).
#include "game/game.hpp"

#include <eng/engine.hpp>

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#ifndef BENCH_ASSET_DIR
#define BENCH_ASSET_DIR ""
#endif

namespace {

constexpr double kHeadlessGoalMs = 100;
// The window's first frame against SDL's own bare first window (bareSdlMs), the
// floor under it.
constexpr double kWindowGoalRatio = 2;

class LaunchFolders {
public:
    LaunchFolders() {
        std::string pattern = (std::filesystem::temp_directory_path() / "skallowin-launch-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        dir_ = pattern;
        std::filesystem::create_directories(dir_ / "data");
        std::filesystem::create_directories(dir_ / "documents");
    }
    ~LaunchFolders() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    eng::HostConfig host(bool headless) const {
        eng::HostConfig h;
        h.headless = headless;
        h.assetDir = BENCH_ASSET_DIR;
        h.dataDir = (dir_ / "data").string();
        h.documentsDir = (dir_ / "documents").string();
        return h;
    }
    // A launch that has run on to the title and been closed, as a player leaves it.
    void launchedBefore() const {
        game::Game game({host(true), std::nullopt});
        game.start();
        game.engine().advance(6000);
    }

private:
    std::filesystem::path dir_;
};

using Clock = std::chrono::steady_clock;

// One launch to its first frame; the game is handed back so that its teardown
// falls outside the time.
double launchMs(const LaunchFolders& folders, bool headless, std::unique_ptr<game::Game>& game) {
    if (!headless) {
        // A headless engine asks SDL for its dummy drivers; the window host takes
        // the real ones, as a player's first launch does.
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
    const auto t0 = Clock::now();
    game = std::make_unique<game::Game>(game::GameOptions{folders.host(headless), std::nullopt});
    game->start();
    game->engine().step();  // a window host draws and presents at the end of its tick
    if (headless) game->engine().render();
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

void BM_LaunchToFirstFrame(benchmark::State& state) {
    const bool later = state.range(0) == 1;
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<LaunchFolders> folders(std::in_place);
        if (later) folders->launchedBefore();
        std::unique_ptr<game::Game> game;
        state.ResumeTiming();
        launchMs(*folders, true, game);
        state.PauseTiming();
        game.reset();
        folders.reset();
        state.ResumeTiming();
    }
    state.counters["goal_ms"] = kHeadlessGoalMs;
}
BENCHMARK(BM_LaunchToFirstFrame)->ArgName("later")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(15);

// What SDL and the window system alone take for the window host's first frame,
// with no game: video start, a window of the game's size, the software renderer
// the window host picks without a graphics device, one clear presented. The
// window host's first frame cannot come in under this. False when SDL fails.
bool bareSdlWindow() {
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    const eng::HostConfig defaults;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_Window* window = SDL_CreateWindow("bench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          defaults.windowWidth, defaults.windowHeight,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (renderer) {
        SDL_SetRenderDrawColor(renderer, 20, 60, 120, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        SDL_DestroyRenderer(renderer);
    }
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    return true;
}

double bareSdlMs() {
    const auto t0 = Clock::now();
    if (!bareSdlWindow()) return -1;
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// The window host's first frame beside the headless one and beside SDL's bare
// first window, launch for launch, in the same run; it needs a display (run
// under xvfb-run without one).
void BM_WindowLaunchBesideHeadless(benchmark::State& state) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        state.SkipWithError("needs a display: run under xvfb-run");
        return;
    }
    double windowSum = 0, headlessSum = 0, bareSum = 0;
    for (auto _ : state) {
        std::unique_ptr<game::Game> game;
        LaunchFolders headlessFolders, windowFolders;
        headlessSum += launchMs(headlessFolders, true, game);
        game.reset();
        windowSum += launchMs(windowFolders, false, game);
        game.reset();
        const double bare = bareSdlMs();
        if (bare < 0) {
            state.SkipWithError(SDL_GetError());
            return;
        }
        bareSum += bare;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["headless_ms"] = headlessSum / n;
    state.counters["window_ms"] = windowSum / n;
    state.counters["bare_sdl_ms"] = bareSum / n;
    state.counters["window_per_headless"] = windowSum / headlessSum;
    state.counters["window_per_bare_sdl"] = windowSum / bareSum;
    state.counters["goal_ratio"] = kWindowGoalRatio;
}
BENCHMARK(BM_WindowLaunchBesideHeadless)->Unit(benchmark::kMillisecond)->Iterations(15)->UseRealTime();

void BM_WindowBareSDL(benchmark::State& state) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        state.SkipWithError("needs a display: run under xvfb-run");
        return;
    }
    for (auto _ : state) {
        if (!bareSdlWindow()) {
            state.SkipWithError(SDL_GetError());
            return;
        }
    }
}
BENCHMARK(BM_WindowBareSDL)->Unit(benchmark::kMillisecond)->Iterations(15)->UseRealTime();

}  // namespace
