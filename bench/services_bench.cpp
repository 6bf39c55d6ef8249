// The services: a frame (tick and render on the headless renderer, at "@2x") with
// two emitters running at full rate, beside the 33.3 ms budget of a frame; and one
// save of the settings box (one transaction).
#include "app/particletime.hpp"
#include "app/particlepresets.hpp"

#include <eng/engine.hpp>
#include <eng/particles.hpp>
#include <eng/storage.hpp>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

// A headless engine over the generated assets, with data folders of its own.
class Host {
public:
    Host() {
        std::string pattern = (fs::temp_directory_path() / "services-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        dir_ = pattern;
        eng::HostConfig c;
        c.headless = true;
        c.windowWidth = 960;
        c.windowHeight = 640;
        c.assetDir = BENCH_ASSET_DIR;
        c.dataDir = (dir_ / "data").string();
        c.documentsDir = (dir_ / "documents").string();
        engine_ = std::make_unique<eng::Engine>(c);
        engine_->setPrintEnabled(false);
    }
    ~Host() {
        engine_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    eng::Engine& engine() { return *engine_; }

private:
    fs::path dir_;
    std::unique_ptr<eng::Engine> engine_;
};

// Argument 1: tick and render; 0: the tick alone (the particles' own update).
void frames(benchmark::State& state, eng::Engine& engine) {
    const bool render = state.range(0) != 0;
    for (auto _ : state) {
        engine.step();
        if (render) engine.render();
    }
    state.counters["particles"] = engine.particles().liveParticles();
}

// The game's two continuous effects, the fire with its smoke and the snowfall
// with its haze, once their particles have built up (8 s).
void BM_TwoEmittersFrame(benchmark::State& state) {
    Host host;
    eng::Engine& e = host.engine();
    eng::Group* scene = e.newGroup();
    app::makefire(e.particles(), scene, "fire", true);
    app::makesnow(e.particles(), scene, "snow", true);
    e.advance(8000);
    frames(state, e);
}
BENCHMARK(BM_TwoEmittersFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The worst case: two emitters of the puzzle's sparkles (128 x 128 units,
// additive), emitting fast enough to keep the whole pool alive.
void BM_TwoEmittersPoolFullFrame(benchmark::State& state) {
    Host host;
    eng::Engine& e = host.engine();
    eng::Particles& fx = e.particles();
    fx.defineType("FairyDust", app::particles::presetnamed("FairyDust"));
    for (const char* name : {"E1", "E2"}) {
        fx.createEmitter(name, 240, 160, 0, false, true, e.newGroup());
        fx.attach(name, "FairyDust", 1000, 1000, 0);
        fx.start(name);
    }
    e.advance(3000);
    frames(state, e);
}
BENCHMARK(BM_TwoEmittersPoolFullFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// One save of the settings box with the game's nine keys, after one change.
void BM_SettingsSave(benchmark::State& state) {
    Host host;
    eng::Box& box = host.engine().storage().open("settings");
    box.set("numberofpieces", 9.0);
    box.set("backhelp", true);
    box.set("outline", true);
    box.set("margin", 40.0);
    box.set("puzzleplace", 100.0);
    box.set("started", true);
    box.set("adsactive3", true);
    box.set("pickedad", 1.0);
    box.set("starcount", 0.0);
    double x = 0;
    for (auto _ : state) {
        box.set("puzzleplace", x += 0.5);
        if (!box.save()) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SettingsSave)->Unit(benchmark::kMicrosecond);

}  // namespace
