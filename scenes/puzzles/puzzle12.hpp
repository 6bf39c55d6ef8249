#pragma once
// Scene 12: the whole cast on the beach: the skerrowship with the bear aboard
// and the shark among the waves of the first set, the tiger, the lion, the
// parrot and the giraffe ashore with the beach, the palm tree and the treasure.
#include "scenes/puzzle/definition.hpp"

namespace puzzles {

const puzzle::scenedefinition& puzzle12();

}  // namespace puzzles
