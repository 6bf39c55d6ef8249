// Scenes 4, 5 and 6 run by the engine over their definitions: where the bob and
// the drift have carried the parts after 30, 66 and 132 celebration frames, the
// shark's long drift, scene 5's flips and its celebration as both its
// descriptions give it, scene 6 with nothing of a ship and only its waves and
// the lion's head moving, and each scene's idle rolls in their order.
#include "puzzleplay_support.hpp"

#include <eng/display.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace kinds = cast::kinds;
using namespace puzzletest;

// ---- the bob and the drift ----

struct At {
    const char* part;
    float value;
};

struct TimesCase {
    int scene;
    std::vector<At> x30;   // x after 30 celebration frames
    std::vector<At> y66;   // y after 66 (2200 ms: the end of the first half, down)
    std::vector<At> y132;  // y after 132 (the end of the second, up)
};

void PrintTo(const TimesCase& c, std::ostream* os) { *os << "puzzle" << c.scene; }

class Scenes456Times : public ::testing::TestWithParam<TimesCase> {};

TEST_P(Scenes456Times, TheBobAndTheDriftCarryThePartsThere) {
    const TimesCase& c = GetParam();
    PuzzleGame g(scenesetup(c.scene));
    complete(g);
    auto check = [&](const std::vector<At>& want, float eng::Node::*field, const char* when) {
        for (const At& a : want) EXPECT_NEAR(livepart(g, a.part)->*field, a.value, 0.01) << a.part << " " << when;
    };
    g.frames(30);
    check(c.x30, &eng::Node::x, "after 30 frames");
    g.frames(36);
    check(c.y66, &eng::Node::y, "after 2200 ms");
    g.frames(66);
    check(c.y132, &eng::Node::y, "after the following half");
}

INSTANTIATE_TEST_SUITE_P(
    Scenes456, Scenes456Times,
    ::testing::Values(
        TimesCase{4,
                  {{"heroship.hull", 291}, {"bear.body", 255}, {"shark.body", 133.5f}, {"shark.eyes", 133.5f},
                   {"waves.wave2", 288}},
                  {{"heroship.hull", 231},
                   {"heroship.sails", 122},
                   {"bear.body", 195},
                   {"shark.body", 296},
                   {"shark.eyes", 296},
                   {"waves.wave2", 317},
                   {"waves.wave2b", 300.5f}},
                  {{"heroship.hull", 226},
                   {"heroship.sails", 117},
                   {"bear.body", 190},
                   {"shark.body", 298},
                   {"waves.wave2", 313},
                   {"waves.wave2b", 304}}},
        TimesCase{5,
                  {{"heroship.hull", 354}, {"bear.body", 251}, {"giraffe.body", 175}, {"treasure.treasure", 266},
                   {"dock.dock", 288}, {"waves.wave1", 288}},
                  {{"heroship.hull", 163},
                   {"heroship.sails", 87.79f},
                   {"bear.body", 100},
                   {"waves.wave1", 278},
                   {"waves.wave1a", 218.5f},
                   {"waves.wave1b", 205},
                   {"giraffe.body", 188},
                   {"dock.dock", 238}},
                  {{"heroship.hull", 158},
                   {"heroship.sails", 82.79f},
                   {"bear.body", 95},
                   {"waves.wave1", 274},
                   {"waves.wave1a", 222},
                   {"waves.wave1b", 201}}},
        TimesCase{6,
                  {{"lion.body", 373}, {"lion.head", 386}, {"treasure.treasure", 190}, {"waves.wave2", 288}},
                  {{"waves.wave2", 258}, {"waves.wave2a", 206.5f}, {"waves.wave2b", 190}, {"lion.body", 203}},
                  {{"waves.wave2", 254}, {"waves.wave2a", 210}, {"waves.wave2b", 186}}}));

