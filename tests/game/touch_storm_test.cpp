// A child mashing the screen: seeded random touches (taps, drags, long holds,
// cancelled touches, a touch taken away as when the window loses focus), back-key
// presses in the middle of them and pauses, over every scene of the game. Taps
// wander on by themselves (a thumbnail opens its puzzle, back returns, an alert
// may end the game and the game is launched again). Nothing crashes (the sanitizer
// build runs it), no warning is printed, nothing the title keeps behind its hold
// gates (links, store pop-ups, the parents' section) opens unless a finger has
// been held down for the gate's hundred frames, and afterwards the scene still
// answers the back key.
//
// A longer stress run, repeatable by its seed:
//   SKALLOWIN_STORM_EVENTS=1000000 SKALLOWIN_STORM_SEED=7
//   build-test/tests/game_tests --gtest_filter='*TouchStorm*'
// (both variables set in the environment). A failure prints the storm's last
// events before it.
#include "support/game_fixture.hpp"

#include <eng/device.hpp>
#include <eng/engine.hpp>
#include <eng/events.hpp>
#include <eng/input.hpp>
#include <eng/scene.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

long envNumber(const char* name, long fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    return (*end == '\0' && v > 0) ? v : fallback;
}

bool isTitle(const std::string& scene) { return scene.rfind("title", 0) == 0; }

// A hold gate opens on the 101st frame its finger stays on it; the title asks
// for the parents' section a little after that, when the finger may have lifted.
constexpr double kGateHoldMs = 100 * 1000.0 / 30 - 1;
constexpr double kGateLeaveMs = 400;

// The finger as the storm moves it, and what the game opened while it did.
class Storm : public eng::EventObserver {
public:
    Storm(testsupport::TestGame& game, uint32_t seed) : game_(game), random_(seed) {}

    void onEvent(const eng::EngineEvent& event, double atMs) override {
        const bool gated = event.kind == eng::EventKind::UrlOpened || event.kind == eng::EventKind::StorePopup ||
                           (event.kind == eng::EventKind::SceneRequested && event.subject.rfind("credits2", 0) == 0);
        if (event.kind == eng::EventKind::SceneRequested || event.kind == eng::EventKind::UrlOpened ||
            event.kind == eng::EventKind::StorePopup)
            note(eng::describe(event));
        if (!gated || !isTitle(game_.engine().scenes().currentName())) return;
        // A tap on an alert's button (the rating prompt's) opens the store.
        if (onAlert_ || atMs - alertTapAt_ <= kGateLeaveMs) return;
        const bool held = (down_ && atMs - downAt_ >= kGateHoldMs) || atMs - heldUntil_ <= kGateLeaveMs;
        if (!held)
            unheld_.push_back(eng::describe(event) + " at " + std::to_string(atMs) + " ms, finger " +
                              (down_ ? "down " + std::to_string(atMs - downAt_) + " ms" : "up") +
                              "; the storm's last events:\n" + recent());
    }

    // The last events of the storm, oldest first, one a line.
    std::string recent() const {
        std::string lines;
        for (const std::string& line : recent_) lines += "  " + line + "\n";
        return lines;
    }

    // One random event: a touch phase, a back key, a taken touch or a pause.
    void step() {
        eng::Engine& engine = game_.engine();
        const int roll = pick(0, 99);
        if (!down_) {
            if (roll < 65) {
                place(true);
                onAlert_ = engine.alerts().isShowing();
                down_ = true;
                downAt_ = engine.now();
                touch(eng::TouchPhase::Began);
            } else if (roll < 75) {
                back();
            } else {
                wait(pick(1, 10));
            }
            return;
        }
        if (roll < 40) {
            place(pick(0, 3) == 0);
            touch(eng::TouchPhase::Moved);
        } else if (roll < 60) {
            lift(eng::TouchPhase::Ended);
        } else if (roll < 63) {
            lift(eng::TouchPhase::Cancelled);
        } else if (roll < 66) {
            note("touch taken");
            engine.cancelTouch();  // the window lost focus: the rest of the touch reaches nothing
        } else if (roll < 71) {
            back();
        } else if (roll < 73) {
            wait(pick(95, 130));  // a long hold, long enough for a gate
        } else {
            wait(pick(1, 8));
        }
    }

    void lift(eng::TouchPhase phase) {
        touch(phase);
        down_ = false;
        const double now = game_.engine().now();
        if (now - downAt_ >= kGateHoldMs) heldUntil_ = now;
        if (onAlert_) alertTapAt_ = now;
        onAlert_ = false;
    }
    bool down() const { return down_; }
    const std::vector<std::string>& unheld() const { return unheld_; }

