/*
 * Describes the palm tree as scenery: one still image, with no sheet, sequences or idle rule set.
 */
#include "scenes/cast/rigs/rigs.hpp"

namespace cast::rigs {

rig palmtree() {
    rig t;
    t.kind = kinds::palmtree;
    t.parts = {stillpart("palmtree", "skerrowsprites/palmtree.png", 385, 320, 288, 160)};
    t.startorder = t.raiseorder = {"palmtree"};
    t.stillscenery = true;
    t.buildplace = 120;
    return t;
}

}  // namespace cast::rigs
