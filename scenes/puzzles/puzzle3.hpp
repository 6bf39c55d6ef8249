#pragma once
// Scene 3: the skerrowship with the bear aboard off a harbour town by day, on
// the third wave set, and in front of it the dock with the lion and the parrot.
#include "scenes/puzzle/definition.hpp"

namespace puzzles {

const puzzle::scenedefinition& puzzle3();

}  // namespace puzzles
