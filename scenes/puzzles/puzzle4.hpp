#pragma once
// Scene 4: the hero ship with the bear aboard on a moonlit sea, and a shark
// in the waves at its lower left.
#include "scenes/puzzle/definition.hpp"

namespace puzzles {

const puzzle::scenedefinition& puzzle4();

}  // namespace puzzles
