// Scenes 2 and 3 run by the engine over their definitions: where every part of
// the live scene stands, what is built and loaded, the same live scene and layer
// order after every piece count, the bob of their wave sets with the ship, the
// drift and the heads' sway from the first frame after completion, and the idle
// rolls of each scene in their order.
#include "puzzleplay_support.hpp"
#include "scenes/puzzles/puzzle2.hpp"
#include "scenes/puzzles/puzzle3.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

namespace kinds = cast::kinds;
using namespace puzzletest;

const puzzle::scenedefinition& definitionof(int scene) { return scene == 2 ? puzzles::puzzle2() : puzzles::puzzle3(); }

SceneSetup setupof(int scene, int pieces = 9, int width = 960, int height = 640) {
    SceneSetup setup;
    setup.definition = &definitionof(scene);
    setup.pieces = pieces;
    setup.windowWidth = width;
    setup.windowHeight = height;
    return setup;
}

eng::Image* part(PuzzleGame& g, const cast::kindname& kind, const std::string& name) {
    cast::builtkind* k = g.scene().decor().find(kind);
    if (!k) return nullptr;
    cast::builtpart* p = k->find(name);
    return p ? p->object : nullptr;
}

// Solves the puzzle and stops at the last snap, before any celebration frame.
void complete(PuzzleGame& g) {
    solve(g, 1);
    const int k = carrylast(g);
    g.ended(g.state().targetx[k], g.state().targety[k]);
    ASSERT_TRUE(g.state().celebrating);
}

// Every part of the live scene, back to front as completion raises it.
std::vector<std::string> liveparts(int scene) {
    if (scene == 2)
        return {"bear.arm",          "bear.body",         "bear.eyes",         "skerrowship.sails",
                "tiger.tail",        "tiger.body",        "tiger.head",        "lion.body",
                "lion.head",         "lion.tail",         "skerrowship.hull",  "skerrowship.flag1",
                "skerrowship.flag2", "skerrowship.flag3", "waves.wave2",       "waves.wave2b"};
    return {"skerrowship.sails", "bear.arm",          "bear.body",   "bear.eyes",    "skerrowship.hull",
            "skerrowship.flag1", "skerrowship.flag2", "skerrowship.flag3", "waves.wave1b", "waves.wave1a",
            "waves.wave1",       "dock.dock",         "lion.body",   "lion.head",    "lion.tail",
            "parrot.body",       "parrot.eyes",       "parrot.beak", "parrot.legs"};
}

// ---- the parts ----

struct Place {
    cast::kindname kind;
    const char* part;
    float x, y, xscale, yscale;
};

struct PlacesCase {
    int scene;
    std::vector<Place> places;
    std::vector<cast::kindname> notbuilt;
    std::vector<const char*> notloaded;  // art of what the scene does not show
};

void PrintTo(const PlacesCase& c, std::ostream* os) { *os << "puzzle" << c.scene; }

class ScenePlaces : public ::testing::TestWithParam<PlacesCase> {};

TEST_P(ScenePlaces, EveryPartStandsWhereItsRigPutsIt) {
    const PlacesCase& c = GetParam();
    PuzzleGame g(setupof(c.scene));
    for (const Place& p : c.places) {
        SCOPED_TRACE(std::string(p.kind) + " " + p.part);
        eng::Image* o = part(g, p.kind, p.part);
        ASSERT_NE(o, nullptr);
        EXPECT_NEAR(o->x, p.x, 1e-3);
        EXPECT_NEAR(o->y, p.y, 1e-3);
        EXPECT_FLOAT_EQ(o->xScale, p.xscale);
        EXPECT_FLOAT_EQ(o->yScale, p.yscale);
        EXPECT_FLOAT_EQ(o->rotation, 0);
        EXPECT_FALSE(o->isVisible) << "nothing of the live scene shows before the last snap";
    }
    for (const cast::kindname& kind : c.notbuilt) EXPECT_EQ(g.scene().decor().find(kind), nullptr) << kind;
    for (const eng::AssetLoad& load : g.engine().assetLog())
        for (const char* art : c.notloaded) EXPECT_EQ(load.requested.find(art), std::string::npos) << load.requested;
    EXPECT_FALSE(g.state().livebackdrop->isVisible);
}

