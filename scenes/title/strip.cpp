// The scene strip: twelve thumbnails that move together, dragged by a
// thumbnail (one to one) or by the background (1.25 times as far); a tap on a
// thumbnail leaves for its scene.
#include "scenes/title/title.hpp"

#include "scenes/shared/button.hpp"
#include "scenes/shared/placedimage.hpp"

#include <cmath>

namespace title {

void TitleScene::makestrip() {
    for (int k = 1; k <= kThumbnails; ++k) {
        const std::string name = "puz" + std::to_string(k);
        s_.thumbnails[k - 1] = scenes::placedimage(engine_, nullptr, name, name + ".jpg", 182, 138,
                                                   s_.puzzleplace + 200.0f * static_cast<float>(k - 1), 161);
    }
}

void TitleScene::stripstep() {
    const float first = s_.thumbnails[0]->x;
    // A step that would reach a bound or pass it is dropped whole.
    if (!(first + s_.movex < kStripRightBound && first + s_.movex > kStripLeftBound)) return;
    for (eng::Image* t : s_.thumbnails) t->x += s_.movex;
}

bool TitleScene::puzzletouchedk(int k, eng::TouchEvent& event) {
    eng::Image& thumb = *s_.thumbnails[k - 1];
    scenes::presshandlers press;
    press.began = [&] {
        s_.movex = 0;
        s_.startx = s_.lastx = event.x;
        s_.dragging = true;
    };
    press.moved = [&] {
        s_.movex = event.x - s_.lastx;
        s_.lastx = event.x;
        stripstep();
    };
    // Any release is a release inside; it opens the scene only as a tap.
    press.released = [&] {
        s_.dragging = false;
        const std::string scene = "puzzle" + std::to_string(k);
        // A scene that does not exist yet opens nothing.
        const bool tap = std::fabs(s_.startx - event.x) < kTapSlop && engine_.scenes().hasScene(scene);
        if (tap) {
            const double delay = k == 1 ? 0 : variant_.puzzledelay;
            leave(scene, delay);
            if (k == 1 || !variant_.tappedstaysdimmed) thumb.alpha = 1;
        } else {
            thumb.alpha = 1;
        }
    };
    // A cancelled press is over: a later release of another touch that ends
    // here is no tap of this thumbnail.
    press.cancelled = [&] { s_.dragging = false; };
    scenes::buttonpress(engine_, thumb, s_.thumbactive[k - 1], event, press, hitanywhere);
    return false;  // the thumbnails never consume a touch
}

bool TitleScene::backgroundtouched(eng::TouchEvent& event) {
    using P = eng::TouchPhase;
    auto anchor = [&] {
        s_.movex = 0;
        s_.lastx = event.x;
        s_.dragging = true;
    };
    if (event.phase == P::Began) {
        anchor();
    } else if (event.phase == P::Moved) {
        if (!s_.dragging) anchor();
        s_.movex = 1.25f * (event.x - s_.lastx);
        s_.lastx = event.x;
        stripstep();
    } else {
        s_.dragging = false;
    }
    return true;
}

void TitleScene::attachstrip() {
    s_.backgroundtouched.attach();
    for (touchslot& h : s_.puzzletouched) h.attach();
}

void TitleScene::detachstrip() {
    s_.backgroundtouched.detach();
    for (touchslot& h : s_.puzzletouched) h.detach();
}

}  // namespace title
