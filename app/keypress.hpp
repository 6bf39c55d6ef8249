#pragma once
// An earlier device-key handler, kept as a spare: nothing installs it. It leads
// back to the title by the settings key "lastscene" instead of `switchscene`,
// and steps the master volume with the volume keys. It expects the scenes'
// teardown steps and handlers under names, which the caller supplies in
// KeypressGlobals (the game's scenes keep these inside themselves).
#include "app/context.hpp"

#include <eng/input.hpp>

#include <functional>
#include <map>
#include <string>

namespace app {

struct KeypressGlobals {
    // Named steps: "removeallsprites", "cleanupthesounds", "removeallthelisteners",
    // "cleanSounds". A name with no step is skipped.
    std::map<std::string, std::function<void()>> steps;
    // Removes the named frame listener ("moveeverything").
    std::function<void(const std::string& listener)> removeFrameListener;
    // Removes the named touch handler from the named object.
    std::function<void(const std::string& object, const std::string& handler)> removeTouch;
};

inline constexpr float volumeStep = 0.1f;

// The handler: consumes every key event.
bool keypress(AppContext& ctx, const KeypressGlobals& globals, const eng::KeyEvent& event);
// Registers the handler for the device's key events, as loading the module did.
eng::ListenerId installKeypress(AppContext& ctx, KeypressGlobals globals);

}  // namespace app
