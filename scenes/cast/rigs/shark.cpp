#include "scenes/cast/rigs/rigs.hpp"

namespace cast::rigs {

// The shark: a body and an eye of its own sheet, in the water. The eye copies
// the body as built (its scales, then its rotation, then its place), so it stays
// on a turned body. It rocks against the ship, 2 units the other way, drifts at
// the scene's step less 0.05, now and then blinks, and is never mirrored.
rig shark() {
    rig t;
    t.kind = kinds::shark;
    t.sheet = "skerrowsprites.shark";
    t.art = "skerrowsprites/shark.png";
    t.sequences = {sequence("eyes", {2, 1, 2}, 600, 1), still("body", 3)};
    rigpart eyes = spritepart("eyes", "eyes");
    eyes.copiesanchor = true;
    t.parts = {spritepart("body", "body"), eyes};
    t.startorder = t.raiseorder = {"body", "eyes"};
    t.placed = true;
    t.mirrorable = false;
    t.bob = -2;
    t.drift = -0.05f;
    t.idle = idlerule{40, 26, {"eyes", ""}};
    t.buildplace = 80;
    t.firstlayerplace = 60;
    t.idleplace = 40;
    return t;
}

}  // namespace cast::rigs
