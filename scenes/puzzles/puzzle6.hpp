#pragma once
// Scene 6: a beach without a ship: the lion in front of the palm tree, the
// treasure chest in front of it, the first wave set behind the beach.
#include "scenes/puzzle/definition.hpp"

namespace puzzles {

const puzzle::scenedefinition& puzzle6();

}  // namespace puzzles
