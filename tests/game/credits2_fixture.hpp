#pragma once
// The parents' section (or its earlier version) in a whole headless game, as
// the title's parents' gate leaves things: every scene registered, the
// start-up globals set, the back key handled, `started` stored false and the
// background music playing on its channel at 0.3. Helpers find the section's
// objects by name, press them and read what the device was asked to open.
#include "app/backkey.hpp"
#include "app/context.hpp"
#include "app/settings.hpp"
#include "support/game_fixture.hpp"
#include "support/param_names.hpp"
#include "text/translations.hpp"

#include <eng/audio.hpp>
#include <eng/device.hpp>
#include <eng/engine.hpp>
#include <eng/input.hpp>
#include <eng/scene.hpp>
#include <eng/storage.hpp>
#include <eng/testaudio.hpp>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace creditstest {

struct CreditsSetup {
    std::string scene = "credits2";
    std::string language = "en";
    std::string store = "google";
};

// The section's 23 objects, back to front, as the scene group holds them.
inline const std::vector<std::string> kZOrder = {
    "titlepage",   "heroship.hull", "heroship.sails", "heroship.flag1", "heroship.flag2", "heroship.flag3",
    "wave3",       "wave3b",        "morebanner",     "illustratedline", "fullcreditsline", "textObject3",
    "webbutton",   "ratebutton",    "producedline",   "moretamsel",     "tamsel1",         "tamsel2",
    "tamsel3",     "tamsel4",       "tamsel5",        "tamsel6",        "back"};

inline const std::vector<std::string> kStores = {"google", "amazon", "nook", "samsung", "apple", "windows", "other"};

class CreditsGame {
public:
    explicit CreditsGame(CreditsSetup setup = {}) : setup_(std::move(setup)), test_(gamesetup(setup_.store)) {
        test_.make();
        app::AppContext& ctx = test_.ctx();
        eng::Engine& engine = test_.engine();
        engine.setPrintEnabled(false);
        ctx.translations = &text::translations();
        ctx.language = ctx.theLang = setup_.language;
        ctx.textfactor = 5;
        app::installBackKey(ctx);

        eng::Box& box = ctx.settings();
        app::settings::writeStartupValues(box);
        box.set(app::settings::keys::started, false);  // the title has started the music
        box.save();

        eng::Audio& audio = engine.audio();
        ctx.backgroundMusic = audio.loadStream("ocean.mp3");
        eng::PlayOptions looping;
        looping.channel = app::AppContext::musicchannel;
        looping.loops = -1;
        ctx.playBackgroundMusic = audio.play(ctx.backgroundMusic, looping);
        audio.setVolume(app::AppContext::musicchannel, 0.3f);
        eng::testaudio::clear(audio);
        open(setup_.scene);
    }

    // Changes to a scene at once (no crossfade), from outside any event.
    void open(const std::string& scene) {
        eng::SceneManager& scenes = engine().scenes();
        if (!scenes.gotoScene(scene, "crossfade", 0)) throw std::runtime_error("cannot change to " + scene);
        builtat = engine().now();
        eng::Group* view = scenes.view();
        group_ = static_cast<eng::Group*>(view->child(view->numChildren() - 1));
    }

    testsupport::TestGame& test() { return test_; }
    eng::Engine& engine() { return test_.engine(); }
    app::AppContext& ctx() { return test_.ctx(); }
    eng::Audio& audio() { return engine().audio(); }
    eng::Device& device() { return engine().device(); }
    const std::string& current() { return engine().scenes().currentName(); }

    // The section's scene group, while it lasts (to the end of the crossfade out of it).
    eng::Group* group() { return group_; }
    // An object of the section by name; fails the test when it has none.
    eng::Node& at(const std::string& name) {
        eng::Node* n = enginetest::HeadlessEngine::findIn(group_, name);
        if (!n) throw std::runtime_error("the section has no " + name);
        return *n;
    }
    std::vector<std::string> order() {
        std::vector<std::string> names;
        for (size_t i = 0; i < group_->numChildren(); ++i) names.push_back(group_->child(i)->name);
        return names;
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) engine().step();
    }
    void advance(double ms) { engine().advance(ms); }
    void advanceto(double msafterbuild) {
        if (builtat + msafterbuild > engine().now()) engine().advance(builtat + msafterbuild - engine().now());
    }
    // Past the 350 ms after the build at which the back button's handler comes.
    void backattached() { advanceto(400); }

    void touch(eng::TouchPhase phase, float x, float y) { engine().touch(phase, x, y); }
    void began(float x, float y) { touch(eng::TouchPhase::Began, x, y); }
    void moved(float x, float y) { touch(eng::TouchPhase::Moved, x, y); }
    void ended(float x, float y) { touch(eng::TouchPhase::Ended, x, y); }
    void cancelled(float x, float y) { touch(eng::TouchPhase::Cancelled, x, y); }
    void tap(float x, float y) {
        began(x, y);
        ended(x, y);
    }
    void tap(const std::string& name) {
        eng::Node& n = at(name);
        tap(n.x, n.y);
    }
    bool back() { return test_.back(); }

    const std::vector<std::string>& opened() { return device().openedURLs(); }
    const std::vector<std::string>& popups() { return device().storePopups(); }

    // The audio calls of one kind ("play", "fade", "dispose" ...) since the section was built.
    std::vector<eng::testaudio::Call> calls(const std::string& what) {
        std::vector<eng::testaudio::Call> out;
        for (const eng::testaudio::Call& c : eng::testaudio::calls(audio()))
            if (c.what == what) out.push_back(c);
        return out;
    }
    // The calls that start, stop or change what plays on the music channel.
    std::vector<eng::testaudio::Call> musiccalls() {
        std::vector<eng::testaudio::Call> out;
        const int music = app::AppContext::musicchannel;
        for (const eng::testaudio::Call& c : eng::testaudio::calls(audio())) {
            const bool all = c.what == "stopall" || c.what == "master" || (c.what == "stop" && c.channel == 0);
            const bool onmusic = c.channel == music && (c.what == "play" || c.what == "stop" || c.what == "volume" ||
                                                        c.what == "fade" || c.what == "fadeout");
            if (all || onmusic) out.push_back(c);
        }
        return out;
    }

    double builtat = 0;

private:
    static testsupport::GameSetup gamesetup(const std::string& store) {
        testsupport::GameSetup s;
        s.withStore(store);
        return s;
    }

    CreditsSetup setup_;
    testsupport::TestGame test_;
    eng::Group* group_ = nullptr;
};

}  // namespace creditstest