    static constexpr double tick = 1000.0 / 30;

private:
    void note(const std::string& what) {
        std::ostringstream line;
        line << game_.engine().now() << " ms " << game_.engine().scenes().currentName() << ": " << what;
        recent_.push_back(line.str());
        if (recent_.size() > 40) recent_.pop_front();
    }
    void touch(eng::TouchPhase phase) {
        std::ostringstream what;
        what << "touch " << eng::phaseName(phase) << " " << x_ << " " << y_;
        note(what.str());
        game_.engine().touch(phase, x_, y_);
    }
    void back() {
        note("key back");
        game_.back();
    }
    void wait(int ticks) {
        note("wait " + std::to_string(ticks) + " ticks");
        game_.advance(ticks * tick);
    }
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
    // Anywhere on the 480 x 320 stage and a little past its edges, or a short
    // step from where the finger is.
    void place(bool jump) {
        if (jump) {
            x_ = static_cast<float>(pick(-20, 500));
            y_ = static_cast<float>(pick(-20, 340));
        } else {
            x_ += static_cast<float>(pick(-30, 30));
            y_ += static_cast<float>(pick(-30, 30));
        }
    }

    testsupport::TestGame& game_;
    std::mt19937 random_;
    float x_ = 240, y_ = 160;
    bool down_ = false, onAlert_ = false;
    double downAt_ = 0;
    double heldUntil_ = -1e9;   // when the last touch held long enough for a gate lifted
    double alertTapAt_ = -1e9;  // when the last touch that began on an alert lifted
    std::vector<std::string> unheld_;
    std::deque<std::string> recent_;
};

// Launches the game to its title and changes to the scene (at once, from outside
// any event) unless it is the title itself.
void openAt(testsupport::TestGame& game, const std::string& scene) {
    game.launchToTitle();
    if (scene == "title") return;
    ASSERT_TRUE(game.engine().scenes().gotoScene(scene, "crossfade", 0)) << scene;
    game.advance(1000);
}

class TouchStorm : public ::testing::TestWithParam<std::string> {};

TEST_P(TouchStorm, NothingBreaksAndNoGateOpensWithoutAHold) {
    const std::string scene = GetParam();
    const long events = envNumber("SKALLOWIN_STORM_EVENTS", 3000);
    // Each scene its own storm, the same on every machine.
    uint32_t seed = static_cast<uint32_t>(envNumber("SKALLOWIN_STORM_SEED", 1));
    for (char c : scene) seed = seed * 31 + static_cast<unsigned char>(c);
    SCOPED_TRACE("seed " + std::to_string(seed));

    testsupport::TestGame game;
    openAt(game, scene);
    ASSERT_EQ(game.engine().scenes().currentName(), scene);

    testing::internal::CaptureStderr();
    Storm storm(game, seed);
    game.engine().addObserver(&storm);
    int launches = 1;
    for (long i = 0; i < events; ++i) {
        storm.step();
        if (i % 500 == 499) game.engine().render();  // the drawing of whatever state the storm left
        if (game.engine().device().exitRequested()) {
            // The exit alert was answered: the app ends and the child starts it again.
            game.engine().removeObserver(&storm);
            if (storm.down()) storm.lift(eng::TouchPhase::Ended);
            game.close();
            ++launches;
            openAt(game, scene);
            game.engine().addObserver(&storm);
        }
    }
    if (storm.down()) storm.lift(eng::TouchPhase::Ended);
    game.advance(2000);
    while (game.engine().alerts().isShowing()) game.engine().alerts().closeFront();
    game.engine().removeObserver(&storm);

    // Wherever the storm left it, the way back still works: the back key leads
    // to the title, or on the title asks whether to leave the game; the earlier
    // titles take the key and do nothing, and the earlier parents' section leaves
    // by its back button only.
    const std::string before = game.engine().scenes().currentName();
    if (before == "credits2presound") {
        eng::Node* back = game.find("back");
        ASSERT_NE(back, nullptr);
        game.engine().touch(eng::TouchPhase::Began, back->x, back->y);
        game.advance(100);
        game.engine().touch(eng::TouchPhase::Ended, back->x, back->y);
    } else {
        EXPECT_TRUE(game.back());
    }
    game.advance(3000);
    const std::string warnings = testing::internal::GetCapturedStderr();

    EXPECT_EQ(warnings.find("warning"), std::string::npos) << warnings;
    for (const std::string& line : storm.unheld()) ADD_FAILURE() << "opened without a hold: " << line;
    const std::string after = game.engine().scenes().currentName();
    if (before == "title") {
        EXPECT_TRUE(game.engine().alerts().isShowing()) << "the title's back key asks before leaving";
    } else if (isTitle(before)) {
        EXPECT_EQ(after, before);
        EXPECT_FALSE(game.engine().alerts().isShowing());
    } else {
        EXPECT_TRUE(isTitle(after)) << "back from " << before << " led to " << after
                                    << "; the storm's last events:\n"
                                    << storm.recent();
    }
    RecordProperty("launches", launches);
}

INSTANTIATE_TEST_SUITE_P(EveryScene, TouchStorm,
                         ::testing::Values("title", "titlesounds", "titlesounds2", "credits2", "credits2presound",
                                           "puzzle1", "puzzle2", "puzzle3", "puzzle4", "puzzle5", "puzzle6",
                                           "puzzle7", "puzzle8", "puzzle9", "puzzle10", "puzzle11", "puzzle12"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
