#include "scenes/cast/rigs/rigs.hpp"
#include "scenes/cast/rigs/ship.hpp"

namespace cast::rigs {

// Its sails and flags stand one unit lower on their hull than the skerrowship's.
rig heroship() {
    rig t = ship({kinds::heroship, "skerrowsprites/heroship.png", 147, "skerrowsprites/herosails.png", 234, -109,
                  {"red", "red", "red"}, 1});
    t.buildplace = 20;
    t.firstlayerplace = 70;
    t.flagplace = 10;
    return t;
}

}  // namespace cast::rigs
