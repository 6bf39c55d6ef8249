#pragma once
// Scene 5: the pier by night, the hero ship with the bear aboard behind the
// flipped waves, the dock, a treasure chest and the giraffe in front.
#include "scenes/puzzle/definition.hpp"

namespace puzzles {

const puzzle::scenedefinition& puzzle5();

}  // namespace puzzles
