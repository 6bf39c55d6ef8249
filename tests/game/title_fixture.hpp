#pragma once
// A headless engine showing the title menu (or one of its earlier versions) on
// a settings box prepared as start-up leaves it, with stand-in scenes to leave
// to and helpers for the virtual finger. The engine's frame rate can be set,
// so that times between frames can be looked at.
#include "app/config.hpp"
#include "app/context.hpp"
#include "app/settings.hpp"
#include "scenes/title/register.hpp"
#include "scenes/title/title.hpp"
#include "support/game_fixture.hpp"
#include "support/title_access.hpp"
#include "text/translations.hpp"

#include <eng/audio.hpp>
#include <eng/device.hpp>
#include <eng/engine.hpp>
#include <eng/input.hpp>
#include <eng/scene.hpp>
#include <eng/storage.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace titletest {

struct TitleSetup {
    std::string scene = "title";
    std::string language = "en";
    std::string store = "google";
    int fps = 30;
    // Run on the box after start-up's values (puzzleplace 100, started true ...).
    std::function<void(eng::Box&)> settings;
    // Scenes that exist besides the title: each a stand-in that only records
    // that it was built. Puzzle scenes not named here do not exist.
    std::vector<std::string> scenes = {"puzzle1", "credits2"};

    TitleSetup& on(std::string name) {
        scene = std::move(name);
        return *this;
    }
};

// The title menu and its two earlier versions: the strip, gate and panel tests
// run over all three, with what sets them apart in this table.
inline const std::vector<std::string> kTitleScenes = {"title", "titlesounds", "titlesounds2"};

struct TitleDifferences {
    double puzzledelay;      // before scenes 2 to 12 are asked for
    double parentsdelay;     // before the parents' section is asked for
    bool tappedstaysdimmed;  // a tapped thumbnail 2 to 12 stays at 0.5 while the title fades out
    bool earlierlinks;       // the banner's hold opens the earlier versions' links
    bool delayedhandlers;    // the touch handlers come 350 ms after the build
};

inline TitleDifferences differences(const std::string& scene) {
    if (scene == "title") return {100, 100, true, false, true};
    return {0, 0, false, true, false};
}

// A scene that builds an empty group and notes its name.
class StandIn : public eng::Scene {
public:
    StandIn(eng::Engine& engine, std::string name, std::vector<std::string>& built)
        : engine_(engine), name_(std::move(name)), built_(built) {}
    eng::Group* create() override {
        built_.push_back(name_);
        eng::Group* g = engine_.newGroup();
        g->name = "standin:" + name_;
        return g;
    }

private:
    eng::Engine& engine_;
    std::string name_;
    std::vector<std::string>& built_;
};

class TitleGame {
public:
    explicit TitleGame(TitleSetup setup = {}) : setup_(std::move(setup)) {
        eng::HostConfig host;
        host.headless = true;
        host.assetDir = TEST_ASSET_DIR;
        host.dataDir = (dir_.path() / "data").string();
        host.documentsDir = (dir_.path() / "documents").string();
        std::filesystem::create_directories(host.dataDir);
        std::filesystem::create_directories(host.documentsDir);
        host.localeLanguage = setup_.language;
        host.localeIdentifier = setup_.language;
        host = app::config::hostConfig(host);
        host.fps = setup_.fps;
        engine_ = std::make_unique<eng::Engine>(host);
        eng::testaudio::record(engine_->audio());
        ctx_ = std::make_unique<app::AppContext>(*engine_);
        ctx_->store = testsupport::storeNamed(setup_.store);
        ctx_->translations = &text::translations();
        ctx_->language = setup_.language;
        ctx_->theLang = setup_.language;
        ctx_->textfactor = 5;
        engine_->setPrintEnabled(false);
        // The titles, and only the scenes a test names besides them.
        registerTitleScene(*ctx_);
        for (const std::string& name : setup_.scenes) standin(name);

        eng::Box& b = box();
        app::settings::writeStartupValues(b);
        if (setup_.settings) setup_.settings(b);
        b.save();

        // The music as the splash leaves it: loaded, started silent, stopped.
        eng::Audio& audio = engine_->audio();
        ctx_->backgroundMusic = audio.loadStream("ocean.mp3");
        eng::PlayOptions looping;
        looping.channel = app::AppContext::musicchannel;
        looping.loops = -1;
        audio.setVolume(app::AppContext::musicchannel, 0);
        ctx_->playBackgroundMusic = audio.play(ctx_->backgroundMusic, looping);
        audio.stopAll();
        eng::testaudio::clear(audio);
        open(setup_.scene);
    }
    ~TitleGame() {
        ctx_.reset();
        engine_.reset();
    }