// A minute of celebration: the ship and the bear 180 units on, the shark 90,
// the waves where they were; the shark still rocking against the ship.
TEST(Scene4, AfterAMinuteTheShipHasDriftedTwiceAsFarAsTheShark) {
    PuzzleGame g(scenesetup(4));
    complete(g);
    // 27 halves of 66 frames, the odd ones down: the ship low, the shark high.
    g.frames(27 * 66);
    EXPECT_EQ(g.scene().decor().bobhalves(), 28);
    EXPECT_NEAR(livepart(g, "heroship.hull")->y, 231, 0.01);
    EXPECT_NEAR(livepart(g, "shark.body")->y, 296, 0.01);
    g.frames(1800 - 27 * 66);
    EXPECT_NEAR(livepart(g, "heroship.hull")->x, 288 + 180, 0.05);
    EXPECT_NEAR(livepart(g, "bear.eyes")->x, 252 + 180, 0.05);
    EXPECT_NEAR(livepart(g, "shark.body")->x, 132 + 90, 0.05);
    EXPECT_FLOAT_EQ(livepart(g, "shark.eyes")->x, livepart(g, "shark.body")->x);
    EXPECT_FLOAT_EQ(livepart(g, "waves.wave2")->x, 288);
    EXPECT_LT(livepart(g, "heroship.hull")->y, 231) << "rising again";
    EXPECT_GT(livepart(g, "shark.body")->y, 296) << "sinking again";
}

// ---- scene 5 ----

TEST(Scene5, ItsWavesAreFlippedItsDockIsNotAndTheGiraffeIsFrontmost) {
    PuzzleGame g(scenesetup(5));
    for (const char* wave : {"waves.wave1", "waves.wave1a", "waves.wave1b"}) EXPECT_FLOAT_EQ(livepart(g, wave)->xScale, -1);
    EXPECT_FLOAT_EQ(livepart(g, "dock.dock")->xScale, 1);
    complete(g);
    g.frames(90);
    // In front of the giraffe's body only the phrase button, the stars, the
    // frame and the back button.
    const std::vector<std::string> now = order(g);
    const auto body = std::find(now.begin(), now.end(), "giraffe.body");
    ASSERT_NE(body, now.end());
    ASSERT_GT(g.state().stars.size(), 0u);
    for (auto it = body + 1; it != now.end(); ++it)
        EXPECT_TRUE(*it == "skerrowbutton" || *it == "puzzleframe" || *it == "backbutton" || it->rfind("star", 0) == 0)
            << *it;
}

// Scene 5's celebration is told twice, once with the scene and once on its
// own; the one definition must celebrate as both tell it.
struct CelebrationCase {
    const char* what;
    std::vector<std::string> layerorder;              // back to front, right above the backdrop
    std::vector<std::pair<std::string, float>> bob;   // y change over the first half
    std::vector<std::string> drifting;                // right by 0.1 a frame
    std::vector<std::string> still;                   // never move
    std::vector<std::pair<int, int>> rolls;           // a frame's idle rolls, after the star's chance
};

void PrintTo(const CelebrationCase& c, std::ostream* os) { *os << c.what; }

class Scene5Celebration : public ::testing::TestWithParam<CelebrationCase> {};

TEST_P(Scene5Celebration, IsAsToldThere) {
    const CelebrationCase& c = GetParam();
    PuzzleGame g(scenesetup(5));
    complete(g);
    std::vector<std::string> expected = {"livebackdrop"};
    for (const std::string& name : c.layerorder) expected.push_back(name);
    for (const char* name : {"backbutton", "skerrowbutton", "puzzleframe"}) expected.push_back(name);
    EXPECT_EQ(tail(order(g), expected.size()), expected);

    std::map<std::string, std::pair<float, float>> start;
    for (const cast::builtkind& k : g.scene().decor().kinds())
        for (const cast::builtpart& p : k.parts) start[p.object->name] = {p.object->x, p.object->y};
    ScriptedDraws draws;
    script(g, draws);
    g.frames(1);
    std::vector<std::pair<int, int>> rolls = {{1, 10}};
    for (const auto& r : c.rolls) rolls.push_back(r);
    EXPECT_EQ(draws.asked, rolls);
    g.frames(65);
    for (const auto& [name, dy] : c.bob) EXPECT_NEAR(livepart(g, name)->y, start[name].second + dy, 0.01) << name;
    for (const std::string& name : c.drifting) EXPECT_NEAR(livepart(g, name)->x, start[name].first + 6.6f, 0.01) << name;
    for (const std::string& name : c.still) {
        EXPECT_FLOAT_EQ(livepart(g, name)->x, start[name].first) << name;
        EXPECT_FLOAT_EQ(livepart(g, name)->y, start[name].second) << name;
        EXPECT_FALSE(g.engine().isAnimating(livepart(g, name))) << name;
    }
    // Nothing turns: no head sways in scene 5.
    for (const cast::builtkind& k : g.scene().decor().kinds())
        for (const cast::builtpart& p : k.parts) EXPECT_FLOAT_EQ(p.object->rotation, 0) << p.object->name;
}

