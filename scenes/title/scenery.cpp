#include "scenes/title/scenery.hpp"

#include "scenes/shared/placedimage.hpp"

namespace title {

void scenery::make() {
    using scenes::placedimage;
    wave3_ = placedimage(engine_, nullptr, "wave3", "skerrowsprites/wave3.png", 600, 140, 239, 269);
    wave3_->xScale = variant_.wavexscale;
    wave3b_ = placedimage(engine_, nullptr, "wave3b", "skerrowsprites/wave3b.png", 600, 90, 239, 297);
    wave3b_->xScale = variant_.wavexscale;

    // The heroship by its rig, bobbing on the title's own waves and drifting by
    // the title's step.
    namespace kinds = cast::kinds;
    shipdefinition_ = {};
    shipdefinition_.waveset = 0;  // no wave set: the title brings its own waves
    shipdefinition_.show(kinds::heroship);
    shipdefinition_.placements = {{.kind = kinds::heroship, .x = 161, .y = 193, .scale = 0.63f}};
    shipdefinition_.bobset = {kinds::heroship};
    shipdefinition_.driftset = {kinds::heroship};
    ship_.build(engine_, nullptr, shipdefinition_);
    ship_.showanimalsandships();
    ship_.setbobwaves({{wave3_, 4}, {wave3b_, -3.5f}});

    titletext_ = placedimage(engine_, nullptr, "titletext", "skerrowsprites/titletext.png", 439, 92, 258, 46);
    ship_.bobup();
}

void scenery::makebackground() {
    background_ = variant_.fullbleedbackground
                      ? scenes::placedimage(engine_, nullptr, "titlepage", "titlepage.jpg", 693, 360, -106.5f, -20)
                      : scenes::placedimage(engine_, nullptr, "titlepage", "titlepage.jpg", 600, 360, -60, -20);
    background_->anchorX = background_->anchorY = 0;
}

void scenery::layer(eng::Group* group) {
    ship_.insertkind(group, cast::kinds::heroship);
    group->insert(wave3_);
    group->insert(wave3b_);
    ship_.startflags();
    group->insert(titletext_);
}

}  // namespace title