    // Changes to a scene at once (no crossfade), from outside any event.
    void open(const std::string& scene) {
        if (!engine_->scenes().gotoScene(scene, "crossfade", 0))
            throw std::runtime_error("cannot change to " + scene);
        builtat = engine_->now();
        title_ = dynamic_cast<title::TitleScene*>(engine_->scenes().current());
        titlename_ = scene;
    }
    // Comes back to the title after a change the title asked for has ended.
    void reopen() {
        advance(1100);
        open(setup_.scene);
    }

    void standin(const std::string& name) {
        engine_->scenes().registerScene(name,
                                        [this, name] { return std::make_unique<StandIn>(*engine_, name, built); });
    }

    eng::Engine& engine() { return *engine_; }
    app::AppContext& ctx() { return *ctx_; }
    eng::Box& box() { return ctx_->settings(); }
    eng::Audio& audio() { return engine_->audio(); }
    // The title last opened, while its module is loaded (until the end of the
    // crossfade out of it).
    title::TitleScene& scene() {
        if (!title_ || !engine_->scenes().isLoaded(titlename_)) throw std::runtime_error("no title scene loaded");
        return *title_;
    }
    // The title's parts, through the tests' one way in.
    title::testaccess state() { return title::testaccess(scene()); }
    eng::Node* thumb(int k) { return state().thumbnails[static_cast<size_t>(k - 1)]; }
    float stripx() { return state().thumbnails[0]->x; }

    void frames(int count) {
        for (int i = 0; i < count; ++i) engine_->step();
    }
    void advance(double ms) { engine_->advance(ms); }
    // Past the 350 ms after the build at which the title's handlers are attached.
    void handlersattached() { advanceto(400); }
    void advanceto(double msafterbuild) {
        if (builtat + msafterbuild > engine_->now()) engine_->advance(builtat + msafterbuild - engine_->now());
    }

    void touch(eng::TouchPhase phase, float x, float y) { engine_->touch(phase, x, y); }
    void began(float x, float y) { touch(eng::TouchPhase::Began, x, y); }
    void moved(float x, float y) { touch(eng::TouchPhase::Moved, x, y); }
    void ended(float x, float y) { touch(eng::TouchPhase::Ended, x, y); }
    void cancelled(float x, float y) { touch(eng::TouchPhase::Cancelled, x, y); }
    void tap(float x, float y) {
        began(x, y);
        ended(x, y);
    }
    // Holds the finger down at (x, y) over `count` frame ticks.
    void hold(float x, float y, int count) {
        began(x, y);
        frames(count);
    }

    // The audio calls of one kind ("play", "fade", "volume" ...) since the last clear.
    std::vector<eng::testaudio::Call> calls(const std::string& what) {
        std::vector<eng::testaudio::Call> out;
        for (const eng::testaudio::Call& c : eng::testaudio::calls(audio()))
            if (c.what == what) out.push_back(c);
        return out;
    }

    // The names of the scene group's children, back to front.
    std::vector<std::string> order() {
        std::vector<std::string> names;
        eng::Group* g = state().scenegroup;
        for (size_t i = 0; i < g->numChildren(); ++i) names.push_back(g->child(i)->name);
        return names;
    }

    // A key of the settings box as the device's storage holds it (what was
    // saved), read by a second engine on the same data folder.
    std::optional<eng::BoxValue> persisted(const std::string& key) {
        eng::HostConfig host;
        host.headless = true;
        host.assetDir = TEST_ASSET_DIR;
        host.dataDir = (dir_.path() / "data").string();
        host.documentsDir = (dir_.path() / "documents").string();
        eng::Engine reader(host);
        return reader.storage().open("settings").get(key);
    }

    std::vector<std::string> built;  // the stand-in scenes built so far, in order
    double builtat = 0;              // when the scene on show was built

private:
    testsupport::TempDir dir_;
    TitleSetup setup_;
    title::TitleScene* title_ = nullptr;
    std::string titlename_;
    std::unique_ptr<eng::Engine> engine_;
    std::unique_ptr<app::AppContext> ctx_;
};

}  // namespace titletest
