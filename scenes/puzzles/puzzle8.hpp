#pragma once
// Scene 8: the hero ship with the bear aboard at the pier by night, on the
// flipped third wave set, and the tiger on the flipped beach in front.
#include "scenes/puzzle/definition.hpp"

namespace puzzles {

const puzzle::scenedefinition& puzzle8();

}  // namespace puzzles
