#pragma once
// The puzzle scene's three buttons (randomize, back, phrase), the button press
// they share, and how the scene leaves: the teardown, then "title" 100 ms later.
#include <eng/engine.hpp>
#include <eng/input.hpp>
#include <eng/types.hpp>

#include <functional>

namespace puzzle {

// The hit test of the button press: the object's unscaled size around its
// position, edges included.
bool withinbounds(const eng::Node& object, float x, float y);

// What one press does: `began` after the button is dimmed and takes the focus,
// `released` on a release inside.
struct presshandlers {
    std::function<void()> began;
    std::function<void()> released;
};

// The button press over one touch event; `active` is the button's own flag,
// true while a press that began on it is in progress. A cancelled touch ends
// the press, so a later release of another touch does not act. Consumes the event.
bool buttonpress(eng::Engine& engine, eng::Node& button, bool& active, const eng::TouchEvent& event,
                 const presshandlers& handlers);

// The press state of the three buttons and of the leaving.
struct buttonstate {
    bool randomizeactive = false;
    bool backactive = false;
    bool skerrowactive = false;
    bool left = false;          // the teardown has run
    eng::TimerId titletimer = 0;  // asks for "title" 100 ms after the teardown
};

}  // namespace puzzle
