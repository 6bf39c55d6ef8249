/*
 * Fills the shared ship rig with the skerrowship's art and offsets, then sets the places that
 * `ship` leaves open.
 */
#include "scenes/cast/rigs/rigs.hpp"
#include "scenes/cast/rigs/ship.hpp"

namespace cast::rigs {

rig skerrowship() {
    rig t = ship({kinds::skerrowship, "skerrowsprites/skerrowship.png", 154, "skerrowsprites/skerrowsails.png", 231,
                  -110, {"purple", "yellow", "purple"}, 0});
    t.buildplace = 10;
    t.firstlayerplace = 80;
    t.flagplace = 20;
    return t;
}

}  // namespace cast::rigs
