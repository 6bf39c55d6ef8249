/*
 * Builds the rig both ships share from the values in a `shipart`: image parts for the hull and
 * sails, and three flag parts that play sequences of one flag sheet.
 */
#include "scenes/cast/rigs/ship.hpp"

namespace cast::rigs {

rig ship(const shipart& a) {
    rig t;
    t.kind = a.kind;
    t.sheet = "skerrowsprites.flags";
    t.art = "skerrowsprites/flags.png";
    // A loop count of 0 keeps a flag playing without end; yellow begins at 11 and passes through 9
    // and 10 after 12.
    t.sequences = {
        sequence("purple", {1, 2, 3, 4, 3, 2}, 1000, 0),
        sequence("red", {5, 6, 7, 8}, 700, 0),
        sequence("yellow", {11, 12, 9, 10}, 700, 0),
    };
    t.parts = {
        imagepart("hull", "hull", a.hull, 385, a.hullheight),
        imagepart("sails", "sails", a.sails, 385, a.sailsheight, 0, a.sailsy),
        spritepart("flag1", a.flags[0], -137, -179 - a.lower, "flags"),
        spritepart("flag2", a.flags[1], -45, -216 - a.lower, "flags"),
        spritepart("flag3", a.flags[2], 58, -174 - a.lower, "flags"),
    };
    t.startorder = t.raiseorder = {"hull", "sails", "flag1", "flag2", "flag3"};
    t.placed = true;
    t.dragallparts = true;
    t.bob = 5;
    t.flagparts = {"flag1", "flag2", "flag3"};
    return t;
}

}  // namespace cast::rigs
