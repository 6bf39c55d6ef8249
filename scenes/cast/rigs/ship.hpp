#pragma once
// What the two ships share: a hull, its sails and three flags of the flag
// sheet, each placed from the hull; they bob 5 units and drift with the
// scene's step, and every part drags in placement mode.
#include "scenes/cast/rig.hpp"

namespace cast::rigs {

struct shipart {
    kindname kind;
    const char* hull;
    float hullheight;
    const char* sails;
    float sailsheight;
    float sailsy;                  // the sails' offset from the hull
    const char* flags[3];          // each flag's sequence
    float lower;                   // how far the sails' flags stand lower than the skerrowship's
};

rig ship(const shipart& art);

}  // namespace cast::rigs
