#pragma once
// A whole headless game for tests: its own temporary data and documents folders,
// which outlive relaunches (so a test can play several launches in a row), a
// locale, a store, and helpers to move the virtual clock and find objects.
#include "game/game.hpp"
#include "support/engine_fixture.hpp"

#include <eng/device.hpp>
#include <eng/display.hpp>
#include <eng/engine.hpp>
#include <eng/scene.hpp>
#include <eng/storage.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

namespace testsupport {

// A folder under the system's temporary folder, removed with everything in it.
using TempDir = enginetest::TempFolder;

// The store selector of one store by its CMake name: google, amazon, nook,
// samsung, apple, windows, other.
inline app::StoreSelector storeNamed(std::string_view name) {
    app::StoreSelector s;
    if (name == "google") s.googleapp = true;
    else if (name == "amazon") s.amazonapp = true;
    else if (name == "nook") s.nookapp = true;
    else if (name == "samsung") s.samsungapp = true;
    else if (name == "apple") s.appleapp = true;
    else if (name == "windows") s.windowsapp = true;
    else if (name == "other") s.otherapp = true;
    else ADD_FAILURE() << "unknown store " << name;
    return s;
}

struct GameSetup {
    std::string locale = "en_US";                 // as --locale takes it
    std::string platform = "Android";
    std::optional<app::StoreSelector> store;      // the build's store when not given
    int windowWidth = 960, windowHeight = 640;

    GameSetup& withLocale(std::string code) { locale = std::move(code); return *this; }
    GameSetup& withPlatform(std::string name) { platform = std::move(name); return *this; }
    GameSetup& withStore(std::string_view name) { store = storeNamed(name); return *this; }
};

class TestGame {
public:
    explicit TestGame(GameSetup setup = {}) : setup_(std::move(setup)) {
        enginetest::headlessConfig(dir_.path());  // makes the two folders
    }

    std::filesystem::path dataDir() const { return dir_.path() / "data"; }
    std::filesystem::path documentsDir() const { return dir_.path() / "documents"; }
    GameSetup& setup() { return setup_; }

    // Makes a fresh game on the same folders (a new launch of the app), with the
    // scenes registered but the entry script not yet run.
    game::Game& make() {
        game_.reset();
        eng::HostConfig host = enginetest::headlessConfig(dir_.path());
        host.windowWidth = setup_.windowWidth;
        host.windowHeight = setup_.windowHeight;
        const app::Locale locale = app::localeFromCode(setup_.locale);
        host.localeLanguage = locale.language;
        host.localeIdentifier = locale.identifier;
        host.platformName = setup_.platform;
        game_ = std::make_unique<game::Game>(game::GameOptions{host, setup_.store});
        eng::testaudio::record(game_->engine().audio());
        return *game_;
    }
    // A new launch: makes the game and runs the entry script.
    game::Game& launch() {
        make();
        startMs_ = game_->engine().now();
        game_->start();
        return *game_;
    }
    // Launches and plays on until the title has faded in.
    game::Game& launchToTitle() {
        launch();
        advanceTo(titleShownAt);
        return *game_;
    }
    // Ends the run (the app is closed).
    void close() { game_.reset(); }

    game::Game& game() { return *game_; }
    eng::Engine& engine() { return game_->engine(); }
    app::AppContext& ctx() { return game_->context(); }
    eng::Box& settings() { return ctx().settings(); }

    // Time since the entry script started.
    double elapsed() const { return game_->engine().now() - startMs_; }
    void advance(double ms) { engine().advance(ms); }
    void advanceTo(double msSinceStart) {
        if (msSinceStart > elapsed()) engine().advance(msSinceStart - elapsed());
    }

    bool back(eng::KeyPhase phase = eng::KeyPhase::Down) { return engine().key("back", phase); }

    // The first object of that name in the display tree, front to back; nullptr if none.
    eng::Node* find(std::string_view name) const {
        return enginetest::HeadlessEngine::findIn(game_->engine().stage(), name);
    }

    // Plain files in the documents folder, read and written behind the game's back.
    std::optional<std::string> readDocument(const std::string& name) const {
        std::ifstream in(documentsDir() / name, std::ios::binary);
        if (!in) return std::nullopt;
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void writeDocument(const std::string& name, const std::string& text) const {
        std::ofstream(documentsDir() / name, std::ios::binary) << text;
    }

    // When the first title has faded in: the hand-over at 4500 ms and a 1000 ms
    // crossfade, with a few frames to spare.
    static constexpr double titleShownAt = 4500 + 1000 + 200;

private:
    TempDir dir_;
    GameSetup setup_;
    std::unique_ptr<game::Game> game_;
    double startMs_ = 0;
};

// A scene that keeps the back-key contract the way every scene but the title
// does: its frame listener `listenforback`, registered first, on a frame with
// `switchscene` raised removes itself (its teardown) and 100 ms later asks for
// "title". It counts its teardowns in `teardowns`.
class BackListeningScene : public eng::Scene {
public:
    BackListeningScene(app::AppContext& ctx, int& teardowns) : ctx_(ctx), teardowns_(teardowns) {}
    eng::Group* create() override {
        eng::Engine& engine = ctx_.engine;
        eng::Group* group = engine.newGroup();
        group->name = "backlisteningscene";
        listener_ = engine.addFrameListener([this] {
            if (!ctx_.switchscene) return;
            ctx_.engine.removeFrameListener(listener_);
            ++teardowns_;
            ctx_.engine.after(100, [this] { ctx_.engine.scenes().gotoScene("title", "crossfade"); });
        });
        return group;
    }

private:
    app::AppContext& ctx_;
    int& teardowns_;
    eng::ListenerId listener_ = 0;
};

inline void registerBackListeningScene(app::AppContext& ctx, const std::string& name, int& teardowns) {
    ctx.engine.scenes().registerScene(
        name, [&ctx, &teardowns] { return std::make_unique<BackListeningScene>(ctx, teardowns); });
}

}  // namespace testsupport
