#pragma once
// A headless game showing one puzzle scene, built with a fixed clock second so
// its deal is known, and helpers to drag its pieces with the virtual finger.
#include "scenes/puzzle/puzzlescene.hpp"
#include "scenes/puzzle/register.hpp"
#include "scenes/puzzles/definitions.hpp"
#include "support/puzzle_access.hpp"
#include "support/game_fixture.hpp"

#include <eng/audio.hpp>
#include <eng/engine.hpp>
#include <eng/input.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace puzzletest {

struct SceneSetup {
    int pieces = 9;
    bool backhelp = true;
    bool outline = true;
    std::int64_t clock = 1700000000;  // the second at which the scene is built
    int windowWidth = 960, windowHeight = 640;  // content scale 0.5: the double set
    const puzzle::scenedefinition* definition = nullptr;  // scene 1's when null
    // Registered as the game registers its scenes, checked first (the clock is
    // then the engine's, not `clock`).
    bool registered = false;
    std::function<void(eng::Box&)> alter = {};  // changes the settings box after the values above
};

class PuzzleGame {
public:
    explicit PuzzleGame(SceneSetup setup = {}) : setup_(setup) {
        game_.setup().windowWidth = setup.windowWidth;
        game_.setup().windowHeight = setup.windowHeight;
        game_.make();
        eng::Box& box = game_.settings();
        box.set("numberofpieces", static_cast<double>(setup.pieces));
        box.set("backhelp", setup.backhelp);
        box.set("outline", setup.outline);
        box.set("margin", 40.0);
        if (setup.alter) setup.alter(box);
        const puzzle::scenedefinition* def =
            setup.definition ? setup.definition : puzzles::finddefinition("puzzle1");
        if (!def) throw std::runtime_error("no definition of puzzle1");
        app::AppContext& ctx = game_.ctx();
        if (setup.registered) {
            puzzle::registerPuzzleScene(ctx, "puzzletest", *def);
        } else {
            engine().scenes().registerScene("puzzletest", [this, &ctx, def] {
                auto scene = std::make_unique<puzzle::PuzzleScene>(ctx, *def);
                const std::int64_t clock = setup_.clock;
                scene->clockseconds = [clock] { return clock; };
                scene_ = scene.get();
                return scene;
            });
        }
        engine().scenes().gotoScene("puzzletest", "crossfade");
        if (setup.registered) scene_ = dynamic_cast<puzzle::PuzzleScene*>(engine().scenes().current());
        // Past the crossfade, when touches reach the scene.
        engine().advance(1100);
        if (!scene_) throw std::runtime_error("the puzzle scene was not built");
        eng::testaudio::clear(engine().audio());
    }

    eng::Engine& engine() { return game_.engine(); }
    testsupport::TestGame& testgame() { return game_; }
    puzzle::PuzzleScene& scene() { return *scene_; }
    // The parts' state, through the tests' one way in.
    puzzle::testaccess state() { return puzzle::testaccess(*scene_); }
    eng::Node* piece(int k) { return state().pieces[k]; }
    int n() { return state().numberofpieces; }

    void frames(int count) {
        for (int i = 0; i < count; ++i) engine().step();
    }
    void touch(eng::TouchPhase phase, float x, float y) { engine().touch(phase, x, y); }
    void began(float x, float y) { touch(eng::TouchPhase::Began, x, y); }
    void moved(float x, float y) { touch(eng::TouchPhase::Moved, x, y); }
    void ended(float x, float y) { touch(eng::TouchPhase::Ended, x, y); }
    void cancelled(float x, float y) { touch(eng::TouchPhase::Cancelled, x, y); }

    // Takes piece k at its anchor, carries it in a few frames to (x, y) and lets go.
    void drag(int k, float x, float y, int framesBetween = 1) {
        eng::Node* p = piece(k);
        const float fromx = p->x, fromy = p->y;
        began(fromx, fromy);
        frames(framesBetween);
        moved((fromx + x) / 2, (fromy + y) / 2);
        frames(framesBetween);
        moved(x, y);
        frames(framesBetween);
        ended(x, y);
    }

    // The dealt, unplaced pieces resting in the tray.
    std::vector<int> traypieces() {
        std::vector<int> out;
        for (int k = 1; k <= n(); ++k)
            if (!state().pieceplaced[k] && piece(k)->isVisible) out.push_back(k);
        return out;
    }

    // The files played since the last clearCalls, in order.
    std::vector<std::string> played() {
        std::vector<std::string> out;
        for (const eng::testaudio::Call& call : eng::testaudio::calls(engine().audio()))
            if (call.what == "play") out.push_back(call.file);
        return out;
    }

    // Position in the scene group, back to front.
    size_t layer(const eng::Node* node) {
        eng::Group* g = state().scenegroup;
        for (size_t i = 0; i < g->numChildren(); ++i)
            if (g->child(i) == node) return i;
        ADD_FAILURE() << "not in the scene group";
        return 0;
    }

private:
    SceneSetup setup_;
    testsupport::TestGame game_;
    puzzle::PuzzleScene* scene_ = nullptr;
};

}  // namespace puzzletest
