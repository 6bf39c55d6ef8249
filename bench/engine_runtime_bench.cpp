// The runtime's share of a frame: a tick of a busy scene (animations, frame
// listeners, timers), and touch dispatch over a scene-sized tree.
#include <eng/engine.hpp>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace {

eng::HostConfig benchHost() {
    eng::HostConfig c;
    c.headless = true;
    return c;
}

// About what a celebrating puzzle scene runs: 200 objects bobbing in endless
// chained halves, 20 frame listeners, a timer started and fired every frame.
void BM_TickOfABusyScene(benchmark::State& state) {
    eng::Engine engine(benchHost());
    std::function<void(eng::Node*, float)> bob = [&](eng::Node* n, float dy) {
        eng::Tween t;
        t.y = dy;
        t.delta = true;
        t.time = 2200;
        t.easing = eng::Ease::InOutSine;
        t.onComplete = [&bob, n, dy] { bob(n, -dy); };
        engine.animate(n, t);
    };
    for (int i = 0; i < 200; ++i) {
        eng::Rect* r = engine.newRect(nullptr, 10, 10, eng::Color{});
        r->x = static_cast<float>(i % 20) * 24;
        bob(r, 5);
    }
    float drift = 0;
    for (int i = 0; i < 20; ++i) engine.addFrameListener([&] { drift += 0.05f; });
    std::function<void()> again = [&] { engine.after(0, again); };
    engine.after(0, again);
    for (auto _ : state) engine.step();
    benchmark::DoNotOptimize(drift);
}
BENCHMARK(BM_TickOfABusyScene);

// A touch going down and up over 12 groups of 12 objects, all with handlers,
// the hit one near the back.
void BM_TouchDispatch(benchmark::State& state) {
    eng::Engine engine(benchHost());
    int hits = 0;
    for (int g = 0; g < 12; ++g) {
        eng::Group* group = engine.newGroup();
        for (int i = 0; i < 12; ++i) {
            eng::Rect* r = engine.newRect(group, 30, 30, eng::Color{});
            r->x = 40.0f * i + 20 + (g == 0 ? 0 : 1000);  // only the back group under the finger
            r->y = 40.0f * g + 20;
            r->addTouch([&](eng::TouchEvent&) {
                ++hits;
                return true;
            });
        }
    }
    for (auto _ : state) {
        engine.touch(eng::TouchPhase::Began, 20, 20);
        engine.touch(eng::TouchPhase::Ended, 20, 20);
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_TouchDispatch);

}  // namespace