const std::vector<std::string> kScene5Layers = {
    "heroship.sails", "bear.arm",     "bear.body",   "bear.eyes", "heroship.hull",     "heroship.flag1",
    "heroship.flag2", "heroship.flag3", "waves.wave1b", "waves.wave1a", "waves.wave1", "dock.dock",
    "treasure.treasure", "giraffe.tail", "giraffe.ears", "giraffe.body"};

INSTANTIATE_TEST_SUITE_P(
    Scene5, Scene5Celebration,
    ::testing::Values(
        // With the scene: its layer order, its bob set table and drift set, its
        // two idle rolls.
        CelebrationCase{"WithTheScene",
                        kScene5Layers,
                        {{"waves.wave1", 4},
                         {"waves.wave1a", -3.5f},
                         {"waves.wave1b", 4},
                         {"heroship.hull", 5},
                         {"heroship.sails", 5},
                         {"heroship.flag1", 5},
                         {"heroship.flag2", 5},
                         {"heroship.flag3", 5},
                         {"bear.body", 5},
                         {"bear.eyes", 5},
                         {"bear.arm", 5}},
                        {"bear.body", "bear.eyes", "bear.arm", "heroship.hull", "heroship.sails", "heroship.flag1",
                         "heroship.flag2", "heroship.flag3"},
                        {"dock.dock", "treasure.treasure", "giraffe.body", "giraffe.ears", "giraffe.tail"},
                        {{1, 40}, {1, 40}}},
        // On its own: the sixteen entries, the bob and drift sets as parts in
        // layer order, the dock, the treasure and the giraffe standing still,
        // the bear's roll then the giraffe's.
        CelebrationCase{"OnItsOwn",
                        kScene5Layers,
                        {{"heroship.sails", 5},
                         {"bear.arm", 5},
                         {"bear.body", 5},
                         {"bear.eyes", 5},
                         {"heroship.hull", 5},
                         {"heroship.flag1", 5},
                         {"heroship.flag2", 5},
                         {"heroship.flag3", 5},
                         {"waves.wave1", 4},
                         {"waves.wave1b", 4},
                         {"waves.wave1a", -3.5f}},
                        {"heroship.sails", "bear.arm", "bear.body", "bear.eyes", "heroship.hull", "heroship.flag1",
                         "heroship.flag2", "heroship.flag3"},
                        {"giraffe.body", "giraffe.ears", "giraffe.tail", "treasure.treasure", "dock.dock"},
                        {{1, 40}, {1, 40}}}));

// ---- scene 6 ----

void collect(const eng::Node* node, std::vector<const eng::Node*>& out) {
    out.push_back(node);
    if (const auto* group = dynamic_cast<const eng::Group*>(node))
        for (size_t i = 0; i < group->numChildren(); ++i) collect(group->child(i), out);
}

// No ship: no flag sheet and no flag sprite; of the sprite sheets only the
// lion's; no decoration beyond the lion, the treasure, the beach, the palm tree
// and wave set 1 anywhere on the stage, not even hidden.
TEST(Scene6, BuildsNothingElseNotEvenHidden) {
    PuzzleGame g(scenesetup(6));
    std::vector<std::string> sheets;
    for (const eng::AssetLoad& load : g.engine().assetLog())
        for (const char* sheet : {"bear", "flags", "giraffe", "lion", "parrot", "shark", "tiger"})
            if (load.requested.find(std::string("skerrowsprites/") + sheet + ".png") != std::string::npos)
                sheets.push_back(sheet);
    EXPECT_EQ(sheets, std::vector<std::string>{"lion"});
    std::vector<const eng::Node*> all;
    collect(g.engine().stage(), all);
    const std::vector<std::string> allowed = {"lion.", "waves.", "treasure.", "beach.", "palmtree."};
    for (const eng::Node* node : all) {
        for (const char* kind : {"skerrowship.", "heroship.", "bear.", "tiger.", "giraffe.", "parrot.", "shark.", "dock."})
            EXPECT_NE(node->name.rfind(kind, 0), 0u) << node->name;
        if (const auto* sprite = dynamic_cast<const eng::Sprite*>(node)) {
            EXPECT_EQ(sprite->name.rfind("lion.", 0), 0u) << sprite->name << " is a sprite of no lion";
        }
    }
    size_t decorations = 0;
    for (const eng::Node* node : all)
        for (const std::string& prefix : allowed)
            if (node->name.rfind(prefix, 0) == 0) ++decorations;
    EXPECT_EQ(decorations, 3u + 1 + 1 + 1 + 3) << "the lion's three sprites, three images, three waves";
}

