#pragma once
// Every rig the game has, one file each; catalogue.cpp lists them in its table.
// A new kind is a new file here, its line below and its line in the table.
#include "scenes/cast/rig.hpp"

namespace cast::rigs {

rig skerrowship();
rig heroship();
rig bear();
rig giraffe();
rig parrot();
rig treasure();
rig beach();
rig palmtree();
rig waveset1();

}  // namespace cast::rigs
