#pragma once
// Scene 7: no ship; the tiger and the giraffe on the island, and the shark
// turned by 40 degrees between the two images of the second wave set.
#include "scenes/puzzle/definition.hpp"

namespace puzzles {

const puzzle::scenedefinition& puzzle7();

}  // namespace puzzles
