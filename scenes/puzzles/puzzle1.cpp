#include "scenes/puzzles/puzzle1.hpp"

namespace puzzles {

using puzzle::decorationkind;
using puzzle::layer;
using puzzle::wave;

const puzzle::scenedefinition& puzzle1() {
    static const puzzle::scenedefinition definition = [] {
        puzzle::scenedefinition d;
        d.picture = "puzzle1";
        d.backdrop = "beachback.jpg";
        d.waveset = 1;
        d.wavesmirrored = false;
        d.showskerrowship = true;
        d.showbear = true;
        d.showgiraffe = true;
        d.showparrot = true;
        d.showtreasure = true;
        d.showbeach = true;
        d.showpalmtree = true;
        d.placements = {
            {decorationkind::skerrowship, 209, 140, 0.61f},
            {decorationkind::bear, 173, 132, 0.17f},
            {decorationkind::giraffe, 138, 182, 1},
            {decorationkind::parrot, 362, 217, 0.31f},
            {decorationkind::treasure, 334, 267, 0.5f},
        };
        d.riders = {decorationkind::bear};
        d.bobset = {decorationkind::skerrowship, decorationkind::bear};
        d.driftset = {decorationkind::skerrowship, decorationkind::bear};
        // The bear stands behind the hull and the sails, the waves cover the
        // hull's foot, and the giraffe is frontmost.
        d.layerorder = {
            layer(decorationkind::bear),
            layer(decorationkind::skerrowship, "hull"),
            layer(decorationkind::skerrowship, "sails"),
            layer(decorationkind::skerrowship, "flags"),
            wave("wave2b"),
            wave("wave2a"),
            wave("wave2"),
            layer(decorationkind::beach),
            layer(decorationkind::palmtree),
            layer(decorationkind::treasure),
            layer(decorationkind::parrot),
            layer(decorationkind::giraffe),
        };
        return d;
    }();
    return definition;
}

}  // namespace puzzles
