// The hold gates: the parents' button, the banner's picture and its close
// button act only on the 101st frame tick of a hold, while their hint shows.
#include "scenes/title/title.hpp"

#include "scenes/title/layout.hpp"

#include <eng/device.hpp>
#include <eng/storage.hpp>

namespace title {

void TitleScene::showhint(eng::Text* hint, bool shown) { fade(hint, shown ? 1.f : 0.f, 400); }

void TitleScene::resetgate(holdgate& gate) {
    gate.count = 0;
    showhint(gate.hint, false);
}

// The touch rule every gate shares. `counting` starts (true) or stops (false)
// the gate's counter. A slide off the control, and any end of the holding
// touch, wherever the finger is, sets the gate back to rest.
bool TitleScene::holdtouch(holdgate& gate, eng::Node* control, const std::vector<eng::Node*>& dimmed,
                           const std::function<void(bool)>& counting, eng::TouchEvent& event) {
    eng::Engine& engine = engine_;
    using P = eng::TouchPhase;
    // A press during the banner's fade-in takes over from the fade.
    auto dim = [&](float alpha) {
        for (eng::Node* o : dimmed) setalpha(o, alpha);
    };
    auto rest = [&] {
        counting(false);
        resetgate(gate);
        dim(1);
    };
    if (event.phase == P::Began) {
        dim(0.5f);
        gate.active = true;
        showhint(gate.hint, true);
        engine.setFocus(control);
        if (const eng::SoundRef& sound = s_.buttonsound) engine.audio().play(sound);
        counting(true);
    } else if (event.phase == P::Moved && gate.active) {
        if (withinbounds(*control, event.x, event.y)) dim(0.5f);
        else rest();
    } else if (engine.focus() == control) {
        engine.setFocus(nullptr);
    }
    if (event.phase == P::Ended || (event.phase == P::Cancelled && gate.active)) {
        gate.active = false;
        rest();
        if (engine.focus() == control) engine.setFocus(nullptr);
    }
    return true;
}

bool TitleScene::parentstouched(eng::TouchEvent& event) {
    return holdtouch(s_.parentsgate, s_.parentscircle, {s_.parentscircle, s_.parentslabel},
                     [this](bool on) { s_.parentsdown = on; }, event);
}

// The banner's two gates count with a frame listener of their own while held.
bool TitleScene::bannertouch(holdgate& gate, eng::Node* control, frameslot& counter, void (TitleScene::*listener)(),
                             eng::TouchEvent& event) {
    // Once the banner is closing or gone it takes no touch.
    if (!s_.bannershown) {
        gate.active = false;
        return false;
    }
    return holdtouch(gate, control, {control}, [this, &counter, listener](bool on) {
        if (on) counter.add(engine_, [this, listener] { (this->*listener)(); });
        else counter.remove(engine_);
    }, event);
}

bool TitleScene::adtouched(eng::TouchEvent& event) {
    return bannertouch(s_.adgate, s_.bannerpicture, s_.listenforad, &TitleScene::listenforad, event);
}

bool TitleScene::removetouched(eng::TouchEvent& event) {
    return bannertouch(s_.removegate, s_.closebutton, s_.listenforremove, &TitleScene::listenforremove, event);
}

void TitleScene::listenforparents() {
    s_.dragging = false;
    s_.movex = 0;
    if (!s_.parentsdown) return;
    if (++s_.parentsgate.count <= kHoldFrames) return;
    if (!engine_.scenes().hasScene("credits2")) {
        // No parents' section yet: the hold only ends.
        s_.parentsdown = false;
        resetgate(s_.parentsgate);
        s_.parentscircle->alpha = s_.parentslabel->alpha = 1;
        return;
    }
    s_.keepmusic = true;
    leave("credits2", variant_.parentsdelay);
    s_.parentsgate.count = 0;
}

void TitleScene::listenforad() {
    s_.dragging = false;
    s_.movex = 0;
    if (++s_.adgate.count <= kHoldFrames) return;
    s_.adgate.count = 0;
    s_.listenforad.remove(engine_);
    showhint(s_.adhint, false);
    s_.bannerpicture->alpha = 1;
    if (engine_.focus() == s_.bannerpicture) engine_.setFocus(nullptr);
    const bannertarget target = bannerlink(app_.store, variant_.links, s_.pickedad);
    eng::Device& device = engine_.device();
    if (!target.url.empty()) device.openURL(target.url);
    if (!target.storepopup.empty()) device.showStorePopup(target.storepopup);
}

void TitleScene::listenforremove() {
    s_.dragging = false;
    s_.movex = 0;
    if (++s_.removegate.count <= kHoldFrames) return;
    if (engine_.focus() == s_.closebutton) engine_.setFocus(nullptr);
    for (eng::Node* o : {static_cast<eng::Node*>(s_.bannerpicture), static_cast<eng::Node*>(s_.bannertext),
                         static_cast<eng::Node*>(s_.bannerplate), static_cast<eng::Node*>(s_.closebutton),
                         static_cast<eng::Node*>(s_.removehint)})
        fade(o, 0, 600);
    eng::Box& box = app_.settings();
    box.set(app::settings::keys::adsactive3, false);
    box.save();
    s_.bannershown = false;
    s_.removegate.count = 0;
    s_.listenforremove.remove(engine_);
}

}  // namespace title
