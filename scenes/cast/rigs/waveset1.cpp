#include "scenes/cast/rigs/rigs.hpp"

namespace cast::rigs {

// Wave set 1: image 1 carries the bob's chain; they lie back to front as
// image 3, 2, 1 when the layer order names "wave2b", "wave2a", "wave2". The
// scene's `wavesmirrored` does not flip this set (only wave set 3).
rig waveset1() {
    rig t;
    t.kind = kinds::waves;
    t.waveset = 1;
    t.parts = {stillpart("wave2", "skerrowsprites/wave2.png", 385, 93, 288, 254, 4),
               stillpart("wave2a", "skerrowsprites/wave2a.png", 385, 65, 288, 210, -3.5f),
               stillpart("wave2b", "skerrowsprites/wave2b.png", 385, 45, 288, 186, 4)};
    t.startorder = t.raiseorder = {"wave2", "wave2a", "wave2b"};
    t.stillscenery = true;
    t.bobchain = "wave2";
    t.buildplace = 90;
    return t;
}

}  // namespace cast::rigs
