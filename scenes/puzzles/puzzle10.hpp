#pragma once
// Scene 10: the skerrowship at full size by night with the bear, the tiger and
// the lion aboard, on the second wave set, and a shark that rises out of the
// water between the two waves when the picture comes alive.
#include "scenes/puzzle/definition.hpp"

namespace puzzles {

const puzzle::scenedefinition& puzzle10();

}  // namespace puzzles
