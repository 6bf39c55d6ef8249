// Scenes 7, 8 and 9 run by the engine over their definitions: the shark turned
// with its eye in every frame of its bob and drift, the bear kept on the hero
// ship while the tiger stands, scene 9's shark coming to rest at its mark while
// the ship and its bear sail in, the tiger's sway and each scene's idle rolls in
// their order.
#include "puzzleplay_support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace kinds = cast::kinds;
using namespace puzzletest;

eng::Image* part(PuzzleGame& g, const cast::kindname& kind, const std::string& name) {
    return livepart(g, kind + "." + name);
}

// ---- the celebration ----

// The eyes stand as the body does: place, scales and turn.
void expecteyesonbody(PuzzleGame& g, float rotation, int frame) {
    eng::Image* body = part(g, kinds::shark, "body");
    eng::Image* eyes = part(g, kinds::shark, "eyes");
    EXPECT_FLOAT_EQ(body->rotation, rotation) << "frame " << frame;
    for (float eng::Node::*field : {&eng::Node::x, &eng::Node::y, &eng::Node::xScale, &eng::Node::yScale,
                                    &eng::Node::rotation})
        EXPECT_EQ(eyes->*field, body->*field) << "frame " << frame;
}

// Scene 7: the shark rocks 2 against the back wave, first up, and drifts 0.05 a
// frame without end, turned by 40 degrees with its eye on it; the tiger and the
// giraffe stand where they were placed, the tiger's head beside its body.
TEST(Scenes789, Scene7SharkKeepsItsTurnAndItsEyeThroughBobAndDrift) {
    PuzzleGame g(scenesetup(7));
    complete(g);
    expecteyesonbody(g, 40, 0);
    eng::Image* body = part(g, kinds::shark, "body");
    eng::Image* wave2 = part(g, kinds::waves, "wave2");
    struct Still {
        eng::Image* o;
        float x, y;
    };
    std::vector<Still> still;
    for (const cast::kindname& kind : {kinds::tiger, kinds::giraffe})
        for (const cast::builtpart& p : g.scene().decor().find(kind)->parts)
            still.push_back({p.object, p.object->x, p.object->y});
    float lowest = body->y, highest = body->y;
    for (int frame = 1; frame <= 300; ++frame) {
        g.frames(1);
        expecteyesonbody(g, 40, frame);
        EXPECT_NEAR(body->x, 202 + 0.05f * frame, 1e-3) << "frame " << frame;
        lowest = std::max(lowest, body->y);
        highest = std::min(highest, body->y);
        if (frame == 66) {
            EXPECT_NEAR(body->y, 285, 0.01) << "up first, against the back wave";
            EXPECT_NEAR(wave2->y, 317, 0.01);
        }
        if (frame == 132) {
            EXPECT_NEAR(body->y, 287, 0.01);
        }
        for (const Still& s : still) {
            EXPECT_EQ(s.o->x, s.x) << s.o->name;
            EXPECT_EQ(s.o->y, s.y) << s.o->name;
        }
    }
    EXPECT_LE(lowest, 287.001f);
    EXPECT_GE(highest, 284.999f);
    EXPECT_NEAR(part(g, kinds::tiger, "head")->x, 272.87f, 1e-3);
}

// Scene 8: the bear keeps its place on the hero ship, 103 left of and 63 above
// the hull, through every bob and drift frame; the tiger's body and tail never
// move and only its head turns.
TEST(Scenes789, Scene8BearRidesTheHeroShipWhileTheTigerStands) {
    PuzzleGame g(scenesetup(8));
    complete(g);
    eng::Image* hull = part(g, kinds::heroship, "hull");
    eng::Image* tigerbody = part(g, kinds::tiger, "body");
    eng::Image* tigertail = part(g, kinds::tiger, "tail");
    for (int frame = 1; frame <= 400; ++frame) {
        g.frames(1);
        for (const cast::builtpart& p : g.scene().decor().find(kinds::bear)->parts) {
            EXPECT_NEAR(p.object->x - hull->x, -103, 0.01) << p.object->name << " frame " << frame;
            EXPECT_NEAR(p.object->y - hull->y, -63, 0.01) << p.object->name << " frame " << frame;
        }
        for (eng::Image* o : {tigerbody, tigertail}) {
            EXPECT_EQ(o->x, 282) << o->name << " frame " << frame;
            EXPECT_EQ(o->y, 246) << o->name << " frame " << frame;
            EXPECT_EQ(o->rotation, 0) << o->name << " frame " << frame;
            EXPECT_FALSE(g.engine().isAnimating(o)) << o->name;
        }
        EXPECT_EQ(part(g, kinds::tiger, "head")->x, 229);
        if (frame == 66) {
            EXPECT_NEAR(hull->y, 163, 0.01) << "down first, with the front wave";
        }
    }
    EXPECT_NEAR(hull->x, 351 + 40, 0.01);
    EXPECT_EQ(part(g, kinds::beach, "beach")->xScale, -1);
}

