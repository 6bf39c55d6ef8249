// Scenes 10, 11 and 12 run by the engine over their definitions (their places
// and layer orders at every count are in scenes_live_test.cpp): the sprite
// sheets each loads, the bob and the drift, the heads' sway and the idle rolls
// in each scene's order; scene 10's shark rising while the bob moves it too,
// scene 11's parrot walking off on its own legs, and scene 12's whole cast, of
// which only the ship, the bear and the shark drift.
#include "puzzleplay_support.hpp"
#include "scenes/puzzles/definitions.hpp"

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

std::vector<eng::Image*> parts(PuzzleGame& g, const cast::kindname& kind) {
    std::vector<eng::Image*> out;
    if (cast::builtkind* k = g.scene().decor().find(kind))
        for (const cast::builtpart& p : k->parts) out.push_back(p.object);
    return out;
}

// ---- the sprite sheets ----

// A sheet is loaded only while a kind that uses it is shown: scene 12 loads all seven.
TEST(Scenes101112, EachSceneLoadsTheSheetsOfWhatItShows) {
    const std::vector<std::string> all = {"skerrowsprites/flags.png", "skerrowsprites/bear.png",
                                          "skerrowsprites/tiger.png", "skerrowsprites/giraffe.png",
                                          "skerrowsprites/lion.png",  "skerrowsprites/parrot.png",
                                          "skerrowsprites/shark.png"};
    struct Case {
        int scene;
        std::vector<std::string> sheets;
    };
    for (const Case& c : {Case{10, {"skerrowsprites/flags.png", "skerrowsprites/bear.png", "skerrowsprites/tiger.png",
                                    "skerrowsprites/lion.png", "skerrowsprites/shark.png"}},
                          Case{11, {"skerrowsprites/flags.png", "skerrowsprites/bear.png", "skerrowsprites/parrot.png"}},
                          Case{12, all}}) {
        SCOPED_TRACE("puzzle" + std::to_string(c.scene));
        PuzzleGame g(scenesetup(c.scene));
        std::vector<std::string> loaded;
        for (const eng::AssetLoad& load : g.engine().assetLog())
            if (std::find(all.begin(), all.end(), load.requested) != all.end()) loaded.push_back(load.requested);
        std::sort(loaded.begin(), loaded.end());
        loaded.erase(std::unique(loaded.begin(), loaded.end()), loaded.end());
        std::vector<std::string> expected = c.sheets;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(loaded, expected);
    }
}

// ---- the bob and the drift ----

class LateSceneMoves : public ::testing::TestWithParam<BobDriftCase> {};

