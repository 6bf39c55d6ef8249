// The shark rig: its eye standing as the body was built (on a turned body too,
// where the asset generator draws it likewise), never mirrored, the body alone
// dragging in placement mode, its bob against the ship and its slower drift,
// its blink and its place among the idle rolls and the first layering.
#include "cast_fixture.hpp"
#include "scenes/cast/pose.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace kinds = cast::kinds;
using casttest::Built;

cast::livescene sharkalone(cast::placement at) {
    cast::livescene d;
    d.waveset = 0;
    d.show(kinds::shark);
    d.placements = {at};
    d.layerorder = {cast::layer(kinds::shark)};
    return d;
}

struct EyeCase {
    const char* what;
    cast::placement at;
};

void PrintTo(const EyeCase& c, std::ostream* os) { *os << c.what; }

class CastSharkEye : public ::testing::TestWithParam<EyeCase> {};

// The eye takes the body's two scales, its rotation and its place; both share
// the sheet's source box, so the open eye shows where the sheet drew it on the
// body whichever way the body is turned.
TEST_P(CastSharkEye, StandsAsTheBodyWasBuilt) {
    const EyeCase& c = GetParam();
    const cast::livescene d = sharkalone(c.at);
    EXPECT_EQ(cast::catalogue::standard().validate(d), std::vector<std::string>{});
    Built b(d);
    eng::Sprite* body = b.decor.find(kinds::shark)->find("body")->sprite;
    eng::Sprite* eyes = b.decor.find(kinds::shark)->find("eyes")->sprite;
    ASSERT_TRUE(body && eyes);
    EXPECT_FLOAT_EQ(body->x, c.at.x);
    EXPECT_FLOAT_EQ(body->y, c.at.y);
    EXPECT_FLOAT_EQ(body->xScale, c.at.scale);
    EXPECT_FLOAT_EQ(body->yScale, c.at.scale);
    EXPECT_FLOAT_EQ(body->rotation, c.at.rotation);
    for (float eng::Node::*field : {&eng::Node::x, &eng::Node::y, &eng::Node::xScale, &eng::Node::yScale,
                                    &eng::Node::rotation, &eng::Node::anchorX, &eng::Node::anchorY})
        EXPECT_FLOAT_EQ(eyes->*field, body->*field);
    EXPECT_FLOAT_EQ(eyes->contentWidth(), body->contentWidth()) << "one source box";
    EXPECT_FLOAT_EQ(eyes->contentHeight(), body->contentHeight());
    EXPECT_FALSE(body->isVisible);
    EXPECT_FALSE(eyes->isVisible);
    // The body shows the shark without its eye; the eye rests open until played.
    EXPECT_EQ(body->sequence().frames, std::vector<int>{3});
    EXPECT_EQ(eyes->sequence().frames, (std::vector<int>{2, 1, 2}));
    EXPECT_EQ(eyes->frameInSequence(), 0);
    EXPECT_FALSE(eyes->isPlaying());

    // The scenes' pictures draw both parts by the same pose.
    const cast::rig& r = *cast::catalogue::standard().find(kinds::shark);
    const cast::partpose bodypose = cast::poseof(r, *r.part("body"), d);
    const cast::partpose eyepose = cast::poseof(r, *r.part("eyes"), d);
    EXPECT_FLOAT_EQ(eyepose.x, bodypose.x);
    EXPECT_FLOAT_EQ(eyepose.y, bodypose.y);
    EXPECT_FLOAT_EQ(eyepose.xScale, bodypose.xScale);
    EXPECT_FLOAT_EQ(eyepose.yScale, bodypose.yScale);
    EXPECT_FLOAT_EQ(eyepose.rotation, c.at.rotation);
    EXPECT_FLOAT_EQ(eyepose.anchorX, bodypose.anchorX);
}

