#pragma once
// The title's scenery: the background picture, the heroship by its rig drifting
// and bobbing on the title's two waves, and the title art. It takes no touch of
// its own; the strip drags by the background.
#include "scenes/cast/shipscenery.hpp"
#include "scenes/title/variant.hpp"

#include <eng/display.hpp>
#include <eng/engine.hpp>

namespace title {

struct testaccess;

class scenery {
public:
    scenery(eng::Engine& engine, const titlevariant& variant) : engine_(engine), variant_(variant) {}
    scenery(const scenery&) = delete;
    scenery& operator=(const scenery&) = delete;

    // The waves, the ship and the title art, outside any group; the bob pair
    // starts with its upward half.
    void make();
    // The background picture, full-bleed or the earlier versions' narrower one.
    void makebackground();
    // Into `group`: the ship's parts, the two waves, the title art (the flags
    // start playing before the title art goes in).
    void layer(eng::Group* group);
    // One frame's drift of the ship, without bound.
    void drift() { ship_.drift(); }

    eng::Image* background() const { return background_; }

private:
    friend struct testaccess;
    eng::Engine& engine_;
    const titlevariant& variant_;
    cast::shipscenery ship_;
    eng::Image* background_ = nullptr;
    eng::Image* titletext_ = nullptr;
};

}  // namespace title
