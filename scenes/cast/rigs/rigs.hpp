#pragma once
// Every rig the game has, one file each; catalogue.cpp lists them in its table.
// A new kind is a new file here, its line below and its line in the table.
#include "scenes/cast/rig.hpp"

namespace cast::rigs {

rig skerrowship();
rig heroship();
rig bear();
rig tiger();
rig giraffe();
rig lion();
rig parrot();
rig shark();
rig treasure();
rig beach();
rig palmtree();
rig dock();
rig waveset1();
rig waveset2();
rig waveset3();

}  // namespace cast::rigs