INSTANTIATE_TEST_SUITE_P(Rig, CastSharkEye,
                         ::testing::Values(EyeCase{"Level", {kinds::shark, 132, 298, 0.73f}},
                                           EyeCase{"TurnedForty", {kinds::shark, 208, 262, 0.5f, false, 40}},
                                           EyeCase{"TurnedTwentyFive", {kinds::shark, 150, 280, 0.61f, false, 25}}));

// A mirrored shark would carry its eye on the wrong side of the sheet's art:
// the validator refuses one, and the rig never flips.
TEST(CastShark, IsNeverMirrored) {
    const cast::livescene d = sharkalone({kinds::shark, 132, 298, 0.73f, true});
    const std::vector<std::string> problems = cast::catalogue::standard().validate(d);
    EXPECT_EQ(problems, std::vector<std::string>{"shark is never mirrored"});
    Built b(d);
    EXPECT_FLOAT_EQ(b.part(kinds::shark, "body")->xScale, 0.73f);
    EXPECT_FLOAT_EQ(b.part(kinds::shark, "eyes")->xScale, 0.73f);
    // The other animals still flip.
    cast::livescene bear;
    bear.waveset = 0;
    bear.show(kinds::bear);
    bear.placements = {{kinds::bear, 124, 95, 0.27f, true}};
    bear.layerorder = {cast::layer(kinds::bear)};
    EXPECT_EQ(cast::catalogue::standard().validate(bear), std::vector<std::string>{});
}

TEST(CastShark, InPlacementModeOnlyTheBodyDrags) {
    cast::livescene d = sharkalone({kinds::shark, 132, 298, 0.73f, false, 25});
    d.placementmode = true;
    Built b(d);
    eng::Image* body = b.part(kinds::shark, "body");
    eng::Image* eyes = b.part(kinds::shark, "eyes");
    EXPECT_TRUE(body->isVisible);
    EXPECT_TRUE(eyes->isVisible);
    EXPECT_TRUE(body->hasTouch());
    EXPECT_FALSE(eyes->hasTouch());
    b.decor.insertkind(b.group, kinds::shark);
    eng::Engine& e = b.engine();
    e.touch(eng::TouchPhase::Began, 132, 298);
    e.touch(eng::TouchPhase::Moved, 152, 288);
    e.touch(eng::TouchPhase::Ended, 152, 288);
    EXPECT_FLOAT_EQ(body->x, 152);
    EXPECT_FLOAT_EQ(body->y, 288);
    EXPECT_FLOAT_EQ(eyes->x, 132) << "the eye stays where it was built";
    EXPECT_FLOAT_EQ(eyes->y, 298);
    EXPECT_EQ(e.focus(), nullptr);
}

// Each bob half moves the shark 2 the other way from the ship's 5, both parts
// alike; the drift moves it at the step less 0.05 while the ship takes the step.
TEST(CastShark, RocksAgainstTheShipAndDriftsAtHalfItsSpeed) {
    cast::livescene d = sharkalone({kinds::shark, 132, 298, 0.73f});
    d.show(kinds::heroship);
    d.placements.push_back({kinds::heroship, 288, 226, 1});
    d.layerorder.insert(d.layerorder.begin(), cast::layer(kinds::heroship));
    d.bobset = {kinds::heroship, kinds::shark};
    d.driftset = {kinds::shark, kinds::heroship};
    Built b(d);
    eng::Image* hull = b.part(kinds::heroship, "hull");
    eng::Image* body = b.part(kinds::shark, "body");
    eng::Image* eyes = b.part(kinds::shark, "eyes");
    // No waves to carry the chain: each half is started by hand.
    const float downs[][2] = {{231, 296}, {226, 298}, {231, 296}};
    for (int half = 0; half < 3; ++half) {
        half % 2 == 0 ? b.decor.bobdown() : b.decor.bobup();
        b.engine().advance(2200);
        EXPECT_NEAR(hull->y, downs[half][0], 0.01) << "half " << half;
        EXPECT_NEAR(body->y, downs[half][1], 0.01) << "half " << half;
        EXPECT_FLOAT_EQ(eyes->y, body->y);
    }
    for (int frame = 0; frame < 300; ++frame) b.decor.drift(0.1f);
    EXPECT_NEAR(body->x, 132 + 15, 0.01);
    EXPECT_FLOAT_EQ(eyes->x, body->x);
    EXPECT_NEAR(hull->x, 288 + 30, 0.01);
}

