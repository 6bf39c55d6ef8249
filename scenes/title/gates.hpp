#pragma once
// The hold gates: the parents' button, the banner's picture and its close
// button act only on the 101st frame tick of a hold, while their hint shows.
// The gates own the parents' button (circle, label, hint); the banner's two
// gates work on the banner's picture and close button.
#include "app/context.hpp"
#include "scenes/shared/slots.hpp"
#include "scenes/title/banner.hpp"
#include "scenes/title/fader.hpp"
#include "scenes/title/strip.hpp"
#include "scenes/title/variant.hpp"

#include <eng/audio.hpp>
#include <eng/display.hpp>
#include <eng/engine.hpp>
#include <eng/input.hpp>

#include <functional>
#include <vector>

namespace title {

struct testaccess;

// One hold gate: its control, what dims while it is held, its hint and its count.
class holdgate {
public:
    static constexpr int holdframes = 100;  // the gate acts on the tick that takes its count above this

    // `counting` starts (true) or stops (false) the gate's counter.
    void set(eng::Node* control, std::vector<eng::Node*> dimmed, eng::Text* hint, std::function<void(bool)> counting);
    // The touch rule every gate shares. A slide off the control, and any end
    // of the holding touch wherever the finger is, set the gate back to rest.
    bool touch(eng::Engine& engine, fader& fades, const eng::SoundRef& sound, const eng::TouchEvent& event);
    // One counted tick: true on the one that takes the count above 100.
    bool tick() { return ++count_ > holdframes; }
    // The count back to 0 and the hint out.
    void reset(fader& fades);

    eng::Node* control() const { return control_; }
    bool active() const { return active_; }
    void disarm() { active_ = false; }
    void clearcount() { count_ = 0; }

private:
    friend struct testaccess;
    eng::Node* control_ = nullptr;
    std::vector<eng::Node*> dimmed_;
    eng::Text* hint_ = nullptr;
    std::function<void(bool)> counting_;
    int count_ = 0;
    bool active_ = false;
};

class gates {
public:
    gates(app::AppContext& app, scenes::hookset& hooks, fader& fades, const titlevariant& variant, strip& strip,
          banner& banner)
        : app_(app), engine_(app.engine), hooks_(hooks), fades_(fades), variant_(variant), strip_(strip),
          banner_(banner) {}
    gates(const gates&) = delete;
    gates& operator=(const gates&) = delete;

    // The parents' circle and label, outside any group, where they stand with
    // or without the banner.
    void makeparentsbutton(bool bannershown);
    // The parents' hint over the circle, at alpha 0.
    void makeparentshint();
    // The three touch handlers (off) and the parents' counter, which runs from
    // the next frame on; `toparents` leaves for the parents' section.
    void start(const eng::SoundRef& buttonsound, std::function<void()> toparents);
    // The three touch handlers on.
    void attachbanner();
    void attachparents();
    // On the other store's build the parents' button is hidden.
    void hideparents();

    eng::Image* parentscircle() const { return parentscircle_; }
    eng::Node* parentslabel() const { return parentslabel_; }
    eng::Text* parentshint() const { return parentshint_; }

private:
    friend struct testaccess;
    bool bannertouch(holdgate& gate, const eng::TouchEvent& event);
    void listenforparents();
    void listenforad();
    void listenforremove();

    app::AppContext& app_;
    eng::Engine& engine_;
    scenes::hookset& hooks_;
    fader& fades_;
    const titlevariant& variant_;
    strip& strip_;
    banner& banner_;
    const eng::SoundRef* buttonsound_ = nullptr;
    std::function<void()> toparents_;

    eng::Image* parentscircle_ = nullptr;
    eng::Node* parentslabel_ = nullptr;  // an image in English, else a text
    eng::Text* parentshint_ = nullptr;

    bool parentsdown_ = false;
    holdgate parentsgate_, adgate_, removegate_;
    scenes::touchslot parentstouched_, adtouched_, removetouched_;
    scenes::frameslot listenforparents_, listenforad_, listenforremove_;
};

}  // namespace title
