#include "scenes/title/scenery.hpp"

#include "scenes/shared/placedimage.hpp"

namespace title {

void scenery::make() {
    // The heroship by its rig on the title's own two waves, shared with the
    // parents' section; the title art goes in front of it.
    ship_.build(engine_, variant_.wavexscale);
    titletext_ = scenes::placedimage(engine_, nullptr, "titletext", "skerrowsprites/titletext.png", 439, 92, 258, 46);
    ship_.bobup();
}

void scenery::makebackground() {
    background_ = variant_.fullbleedbackground
                      ? scenes::placedimage(engine_, nullptr, "titlepage", "titlepage.jpg", 693, 360, -106.5f, -20)
                      : scenes::placedimage(engine_, nullptr, "titlepage", "titlepage.jpg", 600, 360, -60, -20);
    background_->anchorX = background_->anchorY = 0;
}

void scenery::layer(eng::Group* group) {
    ship_.insert(group);
    ship_.startflags();
    group->insert(titletext_);
}

}  // namespace title
