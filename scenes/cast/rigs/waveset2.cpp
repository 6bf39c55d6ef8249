#include "scenes/cast/rigs/rigs.hpp"

namespace cast::rigs {

// Wave set 2: set 1's "wave2.png" drawn 106 high low on the stage as the back
// image, which carries the bob's chain, and "wave2b.png" in front of it. The
// back image moves with the ship, the front one against it. The scene's
// `wavesmirrored` does not flip this set (only wave set 3).
rig waveset2() {
    rig t;
    t.kind = kinds::waves;
    t.waveset = 2;
    t.parts = {stillpart("wave2", "skerrowsprites/wave2.png", 385, 106, 288, 313, 4),
               stillpart("wave2b", "skerrowsprites/wave2b.png", 385, 45, 288, 304, -3.5f)};
    t.startorder = t.raiseorder = {"wave2", "wave2b"};
    t.stillscenery = true;
    t.bobchain = "wave2";
    t.buildplace = 130;
    return t;
}

}  // namespace cast::rigs