// Through the celebration the lion's body and tail, the treasure, the beach and
// the palm tree keep their places; the waves move only up and down and the
// lion's head only turns.
TEST(Scene6, OnlyTheWavesAndTheLionsHeadMove) {
    PuzzleGame g(scenesetup(6));
    complete(g);
    struct Start {
        eng::Image* o;
        float x, y, rotation;
    };
    std::vector<Start> starts;
    for (const cast::builtkind& k : g.scene().decor().kinds())
        for (const cast::builtpart& p : k.parts) starts.push_back({p.object, p.object->x, p.object->y, p.object->rotation});
    for (int frame = 1; frame <= 200; ++frame) {
        g.frames(1);
        if (frame != 33 && frame != 150) continue;
        for (const Start& s : starts) {
            const std::string& name = s.o->name;
            EXPECT_FLOAT_EQ(s.o->x, s.x) << name;
            const bool wave = name.rfind("waves.", 0) == 0, head = name == "lion.head";
            if (wave)
                EXPECT_NE(s.o->y, s.y) << name << " bobs";
            else
                EXPECT_FLOAT_EQ(s.o->y, s.y) << name;
            EXPECT_EQ(g.engine().isAnimating(s.o), wave) << name;
            if (head)
                EXPECT_NE(s.o->rotation, 0) << "the head turns";
            else
                EXPECT_FLOAT_EQ(s.o->rotation, s.rotation) << name;
        }
    }
}

// The head sways on its running rotation by 0.2 a frame: its frame ends reach
// -3.8 and 4.0, and a full swing takes 79 frames.
TEST(Scene6, TheLionsHeadSwaysBetweenMinusThreePointEightAndFour) {
    PuzzleGame g(scenesetup(6));
    complete(g);
    eng::Image* head = livepart(g, "lion.head");
    const cast::builtkind& lion = *g.scene().decor().find(kinds::lion);
    double low = 0, high = 0;
    std::vector<int> bottoms, tops;
    for (int frame = 1; frame <= 400; ++frame) {
        const bool before = lion.swaydirection;
        g.frames(1);
        low = std::min(low, static_cast<double>(head->rotation));
        high = std::max(high, static_cast<double>(head->rotation));
        if (!before && lion.swaydirection) bottoms.push_back(frame);
        if (before && !lion.swaydirection) tops.push_back(frame);
        if (frame == 1) {
            EXPECT_NEAR(head->rotation, -0.2, 1e-6) << "first towards negative angles";
        }
    }
    EXPECT_NEAR(low, -3.8, 1e-4);
    EXPECT_NEAR(high, 4.0, 1e-4);
    ASSERT_GE(bottoms.size(), 3u);
    ASSERT_GE(tops.size(), 3u);
    EXPECT_EQ(bottoms[0], 20);
    for (size_t i = 1; i < bottoms.size(); ++i) EXPECT_EQ(bottoms[i] - bottoms[i - 1], 79);
    for (size_t i = 1; i < tops.size(); ++i) EXPECT_EQ(tops[i] - tops[i - 1], 79);
}

// ---- the idle rolls ----

TEST(Scenes456, IdleRollsInEachScenesOrder) {
    const IdleFrame cases[] = {
        // The bear (blinks on 1), then the shark (blinks on 1).
        {4,
         {{{1, 40}, {10, 26}}, {{1, 2}, {1, 1}}},
         {{1, 10}, {1, 40}, {1, 2}, {1, 40}, {1, 2}},
         {"bear.eyes", "shark.eyes"},
         {}},
        // The bear (nothing on 2), then the giraffe (tail on 3).
        {5,
         {{{1, 40}, {10, 21}}, {{1, 2}, {2}}, {{1, 3}, {3}}},
         {{1, 10}, {1, 40}, {1, 2}, {1, 40}, {1, 3}},
         {"giraffe.tail"},
         {"bear.eyes", "giraffe.ears"}},
        // The lion alone (tail on 2).
        {6, {{{1, 40}, {12}}, {{1, 2}, {2}}}, {{1, 10}, {1, 40}, {1, 2}}, {"lion.tail"}, {}},
    };
    for (const IdleFrame& c : cases) expectidleframe(c);
}

}  // namespace
