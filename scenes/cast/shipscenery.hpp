#pragma once
// The ship scenery of the title and the parents' section: the heroship by its
// rig, hull at (161, 193) at scale 0.63 with its three red flags, on the
// scene's own two waves "wave3" and "wave3b", which carry the bob pair
// (wave3 -4, wave3b +3.5 and the ship -5 in the upward half), and drifting
// right by 0.05 a frame without bound.
#include "scenes/cast/decorations.hpp"

#include <eng/display.hpp>

namespace eng {
class Engine;
}

namespace cast {

class shipscenery {
public:
    static constexpr float hullx = 161, hully = 193, scale = 0.63f;
    static constexpr float driftstep = 0.05f;

    explicit shipscenery(const catalogue& rigs = catalogue::standard()) : ship_(rigs) {}
    shipscenery(const shipscenery&) = delete;
    shipscenery& operator=(const shipscenery&) = delete;

    // Makes the two waves with x scale `wavexscale` and the ship, all shown and
    // outside any group until `insert`.
    void build(eng::Engine& engine, float wavexscale);
    // Inserts the hull, the sails, the three flags, then wave3 and wave3b.
    void insert(eng::Group* group);
    // The flags start playing "red", and never stop.
    void startflags() { ship_.startflags(); }
    // The bob pair, begun with its upward half.
    void bobup() { ship_.bobup(); }
    // One frame's drift of the ship's five parts.
    void drift() { ship_.drift(driftstep); }

    eng::Image* wave3() const { return wave3_; }
    eng::Image* wave3b() const { return wave3b_; }
    const builtkind* ship() const { return ship_.find(kinds::heroship); }

private:
    livescene definition_;
    decorations ship_;
    eng::Image* wave3_ = nullptr;
    eng::Image* wave3b_ = nullptr;
};

}  // namespace cast
