/*
 * Derives a scene's layer order, movement sets and lion sway from its switches and wave set
 * number. Layers are appended back to front, so the order of the blocks is the stacking order.
 * What has no place is reported in problems while the rest is still built, so a filled result
 * alone does not mean a valid one.
 */
#include "scenes/puzzles/switchrule.hpp"

namespace puzzles {

using cast::layer;
using cast::wave;
namespace kinds = cast::kinds;

switchlists switchrule(const cast::livescene& d) {
    switchlists out;
    auto on = [&](const cast::kindname& kind) { return d.shows(kind); };
    std::vector<cast::layerentry>& l = out.layerorder;

    // Each ship: its sails, its rider, its hull, its flags.
    auto ship = [&](const cast::kindname& hull, const cast::kindname& rider) {
        // A hidden ship returns before its rider is looked at, so the rider gets neither a layer
        // nor a riders entry; the checks after the two calls report that.
        if (!on(hull)) return;
        l.push_back(layer(hull, "sails"));
        if (on(rider)) {
            l.push_back(layer(rider));
            out.riders.push_back(rider);
        }
        l.push_back(layer(hull, "hull"));
        l.push_back(layer(hull, "flags"));
    };
    ship(kinds::heroship, kinds::bear);
    ship(kinds::skerrowship, kinds::tiger);
    if (on(kinds::bear) && !on(kinds::heroship)) out.problems.push_back("the bear has no layer place without the heroship");
    if (on(kinds::tiger) && !on(kinds::skerrowship))
        out.problems.push_back("the tiger has no layer place without the skerrowship");

    // The wave set in front of the ships; the shark only inside set 2.
    switch (d.waveset) {
        case 1:
            for (const char* image : {"wave2b", "wave2a", "wave2"}) l.push_back(wave(image));
            break;
        case 2:
            l.push_back(wave("wave2"));
            if (on(kinds::shark)) l.push_back(layer(kinds::shark));
            l.push_back(wave("wave2b"));
            break;
        case 3:
            for (const char* image : {"wave1b", "wave1a", "wave1"}) l.push_back(wave(image));
            break;
        default:
            out.problems.push_back("waveset must be 1, 2 or 3, not " + std::to_string(d.waveset));
    }
    // Wave set 4 with the shark shown gives two problems, one from the default case and one from
    // here.
    if (on(kinds::shark) && d.waveset != 2) out.problems.push_back("the shark has no layer place outside wave set 2");

    for (const cast::kindname& kind :
         {kinds::dock, kinds::lion, kinds::beach, kinds::palmtree, kinds::treasure, kinds::parrot, kinds::giraffe})
        if (on(kind)) l.push_back(layer(kind));

    for (const cast::kindname& kind : {kinds::skerrowship, kinds::heroship, kinds::bear, kinds::shark})
        if (on(kind)) out.bobset.push_back(kind);
    // Hidden kinds drop out and the listed order stays: with heroship, bear and shark shown this
    // gives shark, bear, heroship, while the bob set gives heroship, bear, shark.
    for (const cast::kindname& kind : {kinds::skerrowship, kinds::shark, kinds::bear, kinds::heroship, kinds::tiger})
        if (on(kind)) out.driftset.push_back(kind);
    if (on(kinds::lion)) {
        out.swayrange = 4;
        out.swaystep = 0.2;
    }
    return out;
}

}  // namespace puzzles
