/*
 * Turns the ask for the next scene into a chain of timers: after the delay it looks every 1000 /
 * 30, about 33.3 ms, whether a scene change still runs, and starts the crossfade once none does.
 */
#include "scenes/shared/leave.hpp"

#include <eng/scene.hpp>

namespace scenes {

namespace {

constexpr double kFrameMs = 1000.0 / 30;

void askwhenfree(eng::Engine& engine, const std::string& scene, double crossfadeMs) {
    if (engine.scenes().isChanging()) {
        engine.after(kFrameMs, [&engine, scene, crossfadeMs] { askwhenfree(engine, scene, crossfadeMs); });
        return;
    }
    engine.scenes().gotoScene(scene, "crossfade", crossfadeMs);
}

}  // namespace

void askforscene(eng::Engine& engine, const std::string& scene, double delayMs, double crossfadeMs) {
    if (delayMs <= 0) {
        askwhenfree(engine, scene, crossfadeMs);
        return;
    }
    engine.after(delayMs, [&engine, scene, crossfadeMs] { askwhenfree(engine, scene, crossfadeMs); });
}

}  // namespace scenes
