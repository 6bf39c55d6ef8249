// Scene 1's decorations: where the parts stand, how they are layered when the
// scene is built, the bob pair, the placement rule, and the definitions' validation.
#include "cast_fixture.hpp"
#include "puzzleplay_support.hpp"
#include "scenes/cast/decorations.hpp"
#include "scenes/puzzles/definitions.hpp"
#include "scenes/puzzles/extras.hpp"
#include "scenes/puzzles/puzzle1.hpp"
#include "support/game_fixture.hpp"

#include <eng/particles.hpp>

#include <gtest/gtest.h>

#include <cmath>

namespace {

namespace decorationkind = cast::kinds;
using puzzletest::order;

using casttest::Built;

TEST(DecorationsScene1, PartsStandByThePlacementRule) {
    Built b(puzzles::puzzle1());
    struct Case {
        cast::kindname kind;
        const char* part;
        // One scale serves both axes, so a row stands for an unmirrored part; a mirrored one has a
        // negative xScale.
        float x, y, scale;
    };
    const Case cases[] = {
        {decorationkind::skerrowship, "hull", 209, 140, 0.61f},
        {decorationkind::skerrowship, "sails", 209, 72.9f, 0.61f},
        {decorationkind::skerrowship, "flag1", 125.43f, 30.81f, 0.61f},
        {decorationkind::skerrowship, "flag2", 181.55f, 8.24f, 0.61f},
        {decorationkind::skerrowship, "flag3", 244.38f, 33.86f, 0.61f},
        {decorationkind::bear, "body", 173, 132, 0.17f},
        {decorationkind::bear, "eyes", 173, 132, 0.17f},
        {decorationkind::bear, "arm", 173, 132, 0.17f},
        {decorationkind::giraffe, "tail", 138, 182, 1},
        {decorationkind::parrot, "legs", 362, 217, 0.31f},
        {decorationkind::treasure, "treasure", 334, 267, 0.5f},
        {decorationkind::waves, "wave2", 288, 254, 1},
        {decorationkind::waves, "wave2a", 288, 210, 1},
        {decorationkind::waves, "wave2b", 288, 186, 1},
        {decorationkind::beach, "beach", 289, 257, 1},
        {decorationkind::palmtree, "palmtree", 288, 160, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.part);
        eng::Image* o = b.part(c.kind, c.part);
        // A missing part ends the whole test here, since the lines below dereference the pointer.
        // It also covers the unguarded find chains after the loop, whose parts all have a row in
        // the table.
        ASSERT_NE(o, nullptr);
        // The positions are products of a rounded scale such as 0.61f, so they are compared within
        // a thousandth; the scales are passed through unmultiplied and get the tighter float
        // comparison.
        EXPECT_NEAR(o->x, c.x, 1e-3);
        EXPECT_NEAR(o->y, c.y, 1e-3);
        EXPECT_FLOAT_EQ(o->xScale, c.scale);
        EXPECT_FLOAT_EQ(o->yScale, c.scale);
        EXPECT_FALSE(o->isVisible) << "every decoration is built hidden";
    }
    // The flags are sprites of the flag sheet with their colours' sequences.
    EXPECT_EQ(b.decor.find(decorationkind::skerrowship)->find("flag1")->sprite->sequence().name, "purple");
    // The order of the frames counts as well as their set: flag2 runs through frames 9 to 12 but
    // enters the cycle at 11.
    EXPECT_EQ(b.decor.find(decorationkind::skerrowship)->find("flag2")->sprite->sequence().frames,
              (std::vector<int>{11, 12, 9, 10}));
    EXPECT_EQ(b.decor.find(decorationkind::bear)->find("arm")->sprite->sequence().loopCount, 0);
    // Kinds scene 1 does not show are not built at all.
    for (const cast::kindname& k : {decorationkind::heroship, decorationkind::tiger, decorationkind::lion,
                             decorationkind::shark, decorationkind::dock})
        EXPECT_EQ(b.decor.find(k), nullptr) << k;
}

// Layering happens in two steps. Building puts the still scenery into the group at once, in the
// order checked first; the animals and the ship exist by then but join the group only with
// firstlayering.
TEST(DecorationsScene1, StillSceneryGoesIntoTheGroupAsBuiltAndTheRestWaits) {
    Built b(puzzles::puzzle1());
    std::vector<std::string> names;
    for (size_t i = 0; i < b.group->numChildren(); ++i) names.push_back(b.group->child(i)->name);
    EXPECT_EQ(names, (std::vector<std::string>{"waves.wave2", "waves.wave2a", "waves.wave2b", "treasure.treasure",
                                               "beach.beach", "palmtree.palmtree"}));
    EXPECT_FALSE(b.group->contains(b.part(decorationkind::bear, "body")));
    b.decor.firstlayering(b.group);
    names.clear();
    // The six still parts hold indexes 0 to 5, so the names from 6 on are what firstlayering
    // added. Had it moved one of the six to the end, that name would turn up in this list and fail
    // the comparison.
    for (size_t i = 6; i < b.group->numChildren(); ++i) names.push_back(b.group->child(i)->name);
    EXPECT_EQ(names, (std::vector<std::string>{"giraffe.tail", "giraffe.ears", "giraffe.body", "bear.arm",
                                               "bear.body", "bear.eyes", "parrot.body", "parrot.eyes",
                                               "parrot.beak", "parrot.legs", "skerrowship.hull",
                                               "skerrowship.sails", "skerrowship.flag1", "skerrowship.flag2",
                                               "skerrowship.flag3"}));
}

// The same layering within a running game, where the board, the pieces and the buttons share the
// order. The fifteen animal and ship parts keep the sequence of the test above and stand between
// the back button and the two buttons that end the list.
TEST(DecorationsScene1, FirstLayeringOfTheWholeScene) {
    puzzletest::PuzzleGame g;
    // The emitters' names are asked of the engine, so the list fixes only where E1 and E3 stand,
    // not what their nodes are called.
    const std::vector<std::string> expected = {
        "waves.wave2", "waves.wave2a", "waves.wave2b", "treasure.treasure", "beach.beach", "palmtree.palmtree",
        "boardback", "puzzleframe", "piece1", "piece2", "piece3", "piece4", "piece5", "piece6", "piece7",
        "piece8", "piece9", "backhelpimage", "outlineimage", "livebackdrop",
        g.engine().particles().emitterNode("E1")->name, g.engine().particles().emitterNode("E3")->name,
        "backbutton", "giraffe.tail", "giraffe.ears", "giraffe.body", "bear.arm", "bear.body", "bear.eyes",
        "parrot.body", "parrot.eyes", "parrot.beak", "parrot.legs", "skerrowship.hull", "skerrowship.sails",
        "skerrowship.flag1", "skerrowship.flag2", "skerrowship.flag3", "skerrowbutton", "randomizebutton"};
    EXPECT_EQ(order(g), expected);
}

// Mirroring turns the horizontal offsets round the anchor and negates xScale; vertical offsets
// stay as they are.
TEST(DecorationsScene1, MirroredPlacementFlipsTheOffsets) {
    puzzle::scenedefinition d = puzzles::puzzle1();
    // The change goes into a local copy of the definition and has to come before Built, which
    // places the parts from it.
    for (cast::placement& p : d.placements)
        if (p.kind == decorationkind::skerrowship) p.mirrored = true;
    Built b(d);
    eng::Image* hull = b.part(decorationkind::skerrowship, "hull");
    eng::Image* flag1 = b.part(decorationkind::skerrowship, "flag1");
    EXPECT_FLOAT_EQ(hull->xScale, -0.61f);
    // Unmirrored, the flag stands 83.57 to the left of the hull at 125.43; mirrored, it stands as
    // far to the right, at 209 + 83.57 = 292.57.
    EXPECT_NEAR(flag1->x, 209 + 137 * 0.61f, 1e-3) << "the flag stands on the other side of the hull";
    EXPECT_NEAR(flag1->y, 30.81f, 1e-3);
    EXPECT_FLOAT_EQ(flag1->xScale, -0.61f);
}

// A kind that is switched off costs no image load, and the bob must cope with its absence: bobdown
// runs here with no ship parts to move.
TEST(DecorationsScene1, NoShipLoadsNoFlagSheet) {
    puzzle::scenedefinition d = puzzles::puzzle1();
    d.show(cast::kinds::skerrowship, false);
    Built b(d);
    // The log holds every load the build asked for, so a single path containing "flags" fails the
    // test.
    for (const eng::AssetLoad& load : b.game.engine().assetLog())
        EXPECT_EQ(load.requested.find("flags"), std::string::npos) << load.requested;
    // Its bob moves only the wave images and the bear.
    b.decor.bobdown();
    EXPECT_TRUE(b.game.engine().isAnimating(b.part(decorationkind::waves, "wave2")));
    EXPECT_TRUE(b.game.engine().isAnimating(b.part(decorationkind::bear, "eyes")));
    EXPECT_FALSE(b.game.engine().isAnimating(b.part(decorationkind::parrot, "body")));
}

TEST(DecorationsScene1, BobHalvesAndTenFullRocks) {
    Built b(puzzles::puzzle1());
    eng::Engine& e = b.game.engine();
    // Each image is paired with its signed change in y over the first half. The middle wave goes
    // against the rest: wave2a starts at 210 and rises to 206.5 while the others sink.
    std::vector<std::pair<eng::Image*, float>> moving = {
        {b.part(decorationkind::waves, "wave2"), 4},       {b.part(decorationkind::waves, "wave2a"), -3.5f},
        {b.part(decorationkind::waves, "wave2b"), 4},      {b.part(decorationkind::skerrowship, "hull"), 5},
        {b.part(decorationkind::skerrowship, "sails"), 5}, {b.part(decorationkind::skerrowship, "flag1"), 5},
        {b.part(decorationkind::skerrowship, "flag2"), 5}, {b.part(decorationkind::skerrowship, "flag3"), 5},
        {b.part(decorationkind::bear, "body"), 5},         {b.part(decorationkind::bear, "eyes"), 5},
        {b.part(decorationkind::bear, "arm"), 5},
    };
    std::vector<float> start;
    // The starting heights must be read before bobdown, because all later expectations are
    // measured from them.
    for (auto& [o, change] : moving) start.push_back(o->y);
    const float parrot = b.part(decorationkind::parrot, "body")->y;

    b.decor.bobdown();
    // Halfway through the first half each part has covered half its way.
    e.advance(1100);
    for (size_t i = 0; i < moving.size(); ++i)
        EXPECT_NEAR(moving[i].first->y, start[i] + moving[i].second / 2, 0.05) << moving[i].first->name;
    // At the end of the half; wave image 1's completion has started the other half.
    e.advance(1100);
    // At the turning point the parts have reached their full change, so the tolerance can be
    // tighter than at the halfway checks, where the images are still moving.
    for (size_t i = 0; i < moving.size(); ++i)
        EXPECT_NEAR(moving[i].first->y, start[i] + moving[i].second, 0.01) << moving[i].first->name;
    // The expected values equal those at 1100 ms, but coming after the full change they show the
    // way back.
    e.advance(1100);
    for (size_t i = 0; i < moving.size(); ++i)
        EXPECT_NEAR(moving[i].first->y, start[i] + moving[i].second / 2, 0.05) << moving[i].first->name;
    // Ten full rocks from the start: every y back where it began.
    e.advance(10 * 4400 - 3300);
    // 3300 ms have already passed, so the last advance is 44000 - 3300 = 40700 ms. A small error
    // left by each rock would add up over ten of them and show here.
    for (size_t i = 0; i < moving.size(); ++i)
        EXPECT_NEAR(moving[i].first->y, start[i], 0.01) << moving[i].first->name;
    EXPECT_FLOAT_EQ(b.part(decorationkind::parrot, "body")->y, parrot) << "the parrot does not bob";
    EXPECT_NE(b.decor.lasttransition, 0u);
}

// Drifting and bobbing use separate sets: the waves bob but do not drift.
TEST(DecorationsScene1, DriftMovesOnlyTheDriftSet) {
    Built b(puzzles::puzzle1());
    for (int i = 0; i < 10; ++i) b.decor.drift(0.1f);
    // Ten steps of 0.1 make 1 unit in x for the ship at scale 0.61 and the bear at 0.17 alike, so
    // the step is not multiplied by the scale. The tolerance takes up the rounding of the repeated
    // additions.
    EXPECT_NEAR(b.part(decorationkind::skerrowship, "flag3")->x, 244.38f + 1, 1e-3);
    EXPECT_NEAR(b.part(decorationkind::bear, "arm")->x, 173 + 1, 1e-3);
    EXPECT_FLOAT_EQ(b.part(decorationkind::giraffe, "body")->x, 138);
    EXPECT_FLOAT_EQ(b.part(decorationkind::waves, "wave2")->x, 288);
}

// Placement mode changes three things about the build: placeable decorations are visible at once,
// their anchors take touches, and the treasure stays out of the group that it otherwise joins when
// built. The waves and the beach remain hidden.
TEST(DecorationsScene1, PlacementModeShowsAndDragsDecorations) {
    puzzle::scenedefinition d = puzzles::puzzle1();
    d.placementmode = true;
    Built b(d);
    eng::Image* hull = b.part(decorationkind::skerrowship, "hull");
    eng::Image* sails = b.part(decorationkind::skerrowship, "sails");
    EXPECT_TRUE(hull->isVisible);
    EXPECT_TRUE(b.part(decorationkind::treasure, "treasure")->isVisible);
    EXPECT_FALSE(b.group->contains(b.part(decorationkind::treasure, "treasure")))
        << "the treasure waits outside the scene group";
    EXPECT_FALSE(b.part(decorationkind::waves, "wave2")->isVisible);
    EXPECT_FALSE(b.part(decorationkind::beach, "beach")->isVisible);
    EXPECT_TRUE(hull->hasTouch());
    EXPECT_TRUE(b.part(decorationkind::bear, "body")->hasTouch());
    EXPECT_FALSE(b.part(decorationkind::bear, "eyes")->hasTouch()) << "an animal drags by its anchor only";
    // Dragging the hull leaves its sails behind.
    eng::Engine& e = b.game.engine();
    // The touch goes down away from the hull's centre at (209, 140) on purpose. The drag keeps
    // that distance, so a finger moving by (20, 10) takes the hull to (229, 150); snapping to the
    // finger would give (320, 160).
    e.touch(eng::TouchPhase::Began, 300, 150);
    e.touch(eng::TouchPhase::Moved, 320, 160);
    e.touch(eng::TouchPhase::Ended, 320, 160);
    EXPECT_FLOAT_EQ(hull->x, 229);
    EXPECT_FLOAT_EQ(hull->y, 150);
    EXPECT_FLOAT_EQ(sails->x, 209);
    EXPECT_EQ(b.game.engine().focus(), nullptr);
}

// ---- validation ----

TEST(DefinitionValidation, EveryDefinitionIsSound) {
    // An empty collection would let the loop below pass without checking a thing.
    ASSERT_FALSE(puzzles::alldefinitions().empty());
    for (const auto& [name, definition] : puzzles::alldefinitions()) {
        SCOPED_TRACE(name);
        // The key a definition is listed under must be its picture's name.
        EXPECT_EQ(definition->picture, name);
        const std::vector<std::string> problems = puzzle::validatedefinition(*definition);
        // The message is evaluated only when the expectation fails, so front() is never called on
        // an empty list.
        EXPECT_TRUE(problems.empty()) << problems.front();
    }
}

// Each case makes one change to puzzle 1's definition and names one message that validation must
// then report. Other messages may come with it, since one change can break several rules.
TEST(DefinitionValidation, FindsWhatWouldBuildWrongly) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*change)(puzzle::scenedefinition&);
        const char* problem;
    };
    const Case cases[] = {
        {"a shown kind without a placement",
         [](puzzle::scenedefinition& d) { std::erase_if(d.placements, [](auto& p) { return p.kind == decorationkind::bear; }); },
         "bear is shown but not placed"},
        {"a wave image that is never raised",
         [](puzzle::scenedefinition& d) {
             // Wave images have layer entries of their own, so both kind and part are matched and
             // only wave2a's entry goes.
             std::erase_if(d.layerorder, [](auto& e) { return e.kind == decorationkind::waves && e.part == "wave2a"; });
         },
         "waves wave2a is not raised by layerorder"},
        {"a shown image that is never raised",
         [](puzzle::scenedefinition& d) {
             std::erase_if(d.layerorder, [](auto& e) { return e.kind == decorationkind::palmtree; });
         },
         "palmtree palmtree is not raised by layerorder"},
        {"the flags left out",
         [](puzzle::scenedefinition& d) {
             // The entry "flags" stands for the flag images as a group, but its absence is
             // reported under a single image's name, flag1.
             std::erase_if(d.layerorder, [](auto& e) { return e.part == "flags"; });
         },
         "skerrowship flag1 is not raised by layerorder"},
        {"a bob member not shown",
         [](puzzle::scenedefinition& d) { d.bobset.push_back(decorationkind::lion); },
         "bobset holds lion, which is not shown"},
        {"a drift member not shown",
         [](puzzle::scenedefinition& d) { d.show(cast::kinds::bear, false); },
         "driftset holds bear, which is not shown"},
        {"a dock switched on but never raised",
         [](puzzle::scenedefinition& d) { d.show(cast::kinds::dock, true); },
         "dock dock is not raised by layerorder"},
        {"a wave image of another set",
         [](puzzle::scenedefinition& d) { d.layerorder.push_back(cast::wave("wave1b")); },
         "layerorder names waves wave1b, which it does not have"},
        {"an extra without its animal",
         [](puzzle::scenedefinition& d) { d.completionmoves.push_back(puzzles::sharkrise()); },
         "a completion move of shark, which is not shown"},
        {"a wave set that does not exist", [](puzzle::scenedefinition& d) { d.waveset = 4; },
         "waveset must be 1, 2 or 3, not 4"},
        {"a negative wave set", [](puzzle::scenedefinition& d) { d.waveset = -1; },
         "waveset must be 1, 2 or 3, not -1"},
        {"a puzzle scene without waves", [](puzzle::scenedefinition& d) { d.waveset = 0; },
         "waveset must be 1, 2 or 3, not 0"},
        {"an image of another wave set", [](puzzle::scenedefinition& d) { d.layerorder.push_back(cast::wave("wave1a")); },
         "layerorder names waves wave1a, which it does not have"},
        {"a rider that is not shown", [](puzzle::scenedefinition& d) { d.riders.push_back(decorationkind::tiger); },
         "riders holds tiger, which is not shown"},
        {"a placement of a kind that is not shown",
         [](puzzle::scenedefinition& d) { d.placements.push_back({decorationkind::lion, 162, 146, 0.3f, true}); },
         "placement of lion, which is not shown"},
        {"a dock raised but not shown", [](puzzle::scenedefinition& d) { d.layerorder.push_back(cast::layer(decorationkind::dock)); },
         "layerorder names dock, which is not shown"},
        {"a lion without its sway",
         [](puzzle::scenedefinition& d) {
             // The lion is shown, placed and raised here so that none of those rules is broken and
             // the sway values, left unset, are what remains to complain about.
             d.show(decorationkind::lion);
             d.placements.push_back({decorationkind::lion, 162, 146, 0.3f, true});
             d.layerorder.push_back(cast::layer(decorationkind::lion));
         },
         "lion head: swayrange and swaystep must be above 0"},
        {"a tiger left out of the layer order",
         [](puzzle::scenedefinition& d) {
             d.show(decorationkind::tiger);
             d.placements.push_back({decorationkind::tiger, 395, 177, 0.42f, true});
             // Only the head is raised. An entry that names one part does not cover the others, so
             // the body is reported.
             d.layerorder.push_back(cast::layer(decorationkind::tiger, "head"));
         },
         "tiger body is not raised by layerorder"},
        {"a start order without one of the parts",
         [](puzzle::scenedefinition& d) { d.startorders = {{decorationkind::parrot, {"body", "eyes", "beak"}}}; },
         "the start order of parrot must name each of its parts once"},
        {"a start order naming a part twice",
         [](puzzle::scenedefinition& d) {
             // Four names are given and the parrot has four parts, so a check of the count alone
             // would accept this list; it repeats the body and lacks the legs.
             d.startorders = {{decorationkind::parrot, {"body", "eyes", "beak", "body"}}};
         },
         "the start order of parrot must name each of its parts once"},
        {"a start order of a kind that is not shown",
         [](puzzle::scenedefinition& d) { d.startorders.push_back({decorationkind::lion, {"body", "head", "tail"}}); },
         "a start order of lion, which is not shown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for every case keeps one case's damage out of the next.
        puzzle::scenedefinition d = puzzles::puzzle1();
        c.change(d);
        const std::vector<std::string> problems = puzzle::validatedefinition(d);
        // The text has to match a whole message exactly. Unlike in the test above, a failure here
        // can come with an empty list, so the message tests for that before it calls front().
        EXPECT_NE(std::find(problems.begin(), problems.end(), c.problem), problems.end())
            << (problems.empty() ? std::string("no problem found") : problems.front());
    }
}

}  // namespace
