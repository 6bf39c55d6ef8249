#include "scenes/cast/rigs/rigs.hpp"

namespace cast::rigs {

rig parrot() {
    rig t;
    t.kind = kinds::parrot;
    t.sheet = "skerrowsprites.parrot";
    t.art = "skerrowsprites/parrot.png";
    t.sequences = {sequence("eyes", {5, 4, 5}, 600, 1), sequence("beak", {1, 2, 3, 2, 1}, 1200, 1), still("body", 9),
                   sequence("legs", {6, 7, 8}, 1200, 1)};
    t.parts = {spritepart("body", "body"), spritepart("eyes", "eyes"), spritepart("beak", "beak"),
               spritepart("legs", "legs")};
    // The legs enter the first layering behind the body (scene 1 names an order
    // of its own); the completion raises them last.
    t.startorder = {"legs", "body", "eyes", "beak"};
    t.raiseorder = {"body", "eyes", "beak", "legs"};
    t.placed = true;
    t.idle = idlerule{40, 36, {"eyes", "beak"}};
    t.buildplace = 70;
    t.firstlayerplace = 50;
    t.idleplace = 30;
    return t;
}

}  // namespace cast::rigs
