#include "scenes/cast/rigs/rigs.hpp"

namespace cast::rigs {

// The dock: a still image in front of the waves; it never moves. The scene's
// `dockmirrored` flips it.
rig dock() {
    rig t;
    t.kind = kinds::dock;
    t.parts = {stillpart("dock", "skerrowsprites/dock.png", 385, 164, 288, 238)};
    t.startorder = t.raiseorder = {"dock"};
    t.stillscenery = true;
    t.mirroredby = mirrorswitch::dock;
    t.buildplace = 140;
    return t;
}

}  // namespace cast::rigs
