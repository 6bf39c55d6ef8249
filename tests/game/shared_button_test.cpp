// The game's one button press: dimming, the hit test, the release that acts
// and the cancel that disarms.
#include "scenes/shared/button.hpp"
#include "support/engine_fixture.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using P = eng::TouchPhase;

// One touch of a scripted press, in the same coordinates as the button's position.
struct Step {
    P phase;
    float x, y;
};

// A press script and the state it must leave behind. A release on the corner (120, 110) still acts
// and leaves alpha at 0.5, while one at x = 121 does not act and leaves it at 1.
struct PressCase {
    const char* name;
    std::vector<Step> steps;
    int acted;         // releases that acted
    float alpha;       // the button's alpha after the steps
    bool active;       // still armed
};

void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

class SharedButton : public enginetest::EngineTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(SharedButton, PressesByThePhases) {
    const PressCase& c = GetParam();
    // 40 x 20 around (100, 100): x 80..120, y 90..110.
    eng::Rect* button = engine().newRect(nullptr, 40, 20, eng::Color{1, 1, 1, 1});
    button->x = 100;
    button->y = 100;
    // The caller keeps the armed flag, and one flag runs through the whole script, so each touch
    // depends on those before it: a Cancelled clears it, and an Ended that comes later no longer
    // acts.
    bool active = false;
    int acted = 0;
    for (const Step& s : c.steps) {
        eng::TouchEvent e;
        e.phase = s.phase;
        e.x = s.x;
        e.y = s.y;
        // The call must return true for each touch, even for a move or release with no Began
        // before it.
        EXPECT_TRUE(scenes::buttonpress(engine(), *button, active, e, {.released = [&] { ++acted; }}));
    }
    EXPECT_EQ(acted, c.acted);
    EXPECT_FLOAT_EQ(button->alpha, c.alpha);
    EXPECT_EQ(active, c.active);
    // Once disarmed, the press must leave the engine's focus empty. The script that ends still
    // armed skips this check.
    if (!c.active) {
        EXPECT_EQ(engine().focus(), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SharedButton,
    ::testing::Values(
        PressCase{"ReleaseInsideActs", {{P::Began, 100, 100}, {P::Ended, 120, 110}}, 1, 0.5f, false},
        PressCase{"ReleaseOutsideDoesNot", {{P::Began, 100, 100}, {P::Moved, 121, 100}, {P::Ended, 121, 100}}, 0,
                  1, false},
        PressCase{"MovingBackInsideDimsAgain", {{P::Began, 100, 100}, {P::Moved, 200, 100}, {P::Moved, 80, 90}}, 0,
                  0.5f, true},
        PressCase{"CancelDisarmsAndRestores", {{P::Began, 100, 100}, {P::Cancelled, 100, 100}}, 0, 1, false},
        PressCase{"AReleaseAfterACancelDoesNotAct",
                  {{P::Began, 100, 100}, {P::Cancelled, 100, 100}, {P::Moved, 100, 100}, {P::Ended, 100, 100}}, 0, 1,
                  false},
        PressCase{"AReleaseThatDidNotBeginHereDoesNotAct", {{P::Moved, 100, 100}, {P::Ended, 100, 100}}, 0, 1,
                  false}),
    [](const ::testing::TestParamInfo<PressCase>& info) { return std::string(info.param.name); });

TEST(SharedButtonHitTest, TheUnscaledSizeAroundThePositionEdgesIncluded) {
    enginetest::HeadlessEngine host;
    eng::Rect* r = host->newRect(nullptr, 40, 20, eng::Color{1, 1, 1, 1});
    r->x = 100;
    r->y = 100;
    // If the scale counted, the box would be x 40..160, y 70..130, and both points rejected below
    // would fall inside it.
    r->xScale = r->yScale = 3;  // the scale does not widen the box
    EXPECT_TRUE(scenes::withinbounds(*r, 80, 90));
    EXPECT_TRUE(scenes::withinbounds(*r, 120, 110));
    EXPECT_FALSE(scenes::withinbounds(*r, 120.1f, 100));
    EXPECT_FALSE(scenes::withinbounds(*r, 100, 89.9f));
    EXPECT_TRUE(scenes::hitanywhere(*r, -500, 900));
}

}  // namespace
