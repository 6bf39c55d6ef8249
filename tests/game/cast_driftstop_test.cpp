// A drift stop: a kind of the drift set moves only on frames on which its
// anchor part's x is strictly below the mark, tested once before any of its
// parts moves, and then all its parts move together; the other kinds drift on.
#include "cast_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace kinds = cast::kinds;
using casttest::Built;

cast::livescene sharkandship() {
    cast::livescene d;
    d.waveset = 0;
    d.show(kinds::shark);
    d.show(kinds::skerrowship);
    d.placements = {{kinds::skerrowship, -51, 156, 0.69f}, {kinds::shark, 171, 255, 1, false, 25}};
    d.layerorder = {cast::layer(kinds::skerrowship), cast::layer(kinds::shark)};
    d.driftset = {kinds::skerrowship, kinds::shark};
    d.driftstops = {{kinds::shark, 190}};
    return d;
}

struct StopCase {
    const char* what;
    float bodyx, eyesx;         // where the two parts stand before the frames
    int frames;
    float bodyafter, eyesafter;  // and after them
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.what; }

class CastDriftStop : public ::testing::TestWithParam<StopCase> {};

TEST_P(CastDriftStop, TestsTheAnchorOnceAFrameBeforeEitherPartMoves) {
    const StopCase& c = GetParam();
    const cast::livescene d = sharkandship();
    EXPECT_EQ(cast::catalogue::standard().validate(d), std::vector<std::string>{});
    Built b(d);
    eng::Image* body = b.part(kinds::shark, "body");
    eng::Image* eyes = b.part(kinds::shark, "eyes");
    eng::Image* hull = b.part(kinds::skerrowship, "hull");
    body->x = c.bodyx;
    eyes->x = c.eyesx;
    for (int i = 0; i < c.frames; ++i) b.decor.drift(0.1f);
    EXPECT_NEAR(body->x, c.bodyafter, 1e-4);
    EXPECT_NEAR(eyes->x, c.eyesafter, 1e-4);
    EXPECT_NEAR(hull->x, -51 + 0.1f * c.frames, 1e-3) << "the ship's drift has no bound";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CastDriftStop,
    ::testing::Values(
        // One step below the mark: the step that crosses it is still taken, by
        // both parts, and none after it.
        StopCase{"JustBelowTheMark", 189.98f, 189.98f, 3, 190.03f, 190.03f},
        StopCase{"ExactlyAtTheMark", 190, 190, 3, 190, 190},
        StopCase{"PastTheMark", 200, 200, 3, 200, 200},
        // Only the anchor is tested: the eyes follow the body wherever they stand.
        StopCase{"EyesPastTheMarkBodyBelow", 189.98f, 195, 2, 190.03f, 195.05f},
        StopCase{"EyesBelowTheMarkBodyAtIt", 190, 185, 2, 190, 185}));

// From scene 9's place the shark takes 380 steps of 0.05 to reach the mark and
// rests at its first x of 190 or more, less than one step past it.
TEST(CastDriftStop, FromItsPlaceTheSharkRestsWithinOneStepOfTheMark) {
    Built b(sharkandship());
    eng::Image* body = b.part(kinds::shark, "body");
    eng::Image* eyes = b.part(kinds::shark, "eyes");
    int moved = 0;
    for (int frame = 0; frame < 500; ++frame) {
        const float before = body->x;
        b.decor.drift(0.1f);
        if (body->x != before) ++moved;
        EXPECT_EQ(eyes->x, body->x) << "frame " << frame;
    }
    EXPECT_EQ(moved, 380);
    EXPECT_GE(body->x, 190);
    EXPECT_LT(body->x, 190.05f);
}

// A stop belongs to its kind: without one the shark drifts on past the mark.
TEST(CastDriftStop, WithoutAStopTheSharkDriftsOn) {
    cast::livescene d = sharkandship();
    d.driftstops.clear();
    Built b(d);
    eng::Image* body = b.part(kinds::shark, "body");
    body->x = 190;
    b.part(kinds::shark, "eyes")->x = 190;
    for (int i = 0; i < 10; ++i) b.decor.drift(0.1f);
    EXPECT_NEAR(body->x, 190.5f, 1e-3);
}

}  // namespace
