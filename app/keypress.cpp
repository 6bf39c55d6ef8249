/*
 * Answers the device keys. Releasing the back key tears down the scene named by "lastscene" in the
 * settings box and returns to the title; pressing a volume key steps the master volume. The
 * teardown itself comes from the caller through KeypressGlobals, and any step or remover left out
 * is skipped.
 */
#include "app/keypress.hpp"

#include <eng/audio.hpp>
#include <eng/device.hpp>
#include <eng/particles.hpp>

#include <algorithm>

namespace app {
namespace {

// Looks the step up with find because the map is const, and tests the function too, since calling
// an empty std::function throws.
void runStep(const KeypressGlobals& g, const std::string& name) {
    auto it = g.steps.find(name);
    if (it != g.steps.end() && it->second) it->second();
}

void removeTouch(const KeypressGlobals& g, const std::string& object, const std::string& handler) {
    if (g.removeTouch) g.removeTouch(object, handler);
}

// The parents' section's listeners and handlers, by the store of the build.
void removeCreditsHandlers(const AppContext& ctx, const KeypressGlobals& g) {
    if (g.removeFrameListener) g.removeFrameListener("moveeverything");
    removeTouch(g, "back", "backtomain");
    removeTouch(g, "webbutton", "weblink");
    if (!ctx.store.otherapp) removeTouch(g, "ratebutton", "ratelink");
    // The same two link objects have different handler names by store. Nook builds also have six
    // numbered objects, each paired with a handler of its own name plus "touched".
    if (ctx.store.nookapp) {
        for (int i = 1; i <= 6; ++i)
            removeTouch(g, "tamsel" + std::to_string(i), "tamsel" + std::to_string(i) + "touched");
        removeTouch(g, "moretamsel", "appslinknook");
        removeTouch(g, "textObject3", "appslinknook2");
    } else if (ctx.store.otherapp) {
        removeTouch(g, "moretamsel", "appslinknook");
        removeTouch(g, "textObject3", "appslinknook2");
    } else {
        removeTouch(g, "moretamsel", "appslink");
        removeTouch(g, "textObject3", "appslink2");
    }
}

void backToMenu(AppContext& ctx) {
    eng::Box& box = ctx.settings();
    // Written before the scene change, so that another back release finds "menu" and does not run
    // the teardown twice.
    box.set("lastscene", std::string("menu"));
    box.save();
    ctx.engine.scenes().gotoScene("title", "crossfade");
}

}  // namespace

bool keypress(AppContext& ctx, const KeypressGlobals& globals, const eng::KeyEvent& event) {
    // With no stored value this is "", which matches neither scene below, so the back key changes
    // nothing.
    const std::string lastscene = ctx.settings().getText("lastscene").value_or("");
    ctx.engine.alerts().show(lastscene, "this is where I am", {"OK"}, [](int) {});

    if (event.keyName == "back" && event.phase == eng::KeyPhase::Up && lastscene != "menu") {
        if (lastscene == "puzzle") {
            runStep(globals, "removeallsprites");
            runStep(globals, "cleanupthesounds");
            runStep(globals, "removeallthelisteners");
            backToMenu(ctx);
        } else if (lastscene == "credits") {
            removeCreditsHandlers(ctx, globals);
            ctx.engine.particles().cleanUp();
            runStep(globals, "cleanSounds");
            backToMenu(ctx);
        }
    }

    if (event.phase == eng::KeyPhase::Down) {
        eng::Audio& audio = ctx.engine.audio();
        // From 0.95 one step up would give 1.05 and is cut to 1; at exactly 1 the volume is not
        // set again.
        const float volume = audio.masterVolume();
        // Kept within 0 and 1 whatever the steps add up to.
        if (event.keyName == "volumeUp" && volume < 1)
            audio.setMasterVolume(std::min(1.0f, volume + volumeStep));
        else if (event.keyName == "volumeDown" && volume > 0)
            audio.setMasterVolume(std::max(0.0f, volume - volumeStep));
    }
    return true;
}

// The listener owns the moved globals but holds ctx by reference, so ctx must outlive it.
eng::ListenerId installKeypress(AppContext& ctx, KeypressGlobals globals) {
    return ctx.engine.addKeyListener(
        [&ctx, g = std::move(globals)](const eng::KeyEvent& event) { return keypress(ctx, g, event); });
}

}  // namespace app
