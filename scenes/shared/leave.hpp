#pragma once
// How a scene that has torn itself down asks for the next one.
#include <eng/engine.hpp>

#include <string>

namespace scenes {

// Asks the scene manager for `scene` with a crossfade of `crossfadeMs` once
// `delayMs` has passed (at once for 0). Should a change still be running then
// (a scene left during the crossfade that brought it in), the ask waits for the
// frame after that change ends instead of being dropped: a scene that has torn
// itself down never leaves the player on it. The wait is a timer of the scope
// the call is made in.
void askforscene(eng::Engine& engine, const std::string& scene, double delayMs, double crossfadeMs = 1000);

}  // namespace scenes
