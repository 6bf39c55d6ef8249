/*
 * Describes one still image that beachmirrored flips about its centre.
 */
#include "scenes/cast/rigs/rigs.hpp"

namespace cast::rigs {

rig beach() {
    rig t;
    t.kind = kinds::beach;
    // Centred on x 289 and 385 wide, it spans 96.5 to 481.5.
    t.parts = {stillpart("beach", "skerrowsprites/beach.png", 385, 125, 289, 257)};
    t.startorder = t.raiseorder = {"beach"};
    t.stillscenery = true;
    t.mirroredby = mirrorswitch::beach;
    t.buildplace = 110;
    return t;
}

}  // namespace cast::rigs
