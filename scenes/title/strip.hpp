#pragma once
// The scene strip: twelve thumbnails that move together, dragged by a
// thumbnail (one to one) or by the background (1.25 times as far); a tap on a
// thumbnail leaves for its scene. The strip keeps its own drag state; the hold
// counters clear it at every frame tick through `cleardrag`.
#include "app/settings.hpp"
#include "scenes/shared/slots.hpp"
#include "scenes/title/fader.hpp"
#include "scenes/title/variant.hpp"

#include <eng/display.hpp>
#include <eng/engine.hpp>
#include <eng/input.hpp>

#include <array>
#include <functional>
#include <string>

namespace title {

struct testaccess;

class strip {
public:
    static constexpr int thumbnails = 12;
    // The first thumbnail's x stays strictly between these.
    static constexpr float leftbound = static_cast<float>(app::settings::minPuzzlePlace);
    static constexpr float rightbound = static_cast<float>(app::settings::maxPuzzlePlace);
    static constexpr float tapslop = 10;

    // What a tap on a thumbnail does: leave for `scene` after `delay` ms (at once for 0).
    using leaving = std::function<void(const std::string& scene, double delay)>;

    strip(eng::Engine& engine, scenes::hookset& hooks, fader& fades, const titlevariant& variant)
        : engine_(engine), hooks_(hooks), fades_(fades), variant_(variant) {}
    strip(const strip&) = delete;
    strip& operator=(const strip&) = delete;

    // The thumbnails with the first at x `puzzleplace`, outside any group.
    void make(float puzzleplace);
    // The thirteen handlers, all off: the thumbnails' and the background's drag.
    void sethandlers(eng::Node* background, leaving leave);

    void attachbackground() { backgroundtouched_.attach(); }
    void attachthumbnails();
    // The background's and the thumbnails' handlers together.
    void attach();
    void detach();
    // Ends a drag that the background anchored, so the next move only anchors.
    void cleardrag() {
        dragging_ = false;
        movex_ = 0;
    }
    // All twelve to `alpha` over `ms`.
    void fade(float alpha, double ms);

    float firstx() const { return thumbs_[0]->x; }
    const std::array<eng::Image*, thumbnails>& thumbs() const { return thumbs_; }

private:
    friend struct testaccess;
    bool thumbtouched(int k, eng::TouchEvent& event);
    bool backgroundtouched(eng::TouchEvent& event);
    void step();

    eng::Engine& engine_;
    scenes::hookset& hooks_;
    fader& fades_;
    const titlevariant& variant_;
    leaving leave_;

    std::array<eng::Image*, thumbnails> thumbs_{};
    // The drag state, shared by the thirteen handlers.
    float startx_ = 0, lastx_ = 0, movex_ = 0;
    bool dragging_ = false;
    std::array<bool, thumbnails> active_{};

    std::array<scenes::touchslot, thumbnails> puzzletouched_;
    scenes::touchslot backgroundtouched_;
};

}  // namespace title
