#pragma once
// Scene 11: the night pier: the heroship with the bear aboard, left of the
// picture, drifts in on the third wave set, drawn mirrored, behind the dock,
// while a large parrot in front walks off to the left.
#include "scenes/puzzle/definition.hpp"

namespace puzzles {

const puzzle::scenedefinition& puzzle11();

}  // namespace puzzles