// Scene 9: the ship and its bear start wholly left of the picture and drift in
// at 0.1 a frame, the bear 105 left of and 61 above the hull; the shark drifts
// 0.05 a frame for 380 frames, rests at its first x of 190 or more and goes on
// rocking there, its eye never apart from its body.
TEST(Scenes789, Scene9SharkComesToRestAtItsMarkAndRocksOn) {
    PuzzleGame g(scenesetup(9));
    complete(g);
    eng::Image* hull = part(g, kinds::skerrowship, "hull");
    eng::Image* body = part(g, kinds::shark, "body");
    // The hull image is 385 wide, the bear's frame box 257, at their scales.
    EXPECT_LT(hull->x + 385 * 0.69f / 2, 95) << "the whole ship lies left of the picture";
    EXPECT_LT(part(g, kinds::bear, "body")->x + 257 * 0.27f / 2, 0) << "the whole bear lies left of the stage";
    expecteyesonbody(g, 25, 0);
    int moved = 0, lastmove = 0;
    for (int frame = 1; frame <= 600; ++frame) {
        const float before = body->x;
        g.frames(1);
        if (body->x != before) {
            ++moved;
            lastmove = frame;
            EXPECT_LT(before, 190) << "a body at or past the mark never moves";
        }
        expecteyesonbody(g, 25, frame);
        for (const cast::builtpart& p : g.scene().decor().find(kinds::bear)->parts) {
            EXPECT_NEAR(p.object->x - hull->x, -105, 0.01) << p.object->name << " frame " << frame;
            EXPECT_NEAR(p.object->y - hull->y, -61, 0.01) << p.object->name << " frame " << frame;
        }
    }
    EXPECT_EQ(moved, 380);
    EXPECT_EQ(lastmove, 380);
    EXPECT_GE(body->x, 190);
    EXPECT_LT(body->x, 190.05f);
    EXPECT_NEAR(hull->x, -51 + 60, 0.01) << "the ship sails on";
    // Still rocking: the bob moves it on and the next half brings it back.
    EXPECT_TRUE(g.engine().isAnimating(body));
    const float y = body->y, x = body->x;
    g.frames(33);
    EXPECT_NE(body->y, y);
    EXPECT_EQ(body->x, x);
    expecteyesonbody(g, 25, 633);
}

// A body standing exactly at the mark does not move, its eye neither.
TEST(Scenes789, Scene9SharkAtExactly190StaysPut) {
    PuzzleGame g(scenesetup(9));
    complete(g);
    g.frames(10);
    for (const char* name : {"body", "eyes"}) part(g, kinds::shark, name)->x = 190;
    g.frames(60);
    EXPECT_EQ(part(g, kinds::shark, "body")->x, 190);
    EXPECT_EQ(part(g, kinds::shark, "eyes")->x, 190);
}

// The tiger's head in scenes 7 and 8: level until completion, then 0.5 degrees
// a frame to -10, held for a frame, up to 10.5 and back by the sway rule, never
// past either bound; its body and tail never turn.
TEST(Scenes789, TigerHeadSwaysByItsRig) {
    for (int scene : {7, 8}) {
        SCOPED_TRACE("puzzle" + std::to_string(scene));
        PuzzleGame g(scenesetup(scene));
        complete(g);
        eng::Image* head = part(g, kinds::tiger, "head");
        EXPECT_EQ(head->rotation, 0);
        std::vector<float> trace = {0};
        for (int frame = 1; frame <= 300; ++frame) {
            g.frames(1);
            trace.push_back(head->rotation);
            EXPECT_GE(head->rotation, -10.f - 1e-4f);
            EXPECT_LE(head->rotation, 10.5f + 1e-4f);
            EXPECT_EQ(part(g, kinds::tiger, "body")->rotation, 0);
            EXPECT_EQ(part(g, kinds::tiger, "tail")->rotation, 0);
        }
        EXPECT_NEAR(trace[1], -0.5, 1e-4);
        for (int frame : {20, 21, 103, 104}) EXPECT_NEAR(trace[static_cast<size_t>(frame)], -10, 1e-4) << frame;
        EXPECT_NEAR(trace[62], 10.5, 1e-4);
        EXPECT_NEAR(trace[63], 10, 1e-4);
        EXPECT_NEAR(trace[22], -9.5, 1e-4);
    }
}

// One celebration frame draws, after the star's chance, one roll per shown
// animal in the fixed order, and a pick at once for each roll that hits.
TEST(Scenes789, IdleRollsInEachScenesOrder) {
    const IdleFrame cases[] = {
        // Shark (blinks on 1), tiger (tail on 2), giraffe (tail on 3).
        {7,
         {{{1, 40}, {26, 21}}, {{1, 50}, {8}}, {{1, 2}, {1, 2}}, {{1, 3}, {3}}},
         {{1, 10}, {1, 40}, {1, 2}, {1, 50}, {1, 2}, {1, 40}, {1, 3}},
         {"shark.eyes", "tiger.tail", "giraffe.tail"},
         {"giraffe.ears"}},
        // Bear (blinks on 1), tiger (nothing on 1).
        {8, {{{1, 40}, {10}}, {{1, 50}, {8}}, {{1, 2}, {1, 1}}}, {{1, 10}, {1, 40}, {1, 2}, {1, 50}, {1, 2}},
         {"bear.eyes"}, {"tiger.tail"}},
        // Bear (nothing on 2), parrot (beak on 2), shark (blinks on 1), giraffe
        // (ears on 2); the parrot's legs never play.
        {9,
         {{{1, 40}, {10, 36, 26, 21}}, {{1, 2}, {2, 2, 1}}, {{1, 3}, {2}}},
         {{1, 10}, {1, 40}, {1, 2}, {1, 40}, {1, 2}, {1, 40}, {1, 2}, {1, 40}, {1, 3}},
         {"parrot.beak", "shark.eyes", "giraffe.ears"},
         {"bear.eyes", "parrot.eyes", "parrot.legs", "giraffe.tail"}},
    };
    for (const IdleFrame& c : cases) expectidleframe(c);
}

}  // namespace
