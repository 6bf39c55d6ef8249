/*
 * Describes the giraffe as data: a still body plus ears and tail, each with its own frame sequence
 * from one sheet.
 */
#include "scenes/cast/rigs/rigs.hpp"

namespace cast::rigs {

rig giraffe() {
    rig t;
    t.kind = kinds::giraffe;
    t.sheet = "skerrowsprites.giraffe";
    t.art = "skerrowsprites/giraffe.png";
    // The ears climb to frame 4 and back to 2, so the second run starts at 1 without a jump.
    t.sequences = {still("body", 5), sequence("ears", {1, 2, 3, 4, 3, 2}, 1000, 2),
                   sequence("tail", {6, 7, 8, 9, 8, 7}, 1100, 3)};
    t.parts = {spritepart("body", "body"), spritepart("ears", "ears"), spritepart("tail", "tail")};
    t.startorder = t.raiseorder = {"tail", "ears", "body"};
    t.placed = true;
    t.idle = idlerule{40, 21, {"", "ears", "tail"}};
    t.buildplace = 50;
    t.firstlayerplace = 20;
    t.idleplace = 60;
    return t;
}

}  // namespace cast::rigs
