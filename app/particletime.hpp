#pragma once
// Two ready-made particle effects, kept as spares: nothing in the game uses them.
// A fire with smoke at the lower right of the stage, and a snowfall with haze
// from above the middle of the top edge.
#include <eng/particles.hpp>

#include <string>

namespace eng {
class Group;
}

namespace app {

// Each creates one emitter under the given name in `parent`, defines its two
// particle types (the names are fixed, so a second call redefines them),
// attaches them and starts the emitter when `start` is true.
void makefire(eng::Particles& particles, eng::Group* parent, const std::string& emitterName, bool start);
void makesnow(eng::Particles& particles, eng::Group* parent, const std::string& emitterName, bool start);

}  // namespace app
