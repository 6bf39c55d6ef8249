#include "scenes/cast/rigs/rigs.hpp"

namespace cast::rigs {

// The bear rides the ship wherever it is shown: it bobs with it; its arm waves
// from the completion on.
rig bear() {
    rig t;
    t.kind = kinds::bear;
    t.sheet = "skerrowsprites.bear";
    t.art = "skerrowsprites/bear.png";
    t.sequences = {still("body", 7), sequence("eyes", {6, 5, 6}, 800, 1), sequence("arm", {1, 2, 3, 4, 3, 2}, 1050, 0)};
    t.parts = {spritepart("body", "body"), spritepart("eyes", "eyes"), spritepart("arm", "arm")};
    t.startorder = t.raiseorder = {"arm", "body", "eyes"};
    t.placed = true;
    t.bob = 5;
    t.completionplays = {"arm"};
    t.idle = idlerule{40, 10, {"eyes", ""}};
    t.buildplace = 30;
    t.firstlayerplace = 30;
    t.idleplace = 10;
    return t;
}

}  // namespace cast::rigs
