/*
 * Sets up a one-ship scene by filling a `livescene` in code and handing it to `decorations`, which
 * then bobs and drifts the ship by its rig. `build` must run before `insert`, because `insert`
 * puts the objects made there into the group.
 */
#include "scenes/cast/shipscenery.hpp"

#include "scenes/shared/placedimage.hpp"

#include <eng/engine.hpp>

namespace cast {

namespace {

eng::Image* wave(eng::Engine& engine, const char* name, float height, float y, float xscale) {
    eng::Image* w = scenes::placedimage(engine, nullptr, name, std::string("skerrowsprites/") + name + ".png", 600,
                                        height, 239, y);
    w->xScale = xscale;
    return w;
}

}  // namespace

// The waves come first because `setbobwaves` takes their pointers; 4 against -3.5 makes them bob
// in opposite directions.
void shipscenery::build(eng::Engine& engine, float wavexscale) {
    wave3_ = wave(engine, "wave3", 140, 269, wavexscale);
    wave3b_ = wave(engine, "wave3b", 90, 297, wavexscale);

    // No wave set of the cast's own: the scene's two waves take its place.
    definition_ = {};
    definition_.waveset = 0;
    definition_.show(kinds::heroship);
    definition_.placements = {{.kind = kinds::heroship, .x = hullx, .y = hully, .scale = scale}};
    definition_.bobset = {kinds::heroship};
    definition_.driftset = {kinds::heroship};
    ship_.build(engine, nullptr, definition_);
    ship_.showanimalsandships();
    ship_.setbobwaves({{wave3_, 4}, {wave3b_, -3.5f}});
}

void shipscenery::insert(eng::Group* group) {
    ship_.insertkind(group, kinds::heroship);
    group->insert(wave3_);
    group->insert(wave3b_);
}

}  // namespace cast