struct Draws {
    std::deque<int> answers;
    std::vector<std::pair<int, int>> asked;
    int operator()(int lo, int hi) {
        asked.emplace_back(lo, hi);
        if (answers.empty()) return lo;
        const int v = answers.front();
        answers.pop_front();
        return v;
    }
};

// With every animal shown the shark draws the fourth roll of the frame, after
// the parrot and before the tiger; on 26 its pick of 1 blinks (frames 2, 1, 2
// over 600 ms, resting on 2), a pick of 2 does nothing.
TEST(CastShark, BlinksOnTheFourthRollOfTheFrame) {
    cast::livescene d = sharkalone({kinds::shark, 132, 298, 0.73f});
    for (const cast::kindname& kind : {kinds::bear, kinds::lion, kinds::parrot, kinds::tiger, kinds::giraffe}) {
        d.show(kind);
        d.placements.push_back({kind, 200, 150, 0.3f});
    }
    Built b(d);
    eng::Sprite* eyes = b.decor.find(kinds::shark)->find("eyes")->sprite;
    Draws draws;
    auto draw = [&](int lo, int hi) { return draws(lo, hi); };
    // Misses for the bear, the lion and the parrot, then the shark's hit.
    draws.answers = {1, 1, 1, 26, 2};
    b.decor.idleframe(draw);
    EXPECT_EQ(draws.asked, (std::vector<std::pair<int, int>>{{1, 40}, {1, 40}, {1, 40}, {1, 40}, {1, 2}, {1, 50}, {1, 40}}));
    EXPECT_FALSE(eyes->isPlaying()) << "a pick of 2 plays nothing";
    draws.asked.clear();
    draws.answers = {1, 1, 1, 26, 1};
    b.decor.idleframe(draw);
    EXPECT_EQ(draws.asked.size(), 7u);
    EXPECT_EQ(b.decor.find(kinds::shark)->idlepick, 1);
    ASSERT_TRUE(eyes->isPlaying());
    b.engine().advance(300);
    EXPECT_EQ(eyes->sequence().frames.at(static_cast<size_t>(eyes->frameInSequence())), 1) << "closed mid-blink";
    b.engine().advance(400);
    EXPECT_FALSE(eyes->isPlaying());
    EXPECT_EQ(eyes->sequence().frames.at(static_cast<size_t>(eyes->frameInSequence())), 2) << "rests open";
}

TEST(CastShark, FirstLayeringPutsItAfterTheParrotAndBeforeTheShips) {
    cast::livescene d = sharkalone({kinds::shark, 132, 298, 0.73f});
    for (const cast::kindname& kind : {kinds::parrot, kinds::heroship, kinds::lion}) {
        d.show(kind);
        d.placements.push_back({kind, 200, 150, 0.3f});
    }
    Built b(d);
    b.decor.firstlayering(b.group);
    std::vector<std::string> kindsinorder, shark;
    for (size_t i = 0; i < b.group->numChildren(); ++i) {
        const std::string& name = b.group->child(i)->name;
        const std::string kind = name.substr(0, name.find('.'));
        if (kindsinorder.empty() || kindsinorder.back() != kind) kindsinorder.push_back(kind);
        if (kind == kinds::shark) shark.push_back(name);
    }
    EXPECT_EQ(kindsinorder, (std::vector<std::string>{"lion", "parrot", "shark", "heroship"}));
    EXPECT_EQ(shark, (std::vector<std::string>{"shark.body", "shark.eyes"}));
}

}  // namespace
