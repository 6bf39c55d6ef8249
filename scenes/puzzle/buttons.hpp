#pragma once
// The puzzle scene's three buttons (randomize, back, phrase), pressed by the
// game's one button press, and how the scene leaves: the teardown, then
// "title" 100 ms later.
#include <eng/types.hpp>

namespace puzzle {

// The press state of the three buttons and of the leaving.
struct buttonstate {
    bool randomizeactive = false;
    bool backactive = false;
    bool skerrowactive = false;
    bool left = false;          // the teardown has run
    eng::TimerId titletimer = 0;  // asks for "title" 100 ms after the teardown
};

}  // namespace puzzle
