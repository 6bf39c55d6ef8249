#include "scenes/puzzles/puzzle9.hpp"

#include "scenes/puzzles/extras.hpp"

namespace puzzles {

using cast::layer;
using cast::wave;
namespace kinds = cast::kinds;

const puzzle::scenedefinition& puzzle9() {
    static const puzzle::scenedefinition definition = [] {
        puzzle::scenedefinition d;
        d.picture = "puzzle9";
        d.backdrop = "pierdayback.jpg";
        d.waveset = 3;
        d.wavesmirrored = true;
        d.switches = {
            {"showbear", true},      {"showtiger", false},     {"showgiraffe", true},
            {"showlion", false},     {"showparrot", true},     {"showheroship", false},
            {"showskerrowship", true}, {"showtreasure", true}, {"showbeach", false},
            {"showpalmtree", false}, {"showdock", true},       {"showshark", true},
        };
        // The ship and its bear wait left of the picture, for the drift to
        // bring them in; the shark lies turned by 25 degrees.
        d.placements = {
            {kinds::skerrowship, -51, 156, 0.69f},
            {kinds::bear, -156, 95, 0.27f},
            {kinds::giraffe, 239, 102, 0.33f},
            {kinds::parrot, 365, 142, 0.31f},
            {kinds::shark, 171, 255, 1, false, 25},
            {kinds::treasure, 281, 132, 0.14f},
        };
        d.beachmirrored = false;
        d.dockmirrored = true;
        // The bear rides the ship; the shark rocks against it and drifts at half
        // its speed until its body reaches x 190, where it stays, still rocking.
        d.riders = {kinds::bear};
        d.bobset = {kinds::skerrowship, kinds::bear, kinds::shark};
        d.driftset = {kinds::skerrowship, kinds::shark, kinds::bear};
        d.driftstops = {sharkstop(190)};
        // The bear between the sails and the hull, the shark between the middle
        // and the front wave, then the dock, the treasure, the parrot and the
        // giraffe in front.
        d.layerorder = {
            layer(kinds::skerrowship, "sails"),
            layer(kinds::bear),
            layer(kinds::skerrowship, "hull"),
            layer(kinds::skerrowship, "flags"),
            wave("wave1b"),
            wave("wave1a"),
            layer(kinds::shark),
            wave("wave1"),
            layer(kinds::dock),
            layer(kinds::treasure),
            layer(kinds::parrot),
            layer(kinds::giraffe),
        };
        return d;
    }();
    return definition;
}

}  // namespace puzzles