// The first half sinks the ship and what rides it 5 and lifts a shark 2 while
// the waves move by their set's amounts; the second brings all back, while the
// drift carries them right.
TEST_P(LateSceneMoves, WavesShipAndRidersRockTogetherAndDriftRight) { checkbobanddrift(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Scenes101112, LateSceneMoves,
    ::testing::Values(BobDriftCase{10,
                               {{"wave2", 4}, {"wave2b", -3.5f}},
                               {kinds::skerrowship, kinds::bear, kinds::tiger, kinds::lion},
                               {},  // the shark rises (below)
                               {}},
                      BobDriftCase{11,
                               {{"wave1", 4}, {"wave1a", -3.5f}, {"wave1b", 4}},
                               {kinds::heroship, kinds::bear},
                               {},
                               {kinds::dock}},
                      BobDriftCase{12,
                               {{"wave2", 4}, {"wave2a", -3.5f}, {"wave2b", 4}},
                               {kinds::skerrowship, kinds::bear},
                               {kinds::shark},
                               {kinds::tiger, kinds::lion, kinds::parrot, kinds::giraffe, kinds::treasure,
                                kinds::beach, kinds::palmtree}}),
    [](const ::testing::TestParamInfo<BobDriftCase>& info) { return "puzzle" + std::to_string(info.param.scene); });

// ---- scene 10: the shark's rise ----

// The rise to 310 starts right after the bob's first half, which moves the same
// y up 2 over the same 2200 ms: the rise prevails, stands at 310 when both end,
// and the bob's next half starts from there, so the shark then swings between
// 310 and 312 for good.
TEST(Scene10, SharkRisesTo310WhileTheBobRunsAndThenSwingsBetween310And312) {
    PuzzleGame g(scenesetup(10));
    complete(g);
    eng::Image* body = part(g, kinds::shark, "body");
    eng::Image* eyes = part(g, kinds::shark, "eyes");
    for (eng::Image* o : {body, eyes}) {
        EXPECT_FLOAT_EQ(o->x, 192) << o->name;
        EXPECT_FLOAT_EQ(o->y, 366) << o->name;
        EXPECT_TRUE(o->isVisible) << o->name;
    }
    // At an even pace: half way up at half the time.
    g.frames(33);
    EXPECT_NEAR(body->y, 338, 1e-3);
    g.frames(33);
    for (eng::Image* o : {body, eyes}) {
        EXPECT_FLOAT_EQ(o->y, 310) << o->name;
        EXPECT_NEAR(o->x, 195.3f, 1e-3) << o->name << ": 66 frames at 0.05";
    }
    // Six more halves: up and down by 2 from 310, every half ending exactly.
    for (int half = 2; half <= 7; ++half) {
        for (int f = 0; f < 66; ++f) {
            g.frames(1);
            EXPECT_GE(body->y, 310 - 1e-4f) << "half " << half << " frame " << f;
            EXPECT_LE(body->y, 312 + 1e-4f) << "half " << half << " frame " << f;
            EXPECT_FLOAT_EQ(eyes->y, body->y);
        }
        EXPECT_FLOAT_EQ(body->y, half % 2 == 0 ? 312 : 310) << "end of half " << half;
    }
    EXPECT_EQ(g.scene().decor().bobhalves(), 8);
}

// Leaving during the rise cancels it with the bob: the shark stays at the height
// it had reached and never jumps to 310.
TEST(Scene10, LeavingMidRiseLeavesTheSharkWhereItWas) {
    PuzzleGame g(scenesetup(10));
    complete(g);
    g.frames(45);
    eng::Image* body = part(g, kinds::shark, "body");
    const float y = body->y;
    EXPECT_GT(y, 310);
    EXPECT_LT(y, 366);
    g.began(443, 295);
    g.frames(1);
    g.ended(443, 295);
    const float left = body->y;
    EXPECT_NEAR(left, y, 3) << "one frame of the rise while the button was pressed";
    // Well past the rise's end, and before the crossfade discards the scene.
    g.engine().advance(900);
    EXPECT_FLOAT_EQ(body->y, left);
    EXPECT_FLOAT_EQ(part(g, kinds::shark, "eyes")->y, left);
    EXPECT_FALSE(g.engine().isAnimating(body));
}

// The riders keep their places on the hull through the bob and the drift.
TEST(Scene10, RidersKeepTheirOffsetsToTheHull) {
    PuzzleGame g(scenesetup(10));
    eng::Image* hull = part(g, kinds::skerrowship, "hull");
    struct Offset {
        eng::Image* o;
        float dx, dy;
    };
    std::vector<Offset> offsets;
    for (const cast::kindname& kind : {kinds::bear, kinds::tiger, kinds::lion})
        for (eng::Image* o : parts(g, kind)) offsets.push_back({o, o->x - hull->x, o->y - hull->y});
    ASSERT_EQ(offsets.size(), 9u);
    complete(g);
    for (int f = 1; f <= 200; ++f) {
        g.frames(1);
        for (const Offset& s : offsets) {
            EXPECT_NEAR(s.o->x - hull->x, s.dx, 1e-3) << s.o->name << " frame " << f;
            EXPECT_NEAR(s.o->y - hull->y, s.dy, 1e-3) << s.o->name << " frame " << f;
        }
    }
}

// ---- scene 11: the parrot's walk ----

TEST(Scene11, ParrotWalksOffToTheLeftAtAConstantHeight) {
    PuzzleGame g(scenesetup(11));
    eng::Sprite* legs = g.scene().decor().find(kinds::parrot)->find("legs")->sprite;
    EXPECT_EQ(legs->sequence().frames, (std::vector<int>{6, 7, 8}));
    EXPECT_EQ(legs->sequence().timeMs, 800);
    EXPECT_EQ(legs->sequence().loopCount, 0);
    EXPECT_FALSE(legs->isPlaying());
    complete(g);
    EXPECT_TRUE(legs->isPlaying());
    const std::vector<eng::Image*> parrot = parts(g, kinds::parrot);
    ASSERT_EQ(parrot.size(), 4u);
    auto at = [&](float x) {
        for (eng::Image* o : parrot) {
            EXPECT_NEAR(o->x, x, 1e-2) << o->name;
            EXPECT_FLOAT_EQ(o->y, 210) << o->name;
        }
    };
    at(321);
    // 18100 ms are 543 frames, 36200 ms 1086.
    for (int f = 1; f <= 1086 + 60; ++f) {
        g.frames(1);
        for (eng::Image* o : parrot) ASSERT_FLOAT_EQ(o->y, 210) << o->name << " frame " << f;
        if (f == 543) at(-39.5f);
        if (f == 1086) at(-400);
    }
    at(-400);
    EXPECT_TRUE(legs->isPlaying()) << "the legs go on stepping";
    EXPECT_TRUE(parrot.front()->isVisible);
}

// The scene's legs sequence is its own; every other scene that shows the
// parrot keeps the rig's single pass of 1200 ms, and no idle pick plays them.
TEST(Scene11, OnlyScene11WalksOnItsOwnLegs) {
    for (const auto& [name, definition] : puzzles::alldefinitions()) {
        if (!definition->shows(kinds::parrot)) continue;
        SCOPED_TRACE(name);
        const bool walks = name == "puzzle11";
        PuzzleGame g(SceneSetup{.definition = definition});
        eng::Sprite* legs = g.scene().decor().find(kinds::parrot)->find("legs")->sprite;
        EXPECT_EQ(legs->sequence().timeMs, walks ? 800 : 1200);
        EXPECT_EQ(legs->sequence().loopCount, walks ? 0 : 1);
        if (walks) continue;
        complete(g);
        // Hit the parrot's roll on every frame, with both picks in turn.
        ScriptedDraws draws;
        for (int i = 0; i < 40; ++i) {
            draws.push(1, 40, {36, 36, 36, 36, 36, 36});
            draws.push(1, 2, {1, 2});
        }
        script(g, draws);
        g.frames(40);
        EXPECT_FALSE(legs->isPlaying()) << "the idle picks never play the legs";
    }
}

// ---- scene 12: the whole cast ----

// After 600 celebration frames the ship and the bear have drifted 60, the shark
// 30; the animals ashore and the scenery have not moved sideways.
TEST(Scene12, AfterSixHundredFramesOnlyTheShipTheBearAndTheSharkHaveDrifted) {
    PuzzleGame g(scenesetup(12));
    struct Start {
        eng::Image* o;
        float x, drift;
    };
    std::vector<Start> starts;
    for (const cast::builtkind& k : g.scene().decor().kinds()) {
        const cast::kindname& kind = k.tmpl->kind;
        const float drift = kind == kinds::skerrowship || kind == kinds::bear ? 60 : kind == kinds::shark ? 30 : 0;
        for (const cast::builtpart& p : k.parts) starts.push_back({p.object, p.object->x, drift});
    }
    ASSERT_EQ(starts.size(), 5u + 3 + 3 + 3 + 3 + 4 + 2 + 1 + 1 + 1 + 3);
    complete(g);
    g.frames(600);
    for (const Start& s : starts) EXPECT_NEAR(s.o->x, s.x + s.drift, 0.01) << s.o->name;
    EXPECT_FLOAT_EQ(g.state().livebackdrop->x, 287.5f);
}

// ---- sways and idle rolls ----

TEST(Scenes101112, HeadsSwayFromTheFirstFrameAfterCompletion) {
    struct Case {
        int scene;
        std::vector<std::pair<cast::kindname, double>> firststeps;
    };
    for (const Case& c : {Case{10, {{kinds::tiger, -0.5}, {kinds::lion, -0.2}}}, Case{11, {}},
                          Case{12, {{kinds::tiger, -0.5}, {kinds::lion, -0.2}}}}) {
        SCOPED_TRACE("puzzle" + std::to_string(c.scene));
        PuzzleGame g(scenesetup(c.scene));
        complete(g);
        g.frames(1);
        for (const auto& [kind, step] : c.firststeps) {
            EXPECT_NEAR(part(g, kind, "head")->rotation, step, 1e-6) << kind;
            EXPECT_FLOAT_EQ(part(g, kind, "body")->rotation, 0) << kind;
        }
        // Nothing else turns.
        for (const cast::builtkind& k : g.scene().decor().kinds())
            for (const cast::builtpart& p : k.parts)
                if (p.part->name != "head") {
                    EXPECT_FLOAT_EQ(p.object->rotation, 0) << p.object->name;
                }
    }
}

// One celebration frame draws, after the star's chance, one roll per shown
// animal in the fixed order, and a pick at once for each roll that hits.
TEST(Scenes101112, IdleRollsInEachScenesOrder) {
    const IdleFrame cases[] = {
        // Bear (blinks on 1), lion (nothing on 1), shark (nothing on 2), tiger (tail on 2).
        {10,
         {{{1, 40}, {10, 12, 26}}, {{1, 50}, {8}}, {{1, 2}, {1, 1, 2, 2}}},
         {{1, 10}, {1, 40}, {1, 2}, {1, 40}, {1, 2}, {1, 40}, {1, 2}, {1, 50}, {1, 2}},
         {"bear.eyes", "tiger.tail"},
         {"lion.tail", "shark.eyes"}},
        // Bear (nothing on 2), parrot (eyes on 1).
        {11,
         {{{1, 40}, {10, 36}}, {{1, 2}, {2, 1}}},
         {{1, 10}, {1, 40}, {1, 2}, {1, 40}, {1, 2}},
         {"parrot.eyes"},
         {"bear.eyes", "parrot.beak"}},
        // Bear (nothing on 2), lion (tail on 2), parrot (beak on 2), shark (eyes
        // on 1), tiger (nothing on 1), giraffe (tail on 3).
        {12,
         {{{1, 40}, {10, 12, 36, 26, 21}}, {{1, 50}, {8}}, {{1, 2}, {2, 2, 2, 1, 1}}, {{1, 3}, {3}}},
         {{1, 10}, {1, 40}, {1, 2}, {1, 40}, {1, 2}, {1, 40}, {1, 2}, {1, 40}, {1, 2}, {1, 50}, {1, 2}, {1, 40}, {1, 3}},
         {"lion.tail", "parrot.beak", "shark.eyes", "giraffe.tail"},
         {"bear.eyes", "tiger.tail", "parrot.eyes", "parrot.legs", "giraffe.ears"}},
    };
    for (const IdleFrame& c : cases) expectidleframe(c);
}

}  // namespace
