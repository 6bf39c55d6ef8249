#include "scenes/cast/rigs/rigs.hpp"

namespace cast::rigs {

// The lion: body, head and tail of its own sheet. Each scene sets the head's
// anchor and offset (`lionheadanchorx`, `lionheadoffsetx`) and its sway
// (`swayrange`, `swaystep`); now and then the tail swishes three times.
rig lion() {
    rig t;
    t.kind = kinds::lion;
    t.sheet = "skerrowsprites.lion";
    t.art = "skerrowsprites/lion.png";
    t.sequences = {still("body", 2), still("head", 1), sequence("tail", {3, 6, 4, 6, 3, 5}, 1200, 3)};
    rigpart head = spritepart("head", "head");
    head.headfromdefinition = true;
    t.parts = {spritepart("body", "body"), head, spritepart("tail", "tail")};
    t.startorder = t.raiseorder = {"body", "head", "tail"};
    t.placed = true;
    t.bob = 5;
    t.idle = idlerule{40, 12, {"", "tail"}};
    t.sway = swayrule{.part = "head", .fromdefinition = true};
    t.buildplace = 60;
    t.firstlayerplace = 40;
    t.idleplace = 20;
    t.swayplace = 20;
    return t;
}

}  // namespace cast::rigs
