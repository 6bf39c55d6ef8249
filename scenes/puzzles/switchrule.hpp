#pragma once
// The switch rule of scenes 4 and 5: their live scene's lists follow from their
// decoration switches alone. The hero ship carries the bear between its sails
// and its hull, the skerrowship the tiger the same way, and a shark swims
// between the two images of wave set 2. Those two scenes still carry their own
// lists, which must equal what the rule gives; later scenes order theirs
// otherwise and do not follow it.
#include "scenes/cast/definition.hpp"

#include <string>
#include <vector>

namespace puzzles {

struct switchlists {
    std::vector<cast::layerentry> layerorder;  // back to front
    std::vector<cast::kindname> bobset;        // in the order a bob half starts them
    std::vector<cast::kindname> driftset;      // in the order a celebration frame moves them
    std::vector<cast::kindname> riders;
    double swayrange = 0, swaystep = 0;  // the lion's head, when the lion is shown
    // What the rule cannot build: a shown decoration it gives no layer place (it
    // would stay behind the backdrop), a wave set that does not exist. A
    // definition with any problem is invalid.
    std::vector<std::string> problems;
};

// Reads only the decoration switches and `waveset` of `scene`.
switchlists switchrule(const cast::livescene& scene);

}  // namespace puzzles
