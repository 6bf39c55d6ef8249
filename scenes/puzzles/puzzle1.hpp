#pragma once
// Scene 1: the skerrowship with the bear aboard off a beach with a palm tree,
// a treasure chest, a parrot and a giraffe.
#include "scenes/puzzle/definition.hpp"

namespace puzzles {

const puzzle::scenedefinition& puzzle1();

}  // namespace puzzles
