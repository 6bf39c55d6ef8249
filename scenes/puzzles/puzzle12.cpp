/*
 * Describes a crowded scene as one constant object, built on the first call and returned by
 * reference from then on. The same kinds recur through its lists: ten switches are on, eight of
 * those kinds get a placement, and all ten have a place in the layer order. Only three are in the
 * bob and drift sets.
 */
#include "scenes/puzzles/puzzle12.hpp"

namespace puzzles {

using cast::layer;
using cast::wave;
namespace kinds = cast::kinds;

const puzzle::scenedefinition& puzzle12() {
    static const puzzle::scenedefinition definition = [] {
        puzzle::scenedefinition d;
        d.picture = "puzzle12";
        d.backdrop = "beachback.jpg";
        d.waveset = 1;
        d.wavesmirrored = false;
        d.switches = {
            {"showskerrowship", true}, {"showheroship", false}, {"showbear", true},    {"showtiger", true},
            {"showgiraffe", true},     {"showlion", true},      {"showparrot", true},  {"showshark", true},
            {"showtreasure", true},    {"showbeach", true},     {"showpalmtree", true}, {"showdock", false},
        };
        // The bear has its own picture coordinates, 35 left of the ship's and 8 above them (209 -
        // 174, 140 - 132). Both entries have to change together, or the bear no longer stands in
        // the same spot aboard.
        d.placements = {
            {kinds::skerrowship, 209, 140, 0.61f},
            {kinds::bear, 174, 132, 0.17f},
            {kinds::tiger, 396.5f, 187, 0.71f},
            {kinds::giraffe, 138, 182, 1},
            {kinds::lion, 294, 226, 0.78f},
            {kinds::parrot, 445, 228, 0.31f},
            {kinds::shark, 160, 205, 0.49f},
            {kinds::treasure, 416, 275, 0.5f},
        };
        d.beachmirrored = false;
        d.dockmirrored = false;
        d.lionheadanchorx = 0.6f;
        d.lionheadoffsetx = 13;
        d.swayrange = 4;
        d.swaystep = 0.2;
        // The animals ashore neither rock nor drift.
        d.riders = {kinds::bear};
        // The ship and its rider are in both sets, so that neither leaves the other behind; the
        // shark moves too without being a rider.
        d.bobset = {kinds::skerrowship, kinds::bear, kinds::shark};
        d.driftset = {kinds::skerrowship, kinds::shark, kinds::bear};
        // The bear between the sails and the hull; the shark between the back
        // wave and the two in front of it; then the shore from the beach forward.
        d.layerorder = {
            layer(kinds::skerrowship, "sails"),
            layer(kinds::bear),
            layer(kinds::skerrowship, "hull"),
            layer(kinds::skerrowship, "flags"),
            wave("wave2b"),
            layer(kinds::shark),
            wave("wave2a"),
            wave("wave2"),
            layer(kinds::beach),
            layer(kinds::tiger),
            layer(kinds::palmtree),
            layer(kinds::lion),
            layer(kinds::treasure),
            layer(kinds::parrot),
            layer(kinds::giraffe),
        };
        return d;
    }();
    return definition;
}

}  // namespace puzzles