INSTANTIATE_TEST_SUITE_P(
    Scenes23, ScenePlaces,
    ::testing::Values(
        PlacesCase{2,
                   {{kinds::skerrowship, "hull", 288, 225, 1, 1},
                    {kinds::skerrowship, "sails", 288, 115, 1, 1},
                    {kinds::skerrowship, "flag1", 151, 46, 1, 1},
                    {kinds::skerrowship, "flag2", 243, 9, 1, 1},
                    {kinds::skerrowship, "flag3", 346, 51, 1, 1},
                    {kinds::bear, "body", 226, 208, 0.29f, 0.29f},
                    {kinds::bear, "arm", 226, 208, 0.29f, 0.29f},
                    {kinds::tiger, "body", 395, 177, -0.42f, 0.42f},
                    {kinds::tiger, "head", 417.26f, 177, -0.42f, 0.42f},
                    {kinds::tiger, "tail", 395, 177, -0.42f, 0.42f},
                    {kinds::lion, "body", 162, 146, -0.3f, 0.3f},
                    {kinds::lion, "head", 165.9f, 146, -0.3f, 0.3f},
                    {kinds::lion, "tail", 162, 146, -0.3f, 0.3f},
                    {kinds::waves, "wave2", 288, 313, 1, 1},
                    {kinds::waves, "wave2b", 288, 304, 1, 1}},
                   {kinds::giraffe, kinds::parrot, kinds::heroship, kinds::treasure, kinds::beach, kinds::palmtree,
                    kinds::dock, kinds::shark},
                   {"giraffe", "parrot", "hero", "treasure", "beach", "palmtree", "dock", "shark", "wave1",
                    "wave2a"}},
        PlacesCase{3,
                   {{kinds::skerrowship, "hull", 229, 156, 0.69f, 0.69f},
                    {kinds::skerrowship, "sails", 229, 80.1f, 0.69f, 0.69f},
                    {kinds::skerrowship, "flag1", 134.47f, 32.49f, 0.69f, 0.69f},
                    {kinds::skerrowship, "flag2", 197.95f, 6.96f, 0.69f, 0.69f},
                    {kinds::skerrowship, "flag3", 269.02f, 35.94f, 0.69f, 0.69f},
                    {kinds::bear, "eyes", 124, 95, 0.27f, 0.27f},
                    {kinds::lion, "body", 299, 194, 1, 1},
                    {kinds::lion, "head", 312, 194, 1, 1},
                    {kinds::lion, "tail", 299, 194, 1, 1},
                    {kinds::parrot, "legs", 365, 142, 0.31f, 0.31f},
                    {kinds::dock, "dock", 288, 238, -1, 1},
                    {kinds::waves, "wave1", 288, 274, 1, 1},
                    {kinds::waves, "wave1a", 288, 222, 1, 1},
                    {kinds::waves, "wave1b", 288, 201, 1, 1}},
                   {kinds::tiger, kinds::giraffe, kinds::heroship, kinds::treasure, kinds::beach, kinds::palmtree,
                    kinds::shark},
                   {"tiger", "giraffe", "hero", "treasure", "beach", "palmtree", "shark", "wave2"}}));

// ---- completion at every count ----

struct CountCase {
    int scene, pieces, width, height;
};

void PrintTo(const CountCase& c, std::ostream* os) {
    *os << "puzzle" << c.scene << "_" << c.pieces << "pieces_" << c.width << 'x' << c.height;
}

class SceneCounts : public ::testing::TestWithParam<CountCase> {};

