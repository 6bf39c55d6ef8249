/*
 * Describes the treasure as a single image part with no sheet or sequences, marked both placed and
 * still scenery.
 */
#include "scenes/cast/rigs/rigs.hpp"

namespace cast::rigs {

rig treasure() {
    rig t;
    t.kind = kinds::treasure;
    t.parts = {imagepart("treasure", "treasure", "skerrowsprites/treasure.png", 208, 171)};
    t.startorder = t.raiseorder = {"treasure"};
    t.placed = true;
    t.stillscenery = true;
    t.buildplace = 100;
    return t;
}

}  // namespace cast::rigs
