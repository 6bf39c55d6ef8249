// Scenes 2 and 3 run by the engine over their definitions: the bob of their
// wave sets with the ship, the drift and the heads' sway from the first frame
// after completion, and the idle rolls of each scene in their order (where
// their parts stand and their live scene at every count: scenes_live_test).
#include "puzzleplay_support.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

namespace kinds = cast::kinds;
using namespace puzzletest;

eng::Image* part(PuzzleGame& g, const cast::kindname& kind, const std::string& name) {
    cast::builtkind* k = g.scene().decor().find(kind);
    if (!k) return nullptr;
    cast::builtpart* p = k->find(name);
    return p ? p->object : nullptr;
}

// ---- the parts ----

// ---- the celebration ----

class SceneMoves : public ::testing::TestWithParam<BobDriftCase> {};

// The first half sinks the ship and its riders 5 while the waves move by their
// set's amounts; the second brings all back, while the drift carries the ship
// and its riders right, heads at their offsets from their bodies.
TEST_P(SceneMoves, WavesShipAndRidersRockTogetherAndDriftRight) { checkbobanddrift(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Scenes23, SceneMoves,
    ::testing::Values(BobDriftCase{2,
                                   {{"wave2", 4}, {"wave2b", -3.5f}},
                                   {kinds::skerrowship, kinds::bear, kinds::tiger, kinds::lion},
                                   {},
                                   {}},
                      BobDriftCase{3,
                                   {{"wave1", 4}, {"wave1a", -3.5f}, {"wave1b", 4}},
                                   {kinds::skerrowship, kinds::bear},
                                   {},
                                   {kinds::lion, kinds::parrot, kinds::dock}}));

// The heads stay level through the puzzle and start to sway, towards negative
// angles, in the first frame after completion.
TEST(Scenes23, HeadsSwayFromTheFirstFrameAfterCompletion) {
    struct Case {
        int scene;
        std::vector<std::pair<cast::kindname, double>> firststeps;
    };
    for (const Case& c : {Case{2, {{kinds::tiger, -0.5}, {kinds::lion, -0.4}}}, Case{3, {{kinds::lion, -0.2}}}}) {
        SCOPED_TRACE("puzzle" + std::to_string(c.scene));
        PuzzleGame g(scenesetup(c.scene));
        complete(g);
        for (const auto& [kind, step] : c.firststeps) EXPECT_FLOAT_EQ(part(g, kind, "head")->rotation, 0) << kind;
        g.frames(1);
        for (const auto& [kind, step] : c.firststeps) {
            EXPECT_NEAR(part(g, kind, "head")->rotation, step, 1e-6) << kind;
            EXPECT_FLOAT_EQ(part(g, kind, "body")->rotation, 0) << kind;
        }
    }
}

// One celebration frame draws, after the star's chance, one roll per shown
// animal in the fixed order, and a pick at once for each roll that hits.
TEST(Scenes23, IdleRollsInEachScenesOrder) {
    const IdleFrame cases[] = {
        // Bear (blinks on 1), lion (tail on 2), tiger (tail on 2).
        {2,
         {{{1, 40}, {10, 12}}, {{1, 50}, {8}}, {{1, 2}, {1, 2, 1}}},
         {{1, 10}, {1, 40}, {1, 2}, {1, 40}, {1, 2}, {1, 50}, {1, 2}},
         {"bear.eyes", "lion.tail"},
         {"tiger.tail"}},
        // Bear (nothing on 2), lion (nothing on 1), parrot (beak on 2).
        {3,
         {{{1, 40}, {10, 12, 36}}, {{1, 2}, {2, 1, 2}}},
         {{1, 10}, {1, 40}, {1, 2}, {1, 40}, {1, 2}, {1, 40}, {1, 2}},
         {"parrot.beak"},
         {"bear.eyes", "lion.tail", "parrot.eyes", "parrot.legs"}},
    };
    for (const IdleFrame& c : cases) expectidleframe(c);
}

}  // namespace