TEST_P(SceneCounts, EndInTheSameLiveSceneInTheSameLayerOrder) {
    const CountCase& c = GetParam();
    PuzzleGame g(setupof(c.scene, c.pieces, c.width, c.height));
    solve(g, 1);
    g.frames(60);
    // Until the last snap nothing of the live scene shows, and nothing turns.
    EXPECT_FALSE(g.state().puzzledone);
    EXPECT_FALSE(g.state().livebackdrop->isVisible);
    for (const cast::builtkind& k : g.scene().decor().kinds())
        for (const cast::builtpart& p : k.parts) {
            EXPECT_FALSE(p.object->isVisible) << p.object->name;
            EXPECT_FLOAT_EQ(p.object->rotation, 0) << p.object->name;
        }
    complete(g);

    std::vector<std::string> expected = {"livebackdrop"};
    for (const std::string& name : liveparts(c.scene)) expected.push_back(name);
    for (const char* name : {"backbutton", "skerrowbutton", "puzzleframe"}) expected.push_back(name);
    EXPECT_EQ(tail(order(g), expected.size()), expected);
    for (const cast::builtkind& k : g.scene().decor().kinds())
        for (const cast::builtpart& p : k.parts) EXPECT_TRUE(p.object->isVisible) << p.object->name;
    for (int k = 1; k <= g.n(); ++k) EXPECT_FALSE(g.piece(k)->isVisible) << k;

    // From the first celebration frame on the stars fall between the phrase
    // button and the frame, and the frame and the back button come last.
    g.frames(120);
    std::vector<std::string> celebrating = {"livebackdrop"};
    for (const std::string& name : liveparts(c.scene)) celebrating.push_back(name);
    celebrating.push_back("skerrowbutton");
    const std::vector<std::string> after = order(g);
    EXPECT_EQ(tail(after, 2), (std::vector<std::string>{"puzzleframe", "backbutton"}));
    size_t at = 0;
    while (at < after.size() && after[at] != "livebackdrop") ++at;
    ASSERT_LE(at + celebrating.size() + 2, after.size());
    EXPECT_EQ(std::vector<std::string>(after.begin() + static_cast<long>(at),
                                       after.begin() + static_cast<long>(at + celebrating.size())),
              celebrating);
    EXPECT_GT(g.state().stars.size(), 0u);
    for (size_t i = at + celebrating.size(); i + 2 < after.size(); ++i)
        EXPECT_EQ(after[i].rfind("star", 0), 0u) << after[i];

    for (const eng::AssetLoad& load : g.engine().assetLog())
        EXPECT_FALSE(load.resolved.empty()) << load.requested << " was not found";
}

INSTANTIATE_TEST_SUITE_P(Scenes23, SceneCounts,
                         ::testing::Values(CountCase{2, 9, 960, 640}, CountCase{2, 12, 1920, 1280},
                                           CountCase{2, 16, 960, 640}, CountCase{2, 20, 960, 640},
                                           CountCase{2, 24, 1920, 1280}, CountCase{3, 9, 1920, 1280},
                                           CountCase{3, 12, 960, 640}, CountCase{3, 16, 1920, 1280},
                                           CountCase{3, 20, 960, 640}, CountCase{3, 24, 960, 640}));

// ---- the celebration ----

struct MoveCase {
    int scene;
    std::vector<std::pair<const char*, float>> waves;  // each image's move in the first half
    std::vector<cast::kindname> rocking;                // kinds that bob 5 with the ship and drift
    std::vector<cast::kindname> still;                  // kinds that neither bob nor drift
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << "puzzle" << c.scene; }

class SceneMoves : public ::testing::TestWithParam<MoveCase> {};

// The first half sinks the ship and its riders 5 while the waves move by their
// set's amounts; the second brings all back, while the drift carries the ship
// and its riders right, heads at their offsets from their bodies.
TEST_P(SceneMoves, WavesShipAndRidersRockTogetherAndDriftRight) {
    const MoveCase& c = GetParam();
    PuzzleGame g(setupof(c.scene));
    struct Start {
        eng::Image* o;
        float x, y;
    };
    auto starts = [&](const std::vector<cast::kindname>& kindlist) {
        std::vector<Start> out;
        for (const cast::kindname& kind : kindlist)
            for (const cast::builtpart& p : g.scene().decor().find(kind)->parts)
                out.push_back({p.object, p.object->x, p.object->y});
        return out;
    };
    const std::vector<Start> rocking = starts(c.rocking), still = starts(c.still);
    std::vector<float> wavey;
    for (const auto& [image, move] : c.waves) wavey.push_back(part(g, kinds::waves, image)->y);

    complete(g);
    // 2200 ms are 66 celebration frames.
    g.frames(66);
    for (size_t i = 0; i < c.waves.size(); ++i)
        EXPECT_NEAR(part(g, kinds::waves, c.waves[i].first)->y, wavey[i] + c.waves[i].second, 0.01) << c.waves[i].first;
    for (const Start& s : rocking) {
        EXPECT_NEAR(s.o->y, s.y + 5, 0.01) << s.o->name;
        EXPECT_NEAR(s.o->x, s.x + 66 * 0.1f, 0.01) << s.o->name;
    }
    g.frames(66);
    for (size_t i = 0; i < c.waves.size(); ++i)
        EXPECT_NEAR(part(g, kinds::waves, c.waves[i].first)->y, wavey[i], 0.01) << c.waves[i].first;
    for (const Start& s : rocking) {
        EXPECT_NEAR(s.o->y, s.y, 0.01) << s.o->name;
        EXPECT_NEAR(s.o->x, s.x + 132 * 0.1f, 0.01) << s.o->name;
    }
    for (const Start& s : still) {
        EXPECT_FLOAT_EQ(s.o->x, s.x) << s.o->name;
        EXPECT_FLOAT_EQ(s.o->y, s.y) << s.o->name;
        EXPECT_FALSE(g.engine().isAnimating(s.o)) << s.o->name;
    }
    g.frames(33);
    EXPECT_EQ(g.scene().decor().bobhalves(), 3) << "two halves done, the third under way";
}

