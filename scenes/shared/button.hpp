#pragma once
// The button press every scene uses, decided once for the whole game: began
// dims the button to alpha 0.5, arms it and takes the touch focus; moved while
// armed dims it while the finger is inside and restores alpha 1 outside; any
// other phase lets the focus go; ended while armed disarms it and, inside,
// acts; a cancelled touch disarms it and restores its alpha, so a later release
// of another touch does not act.
#include <eng/engine.hpp>
#include <eng/input.hpp>

#include <functional>

namespace scenes {

// The hit test of the button press: the object's unscaled size around its
// position, edges included.
bool withinbounds(const eng::Node& object, float x, float y);
// The hit test that always passes: a release anywhere acts.
inline bool hitanywhere(const eng::Node&, float, float) { return true; }
using hittest = bool (*)(const eng::Node&, float, float);

// What one press does besides dimming: `began` after the button is dimmed,
// armed and focused; `moved` on every move while armed; `released` on a
// release inside (after the button is disarmed); `cancelled` after a cancel
// has disarmed it. Any of them may be empty.
struct presshandlers {
    std::function<void()> began = {};
    std::function<void()> released = {};
    std::function<void()> moved = {};
    std::function<void()> cancelled = {};
};

// The press over one touch event; `active` is the button's own flag, true
// while a press that began on it is in progress. Consumes the event.
bool buttonpress(eng::Engine& engine, eng::Node& button, bool& active, const eng::TouchEvent& event,
                 const presshandlers& handlers, hittest inside = withinbounds);

// Lets go of the touch focus when it rests on an object inside `group`, so a
// touch still held on a scene that is leaving reaches nothing of it.
void releasefocusin(eng::Engine& engine, const eng::Group* group);

}  // namespace scenes
