#pragma once
// Scene 2: the skerrowship at full size off a volcano island, with the bear,
// the tiger and the lion aboard, on the second wave set.
#include "scenes/puzzle/definition.hpp"

namespace puzzles {

const puzzle::scenedefinition& puzzle2();

}  // namespace puzzles