INSTANTIATE_TEST_SUITE_P(
    Scenes23, SceneMoves,
    ::testing::Values(MoveCase{2,
                               {{"wave2", 4}, {"wave2b", -3.5f}},
                               {kinds::skerrowship, kinds::bear, kinds::tiger, kinds::lion},
                               {}},
                      MoveCase{3,
                               {{"wave1", 4}, {"wave1a", -3.5f}, {"wave1b", 4}},
                               {kinds::skerrowship, kinds::bear},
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
        PuzzleGame g(setupof(c.scene));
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
    struct Pick {
        cast::kindname kind;
        const char* part;
    };
    struct Case {
        int scene;
        std::vector<std::pair<std::pair<int, int>, std::vector<int>>> answers;  // by range
        std::vector<std::pair<int, int>> asked;
        std::vector<Pick> playing, notplaying;
    };
    const Case cases[] = {
        // Bear (blinks on 1), lion (tail on 2), tiger (tail on 2).
        {2,
         {{{1, 40}, {10, 12}}, {{1, 50}, {8}}, {{1, 2}, {1, 2, 1}}},
         {{1, 10}, {1, 40}, {1, 2}, {1, 40}, {1, 2}, {1, 50}, {1, 2}},
         {{kinds::bear, "eyes"}, {kinds::lion, "tail"}},
         {{kinds::tiger, "tail"}}},
        // Bear (nothing on 2), lion (nothing on 1), parrot (beak on 2).
        {3,
         {{{1, 40}, {10, 12, 36}}, {{1, 2}, {2, 1, 2}}},
         {{1, 10}, {1, 40}, {1, 2}, {1, 40}, {1, 2}, {1, 40}, {1, 2}},
         {{kinds::parrot, "beak"}},
         {{kinds::bear, "eyes"}, {kinds::lion, "tail"}, {kinds::parrot, "eyes"}, {kinds::parrot, "legs"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("puzzle" + std::to_string(c.scene));
        PuzzleGame g(setupof(c.scene));
        complete(g);
        ScriptedDraws draws;
        for (const auto& [range, values] : c.answers)
            for (int v : values) draws.queues[range].push_back(v);
        script(g, draws);
        g.frames(1);
        EXPECT_EQ(draws.asked, c.asked);
        auto sprite = [&](const Pick& p) { return g.scene().decor().find(p.kind)->find(p.part)->sprite; };
        for (const Pick& p : c.playing) EXPECT_TRUE(sprite(p)->isPlaying()) << p.kind << " " << p.part;
        for (const Pick& p : c.notplaying) EXPECT_FALSE(sprite(p)->isPlaying()) << p.kind << " " << p.part;
        // A frame without hits draws the rolls alone.
        draws.asked.clear();
        g.frames(1);
        std::vector<std::pair<int, int>> rollsonly;
        for (const auto& range : c.asked)
            if (range != std::pair{1, 2}) rollsonly.push_back(range);
        EXPECT_EQ(draws.asked, rollsonly);
    }
}

}  // namespace
