#include "scenes/cast/rigs/rigs.hpp"

namespace cast::rigs {

// Wave set 3: "wave1" in front, carrying the bob's chain, "wave1a" behind it
// and "wave1b" at the back; front and back move with the ship, the middle one
// against it. The scene's `wavesmirrored` flips all three.
rig waveset3() {
    rig t;
    t.kind = kinds::waves;
    t.waveset = 3;
    t.parts = {stillpart("wave1", "skerrowsprites/wave1.png", 385, 93, 288, 274, 4),
               stillpart("wave1a", "skerrowsprites/wave1a.png", 385, 56, 288, 222, -3.5f),
               stillpart("wave1b", "skerrowsprites/wave1b.png", 385, 44, 288, 201, 4)};
    t.startorder = t.raiseorder = {"wave1b", "wave1a", "wave1"};
    t.stillscenery = true;
    t.mirroredby = mirrorswitch::waves;
    t.bobchain = "wave1";
    t.buildplace = 150;
    return t;
}

}  // namespace cast::rigs
