#pragma once
// The device back key. On the title it offers to leave the game; elsewhere it
// raises `switchscene` for 350 ms, which the scene on show watches every frame
// with its own `listenforback` to tear itself down and go back to the title.
#include "app/context.hpp"

#include <eng/input.hpp>

namespace app {

inline constexpr double switchSceneMs = 350;

// The key handler: true when it consumed the event.
bool onKeyEvent(AppContext& ctx, const eng::KeyEvent& event);
// The exit alert's answer: 2 ("YES") asks the device to exit; anything else
// leaves everything as it was.
void onExitAlert(AppContext& ctx, int button);
// Registers onKeyEvent for the whole run, on every store build but Apple's.
// Returns the listener, or 0 when none was registered.
eng::ListenerId installBackKey(AppContext& ctx);

}  // namespace app
