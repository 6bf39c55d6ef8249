// The celebration's frames with a scripted random source: falling stars that
// pop, the animals' idle rolls, and the head sway.
#include "puzzleplay_support.hpp"
#include "scenes/puzzle/celebration.hpp"
#include "scenes/puzzles/puzzle1.hpp"

#include <eng/particles.hpp>

#include <gtest/gtest.h>

namespace {

namespace decorationkind = cast::kinds;
using namespace puzzletest;

TEST(CelebrationStars, MadeOnlyOnASevenFallingAndReinsertedInOrder) {
    PuzzleGame g;
    complete(g);
    ScriptedDraws draws;
    script(g, draws);
    // One value is drawn a frame: 3 and 10 make nothing, the 7s in frames 2 and 4 make the two
    // stars. The queues for the other ranges are used only by those stars, so x 150 goes to the
    // first and 400 to the second.
    draws.push(1, 10, {3, 7, 10, 7});
    draws.push(103, 400, {150, 400});
    // The speed is drawn in tenths: 5 becomes 0.5 a frame and 10 becomes 1.0.
    draws.push(5, 10, {5, 10});
    draws.push(1, 2, {2, 1});

    g.frames(1);
    EXPECT_TRUE(g.state().stars.empty()) << "a 3 makes no star";
    g.frames(1);
    ASSERT_EQ(g.state().stars.size(), 1u);
    eng::Node* first = g.state().stars[0];
    EXPECT_FLOAT_EQ(first->x, 150);
    EXPECT_FLOAT_EQ(first->y, -20 + 0.5f) << "made at y -20 and fallen once in its first frame";
    g.frames(2);
    ASSERT_EQ(g.state().stars.size(), 2u);
    eng::Node* second = g.state().stars[1];
    EXPECT_FLOAT_EQ(second->x, 400);
    EXPECT_FLOAT_EQ(second->y, -20 + 1.0f);
    EXPECT_FLOAT_EQ(first->y, -20 + 3 * 0.5f);
    EXPECT_EQ(g.state().starspeed, (std::vector<float>{0.5f, 1.0f}));
    EXPECT_EQ(g.state().nextstar, 3);
    // Behind the frame and the back button, in the order made, in front of the rest.
    EXPECT_EQ(tail(order(g), 4), (std::vector<std::string>{"star1", "star2", "puzzleframe", "backbutton"}));
    // Their spin: speed times 1000 degrees, the way the 1-or-2 draw says, over 20 s.
    g.engine().advance(20000);
    // A draw of 2 turns a star forwards, 0.5 * 1000 = 500 degrees; a draw of 1 turns it backwards,
    // 1.0 * 1000 = 1000 the other way.
    EXPECT_NEAR(first->rotation, 500, 0.01);
    EXPECT_NEAR(second->rotation, -1000, 0.01);
}

TEST(CelebrationStars, NeverMoreThanTwenty) {
    PuzzleGame g;
    complete(g);
    ScriptedDraws draws;
    script(g, draws);
    for (int i = 0; i < 40; ++i) draws.push(1, 10, {7});
    g.frames(40);
    EXPECT_EQ(g.state().stars.size(), 20u);
    EXPECT_EQ(g.state().nextstar, 21);
    size_t spawnsasked = 0;
    // The log holds the range of each draw, so the spawn draws are picked out by their 1 to 10; of
    // 40 frames only the first 20 add one.
    for (auto range : draws.asked) spawnsasked += range == std::pair{1, 10};
    EXPECT_EQ(spawnsasked, 20u) << "from the 21st star on spawnstar draws nothing";
}

TEST(CelebrationStars, APoppedStarTakesNoSecondTouch) {
    PuzzleGame g;
    complete(g);
    ScriptedDraws draws;
    script(g, draws);
    draws.push(1, 10, {7});
    draws.push(103, 400, {250});
    draws.push(5, 10, {10});
    // Made at y -20 and falling 1.0 a frame from its first frame on, the star stands at -20 + 150
    // = 130.
    g.frames(150);  // it falls to y 130
    ASSERT_EQ(g.state().stars.size(), 1u);
    eng::Node* star = g.state().stars[0];
    ASSERT_NEAR(star->y, 130, 0.01);

    // Whatever lies below the star takes the touches the star does not.
    int below = 0;
    // Covers the whole 480 x 320 stage from its centre and goes in at index 0, behind the star.
    eng::Rect* under = g.engine().newRect(nullptr, 480, 320, {0, 0, 0, 0.01f});
    under->x = 240;
    under->y = 160;
    g.state().scenegroup->insert(0, under);
    under->addTouch([&below](eng::TouchEvent& e) {
        below += e.phase == eng::TouchPhase::Began;
        return true;
    });

    g.began(star->x, star->y);
    EXPECT_FALSE(star->isVisible);
    EXPECT_EQ(below, 0);
    g.ended(star->x, star->y);
    g.frames(2);
    EXPECT_GT(g.engine().particles().liveParticles(), 0) << "confetti burst at the touch";
    g.began(star->x, star->y);
    g.ended(star->x, star->y);
    EXPECT_EQ(below, 1) << "the second touch passes through the popped star";
    const float y = star->y;
    g.frames(10);
    EXPECT_FLOAT_EQ(star->y, y + 10) << "a popped star keeps falling, hidden";
}

// ---- idle rolls ----

struct Decor {
    // game stands before decor so that it is destroyed after it; decor's objects are built in the
    // game's engine.
    testsupport::TestGame game;
    cast::decorations decor;
    Decor() {
        game.make();
        decor.build(game.engine(), game.engine().newGroup(), puzzles::puzzle1());
    }
    bool playing(const cast::kindname& kind, const char* name) {
        return decor.find(kind)->find(name)->sprite->isPlaying();
    }
};

TEST(CelebrationIdle, RollsAndPicksPlayThePartsOfTheTable) {
    struct Case {
        // A pick of 0 means that the roll misses and no second draw is expected.
        int bear, bearpick, parrot, parrotpick, giraffe, giraffepick;
        std::vector<std::string> playing;  // kind.part
    };
    // The bear hits on 10, the parrot on 36 and the giraffe on 21; 9, 11, 35 and 37 show that
    // neighbours miss. Bear pick 2 and giraffe pick 1 are drawn but start no sprite.
    const std::vector<Case> cases = {
        {10, 1, 1, 0, 1, 0, {"bear.eyes"}},
        {10, 2, 1, 0, 1, 0, {}},
        {9, 0, 36, 1, 1, 0, {"parrot.eyes"}},
        {1, 0, 36, 2, 1, 0, {"parrot.beak"}},
        {1, 0, 35, 0, 21, 1, {}},
        {1, 0, 1, 0, 21, 2, {"giraffe.ears"}},
        {11, 0, 37, 0, 21, 3, {"giraffe.tail"}},
        {10, 1, 36, 2, 21, 3, {"bear.eyes", "giraffe.tail", "parrot.beak"}},  // in build order
    };
    for (const Case& c : cases) {
        // A fresh set for every case, since a sprite started by one row could still be playing in
        // the next.
        Decor d;
        ScriptedDraws draws;
        std::vector<std::pair<int, int>> expected;
        auto roll = [&](int value, int pick, int picks) {
            // The three rolls share the queue for 1 to 40, so they must be pushed in the order in
            // which idleframe draws them. The last row expects 1-40, 1-2, 1-40, 1-2, 1-40, 1-3.
            draws.push(1, 40, {value});
            expected.emplace_back(1, 40);
            if (pick) {
                draws.push(1, picks, {pick});
                expected.emplace_back(1, picks);
            }
        };
        roll(c.bear, c.bearpick, 2);
        roll(c.parrot, c.parrotpick, 2);
        roll(c.giraffe, c.giraffepick, 3);
        SCOPED_TRACE(std::to_string(c.bear) + " " + std::to_string(c.parrot) + " " + std::to_string(c.giraffe));
        // The lambda refers to draws itself, so the log compared below is the one that idleframe's
        // draws went into, not that of a copy.
        d.decor.idleframe([&draws](int lo, int hi) { return draws(lo, hi); });
        EXPECT_EQ(draws.asked, expected) << "rolls in the order bear, parrot, giraffe; a pick only on a hit";
        std::vector<std::string> playing;
        for (const cast::builtkind& k : d.decor.kinds())
            for (const cast::builtpart& p : k.parts)
                if (p.sprite && p.sprite->isPlaying()) playing.push_back(p.object->name);
        EXPECT_EQ(playing, c.playing);
        EXPECT_EQ(d.decor.find(decorationkind::bear)->idleroll, c.bear);
        if (c.bearpick) {
            EXPECT_EQ(d.decor.find(decorationkind::bear)->idlepick, c.bearpick);
        }
    }
}

TEST(CelebrationIdle, ABlinkPlaysOnceAndAnotherHitPlaysItAgain) {
    Decor d;
    ScriptedDraws draws;
    auto draw = [&draws](int lo, int hi) { return draws(lo, hi); };
    draws.push(1, 40, {10});
    draws.push(1, 2, {1});
    d.decor.idleframe(draw);
    EXPECT_TRUE(d.playing(decorationkind::bear, "eyes"));
    d.game.engine().advance(900);  // the 800 ms blink has ended
    EXPECT_FALSE(d.playing(decorationkind::bear, "eyes"));
    draws.push(1, 40, {10});
    draws.push(1, 2, {1});
    d.decor.idleframe(draw);
    EXPECT_TRUE(d.playing(decorationkind::bear, "eyes"));
}

// ---- the head sway ----

TEST(CelebrationSway, SwingsBetweenMinusRangeAndRangePlusAStep) {
    // The angle and the direction belong to the caller; swayframe takes both by reference and
    // changes them. d is false on the way down and true on the way up.
    double r = 0;
    bool d = false;
    std::vector<double> trace;
    for (int i = 0; i < 23; ++i) {
        cast::swayframe(r, d, 10, 0.5f);
        trace.push_back(r);
    }
    // First towards negative angles, half a degree a frame; in the frame in
    // which it would pass below -10 it turns straight back.
    for (int i = 0; i < 20; ++i) EXPECT_FLOAT_EQ(trace[static_cast<size_t>(i)], -0.5f * (i + 1)) << i;
    EXPECT_FLOAT_EQ(trace[20], -10);
    EXPECT_TRUE(d);
    EXPECT_FLOAT_EQ(trace[21], -9.5f);
    EXPECT_FLOAT_EQ(trace[22], -9);

    double lo = r, hi = r;
    std::vector<int> tops;  // frames at which the head turns back from its top
    for (int frame = 23; frame < 23 + 83 * 4; ++frame) {
        const bool before = d;
        cast::swayframe(r, d, 10, 0.5f);
        lo = std::min(lo, r);
        hi = std::max(hi, r);
        // d going from true to false marks the turn at the top, which happens once a swing.
        if (before && !d) tops.push_back(frame);
    }
    EXPECT_FLOAT_EQ(lo, -10);
    EXPECT_FLOAT_EQ(hi, 10.5f);
    ASSERT_GE(tops.size(), 3u);
    // From -10 to 10.5 is 20.5 degrees, 41 frames up and 41 down; the frame at the bottom in which
    // the angle stays at -10 makes it 83.
    EXPECT_EQ(tops[1] - tops[0], 83) << "one full swing every 83 frames";
    EXPECT_EQ(tops[2] - tops[1], 83);
}

TEST(CelebrationSway, ScenesWithoutSwayingHeadsTurnNothing) {
    Decor d;
    puzzle::scenedefinition def = puzzles::puzzle1();
    // At half a degree a frame a swaying head would stand at -5 after these ten calls, so they are
    // enough to show one.
    for (int i = 0; i < 10; ++i) d.decor.swayheads();
    for (const cast::builtkind& k : d.decor.kinds())
        for (const cast::builtpart& p : k.parts) EXPECT_FLOAT_EQ(p.object->rotation, 0) << p.object->name;
}

}  // namespace
