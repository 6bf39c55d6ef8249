#include "scenes/puzzles/puzzle11.hpp"

#include "scenes/puzzles/extras.hpp"

namespace puzzles {

using cast::layer;
using cast::wave;
namespace kinds = cast::kinds;

const puzzle::scenedefinition& puzzle11() {
    static const puzzle::scenedefinition definition = [] {
        puzzle::scenedefinition d;
        d.picture = "puzzle11";
        d.backdrop = "piernightback.jpg";
        d.waveset = 3;
        d.wavesmirrored = true;
        d.switches = {
            {"showskerrowship", false}, {"showheroship", true}, {"showbear", true},     {"showtiger", false},
            {"showgiraffe", false},     {"showlion", false},    {"showparrot", true},   {"showshark", false},
            {"showtreasure", false},    {"showbeach", false},   {"showpalmtree", false}, {"showdock", true},
        };
        // The ship and the bear start wholly left of the picture (x below 95)
        // and drift in; the parrot stands at full size over the picture.
        d.placements = {
            {kinds::heroship, -41, 158, 0.69f},
            {kinds::bear, -144, 95, 0.27f},
            {kinds::parrot, 321, 210, 1},
        };
        d.beachmirrored = false;
        d.dockmirrored = false;
        d.riders = {kinds::bear};
        d.bobset = {kinds::heroship, kinds::bear};
        d.driftset = {kinds::bear, kinds::heroship};
        // The bear between the sails and the hull, the waves in front of the
        // ship, the dock in front of the waves and the parrot frontmost, its
        // legs in front of the rest of it.
        d.layerorder = {
            layer(kinds::heroship, "sails"),
            layer(kinds::bear),
            layer(kinds::heroship, "hull"),
            layer(kinds::heroship, "flags"),
            wave("wave1b"),
            wave("wave1a"),
            wave("wave1"),
            layer(kinds::dock),
            layer(kinds::parrot),
        };
        parrotwalk(d);
        return d;
    }();
    return definition;
}

}  // namespace puzzles
