/*
 * Turns long presses on the banner picture, its close button and the parents' button into actions.
 * A touch goes to the control's gate, which dims the control, shows its hint and switches counting
 * on; a frame listener then ticks the gate until the hold is complete and runs the action. Letting
 * go or sliding off switches counting off and clears the count. The controls and hints must exist
 * before `start` hands them to the gates, and touches arrive only after `attachbanner` and
 * `attachparents`.
 */
#include "scenes/title/gates.hpp"

#include "scenes/shared/button.hpp"
#include "scenes/shared/placedimage.hpp"
#include "scenes/shared/textfit.hpp"
#include "scenes/title/layout.hpp"

namespace title {

// ---- one gate ----

void holdgate::set(eng::Node* control, std::vector<eng::Node*> dimmed, eng::Text* hint,
                   std::function<void(bool)> counting) {
    control_ = control;
    dimmed_ = std::move(dimmed);
    hint_ = hint;
    counting_ = std::move(counting);
}

void holdgate::reset(fader& fades) {
    count_ = 0;
    fades.fade(hint_, 0, 400);
}

bool holdgate::touch(eng::Engine& engine, fader& fades, const eng::SoundRef& sound, const eng::TouchEvent& event) {
    using P = eng::TouchPhase;
    // A press during the banner's fade-in takes over from the fade.
    auto dim = [&](float alpha) {
        for (eng::Node* o : dimmed_) fades.set(o, alpha);
    };
    auto rest = [&] {
        counting_(false);
        reset(fades);
        dim(1);
    };
    if (event.phase == P::Began) {
        dim(0.5f);
        active_ = true;
        fades.fade(hint_, 1, 400);
        engine.setFocus(control_);
        if (sound) engine.audio().play(sound);
        counting_(true);
    } else if (event.phase == P::Moved && active_) {
        // Counting starts in Began alone, so a finger that slides off loses its progress, and
        // sliding back inside does not resume it.
        if (scenes::withinbounds(*control_, event.x, event.y)) dim(0.5f);
        else rest();
    } else if (engine.focus() == control_) {
        engine.setFocus(nullptr);
    }
    if (event.phase == P::Ended || (event.phase == P::Cancelled && active_)) {
        active_ = false;
        rest();
        if (engine.focus() == control_) engine.setFocus(nullptr);
    }
    return true;
}

// ---- the parents' button ----

void gates::makeparentsbutton(bool bannershown) {
    const std::string& lang = app_.language;
    const buttonplaces at = buttonplacesfor(bannershown);
    parentscircle_ = scenes::placedimage(engine_, nullptr, "parentscircle", "parentscircle.png", 155, 77, at.parentsx,
                                         at.parentsy, 1.1f);
    if (parentslabelisimage(lang)) {
        parentslabel_ = scenes::placedimage(engine_, nullptr, "parentslabel", "parents-button-" + lang + ".png", 112,
                                            28, at.parentsx, at.parentsy, 0.9f);
    } else {
        eng::Text* t = titletext(engine_, "parentslabel", app_.tr("Parents"), "CoolveticaRg-Regular",
                                 parentslabelsize(lang), {1, 1, 1, 1}, at.parentsx,
                                 at.parentsy - 7 + app_.textfactor);
        // Set before the fit, which measures the text through its transform. The circle is 155
        // wide at scale 1.1, so 170.5; less 14 on both sides, the label has 142.5.
        t->xScale = t->yScale = 0.9f;
        // Inside the circle's plate, clear of its rim.
        const scenes::stagebox circle = scenes::boxof(*parentscircle_);
        scenes::fitwithin(*t, circle.x0 + 14, circle.x1 - 14);
        parentslabel_ = t;
    }
}

void gates::makeparentshint() {
    parentshint_ = titletext(engine_, "parentshint", app_.tr("Hold for 3 seconds"), "system", 12,
                             {0.98f, 0.945f, 0.867f, 1}, parentscircle_->x + parentshintdx(app_.language),
                             parentscircle_->y - 42, 0);
    scenes::fitwithin(*parentshint_, kStageMargin, kStageRight - kStageMargin, kStageMargin,
                      kStageBottom - kStageMargin);
}

void gates::hideparents() {
    // Visibility is used rather than alpha, because the gate writes alpha 1 to both parts when a
    // press ends.
    parentscircle_->isVisible = false;
    parentslabel_->isVisible = false;
}

void gates::start(const eng::SoundRef& buttonsound, std::function<void()> toparents) {
    // Only the address is kept, so the caller's sound reference has to outlive the gates' touch
    // handlers.
    buttonsound_ = &buttonsound;
    toparents_ = std::move(toparents);
    parentsgate_.set(parentscircle_, {parentscircle_, parentslabel_}, parentshint_,
                     [this](bool on) { parentsdown_ = on; });
    // Makes the counting callback of a banner gate: on adds the given listener to its slot, off
    // removes it. A slot holds one listener at a time, so a repeated press cannot count twice per
    // frame.
    auto counter = [this](scenes::frameslot& slot, void (gates::*listener)()) {
        return [this, &slot, listener](bool on) {
            if (on) slot.add(hooks_, [this, listener] { (this->*listener)(); });
            else slot.remove();
        };
    };
    adgate_.set(banner_.picture(), {banner_.picture()}, banner_.adhint(), counter(listenforad_, &gates::listenforad));
    removegate_.set(banner_.closebutton(), {banner_.closebutton()}, banner_.removehint(),
                    counter(listenforremove_, &gates::listenforremove));

    adtouched_.set(hooks_, banner_.picture(), [this](eng::TouchEvent& e) {
        return bannertouch(adgate_, e);
    });
    removetouched_.set(hooks_, banner_.closebutton(), [this](eng::TouchEvent& e) {
        return bannertouch(removegate_, e);
    });
    parentstouched_.set(hooks_, parentscircle_, [this](eng::TouchEvent& e) {
        return parentsgate_.touch(engine_, fades_, *buttonsound_, e);
    });
    // Unlike the banner's listeners this one runs from here until the hook set is released;
    // `parentsdown_` tells it whether to count.
    listenforparents_.add(hooks_, [this] { listenforparents(); });
}

void gates::attachbanner() {
    removetouched_.attach();
    adtouched_.attach();
}

void gates::attachparents() { parentstouched_.attach(); }

// ---- touches and counters ----

// The banner's two gates count with a frame listener of their own while held.
bool gates::bannertouch(holdgate& gate, const eng::TouchEvent& event) {
    // Once the banner is closing or gone it takes no touch.
    if (!banner_.shown()) {
        // A finger may still rest on the close button when its hold completes. Passing its release
        // on to the gate would set the button back to alpha 1 in the middle of the fade-out.
        gate.disarm();
        return false;
    }
    return gate.touch(engine_, fades_, *buttonsound_, event);
}

void gates::listenforparents() {
    strip_.cleardrag();
    if (!parentsdown_) return;
    if (!parentsgate_.tick()) return;
    toparents_();
    parentsgate_.clearcount();
}

void gates::listenforad() {
    strip_.cleardrag();
    if (!adgate_.tick()) return;
    adgate_.clearcount();
    listenforad_.remove();
    fades_.fade(banner_.adhint(), 0, 400);
    // Written directly, since the press already stopped the picture's fade when it dimmed it.
    banner_.picture()->alpha = 1;
    if (engine_.focus() == banner_.picture()) engine_.setFocus(nullptr);
    banner_.openlink();
}

void gates::listenforremove() {
    strip_.cleardrag();
    if (!removegate_.tick()) return;
    if (engine_.focus() == banner_.closebutton()) engine_.setFocus(nullptr);
    // Fades out the close button and its hint too, so neither is restored here as the picture is
    // after an ad hold.
    banner_.remove();
    removegate_.clearcount();
    listenforremove_.remove();
}

}  // namespace title
