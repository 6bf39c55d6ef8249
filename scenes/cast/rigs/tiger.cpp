#include "scenes/cast/rigs/rigs.hpp"

namespace cast::rigs {

// The tiger: body, head and tail of its own sheet. The head's anchor is the
// left edge of its frame, half the frame's width left of the body, so the head
// shows where the sheet drew it and turns about its neck; it swings 10 degrees
// either side at half a degree a frame in every scene. Now and then the tail
// wags three times.
rig tiger() {
    rig t;
    t.kind = kinds::tiger;
    t.sheet = "skerrowsprites.tiger";
    t.art = "skerrowsprites/tiger.png";
    t.sequences = {still("body", 6), still("head", 1), sequence("tail", {2, 3, 4, 5, 4, 3}, 1200, 3)};
    rigpart head = spritepart("head", "head", -53);
    head.anchorx = -1;
    t.parts = {spritepart("body", "body"), head, spritepart("tail", "tail")};
    t.startorder = t.raiseorder = {"tail", "body", "head"};
    t.placed = true;
    t.bob = 5;
    t.idle = idlerule{50, 8, {"", "tail"}};
    t.sway = swayrule{.part = "head", .fromdefinition = false, .range = 10, .step = 0.5};
    t.buildplace = 40;
    t.firstlayerplace = 10;
    t.idleplace = 50;
    t.swayplace = 10;
    return t;
}

}  // namespace cast::rigs
