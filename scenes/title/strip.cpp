#include "scenes/title/strip.hpp"

#include "scenes/shared/button.hpp"
#include "scenes/shared/placedimage.hpp"

#include <cmath>

namespace title {

void strip::make(float puzzleplace) {
    for (int k = 1; k <= thumbnails; ++k) {
        const std::string name = "puz" + std::to_string(k);
        thumbs_[k - 1] = scenes::placedimage(engine_, nullptr, name, name + ".jpg", 182, 138,
                                             puzzleplace + 200.0f * static_cast<float>(k - 1), 161);
    }
}

void strip::sethandlers(eng::Node* background, leaving leave) {
    leave_ = std::move(leave);
    backgroundtouched_.set(hooks_, background, [this](eng::TouchEvent& e) { return backgroundtouched(e); });
    for (int k = 1; k <= thumbnails; ++k)
        puzzletouched_[k - 1].set(hooks_, thumbs_[k - 1],
                                  [this, k](eng::TouchEvent& e) { return thumbtouched(k, e); });
}

void strip::attachthumbnails() {
    for (scenes::touchslot& h : puzzletouched_) h.attach();
}

void strip::attach() {
    backgroundtouched_.attach();
    attachthumbnails();
}

void strip::detach() {
    backgroundtouched_.detach();
    for (scenes::touchslot& h : puzzletouched_) h.detach();
}

void strip::fade(float alpha, double ms) {
    for (eng::Image* t : thumbs_) fades_.fade(t, alpha, ms);
}

void strip::step() {
    const float first = thumbs_[0]->x;
    // A step that would reach a bound or pass it is dropped whole.
    if (!(first + movex_ < rightbound && first + movex_ > leftbound)) return;
    for (eng::Image* t : thumbs_) t->x += movex_;
}

bool strip::thumbtouched(int k, eng::TouchEvent& event) {
    eng::Image& thumb = *thumbs_[k - 1];
    scenes::presshandlers press;
    press.began = [&] {
        movex_ = 0;
        startx_ = lastx_ = event.x;
        dragging_ = true;
    };
    press.moved = [&] {
        movex_ = event.x - lastx_;
        lastx_ = event.x;
        step();
    };
    // Any release is a release inside; it opens the scene only as a tap.
    press.released = [&] {
        dragging_ = false;
        const std::string scene = "puzzle" + std::to_string(k);
        // A scene that does not exist yet opens nothing.
        const bool tap = std::fabs(startx_ - event.x) < tapslop && engine_.scenes().hasScene(scene);
        if (tap) {
            leave_(scene, k == 1 ? 0 : variant_.puzzledelay);
            if (k == 1 || !variant_.tappedstaysdimmed) thumb.alpha = 1;
        } else {
            thumb.alpha = 1;
        }
    };
    // A cancelled press is over: a later release of another touch that ends
    // here is no tap of this thumbnail.
    press.cancelled = [&] { dragging_ = false; };
    scenes::buttonpress(engine_, thumb, active_[k - 1], event, press, scenes::hitanywhere);
    return false;  // the thumbnails never consume a touch
}

bool strip::backgroundtouched(eng::TouchEvent& event) {
    using P = eng::TouchPhase;
    auto anchor = [&] {
        movex_ = 0;
        lastx_ = event.x;
        dragging_ = true;
    };
    if (event.phase == P::Began) {
        anchor();
    } else if (event.phase == P::Moved) {
        if (!dragging_) anchor();
        movex_ = 1.25f * (event.x - lastx_);
        lastx_ = event.x;
        step();
    } else {
        dragging_ = false;
    }
    return true;
}

}  // namespace title
