#pragma once
// The entry script: from launch to the hand-over to the title.
#include "app/context.hpp"

namespace app {

// Splash timeline, ms from the start of `main`.
inline constexpr double splashFadeInAt = 500;
inline constexpr double splashFadeInMs = 1500;
inline constexpr double splashBlinkAt[] = {2700, 2800, 3100, 3250};  // close, open, close, open
inline constexpr double finishSplashAt = 4500;

// Runs once at launch, after the engine has been configured, with the store
// selector already filled in `ctx`. Hides the status bar, silences diagnostic
// printing, chooses the language, shows the blinking splash, starts the
// background music silently on its channel, seeds the random generator, writes
// the settings box's start-up values (saved right after the first frame),
// installs the back key (every store build but Apple's) and at 4500 ms hands
// over to the scene "title".
void main(AppContext& ctx);

}  // namespace app
