#include "app/backkey.hpp"

#include <eng/device.hpp>

namespace app {

bool onKeyEvent(AppContext& ctx, const eng::KeyEvent& event) {
    if (event.keyName != "back" || event.phase != eng::KeyPhase::Down) return false;
    eng::Engine& engine = ctx.engine;
    // An alert on show (the exit alert, or the rating prompt) is closed by the
    // key rather than covered by a second one.
    if (engine.alerts().isShowing()) {
        engine.alerts().closeFront();
        return true;
    }
    if (engine.scenes().isLoaded("title")) {
        engine.alerts().show("Exit App", "Would you like to leave the app?", {"NO", "YES"},
                             [&ctx](int button) { onExitAlert(ctx, button); });
        return true;
    }
    ctx.switchscene = true;
    // The reset belongs to the whole run, not to the scene on show, so leaving
    // that scene cannot keep the flag raised.
    engine.inScope(eng::kAppScope, [&] {
        engine.after(switchSceneMs, [&ctx] { ctx.switchscene = false; });
    });
    return true;
}

void onExitAlert(AppContext& ctx, int button) {
    if (button == 2) ctx.engine.device().requestExit();
}

eng::ListenerId installBackKey(AppContext& ctx) {
    if (!ctx.store.handlesBackKey()) return 0;
    return ctx.engine.addKeyListener(
        [&ctx](const eng::KeyEvent& event) { return onKeyEvent(ctx, event); });
}

}  // namespace app
