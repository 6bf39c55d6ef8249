#pragma once
// Scene 9: the skerrowship with the bear aboard sailing in from the left of the
// pier by day, the shark swimming to its mark between the flipped waves, the
// flipped dock with the treasure, the parrot and the giraffe.
#include "scenes/puzzle/definition.hpp"

namespace puzzles {

const puzzle::scenedefinition& puzzle9();

}  // namespace puzzles
