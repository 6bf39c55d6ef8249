// The catalogue of rigs: a rig added through the table alone is built, raised
// and rocked; the walks come from the rigs' places; a head sways on a running
// sum; and a definition the cast would build wrongly stops the game's start.
#include "scenes/cast/catalogue.hpp"
#include "scenes/cast/decorations.hpp"
#include "scenes/puzzle/register.hpp"
#include "scenes/puzzles/puzzle1.hpp"
#include "support/game_fixture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

namespace kinds = cast::kinds;

// A throwaway kind: a still image that rides like a ship (bobs 5), comes
// first in the first layering and sways its only part from the scene's values.
cast::rig throwaway() {
    cast::rig t;
    t.kind = "throwaway";
    // The last two numbers of the hat are its offset from the rig's place, before scale and
    // mirroring are applied.
    t.parts = {cast::imagepart("body", "body", "skerrowsprites/treasure.png", 20, 10),
               cast::imagepart("hat", "hat", "skerrowsprites/treasure.png", 8, 4, 13, -5)};
    // The reverse of the order in parts, so a test that finds the hat first knows that these lists
    // were followed and not the order of building.
    t.startorder = t.raiseorder = {"hat", "body"};
    t.placed = true;
    t.bob = 5;
    // With fromdefinition the range and step come from the live scene, here 6 and 0.4, instead of
    // from the rig.
    t.sway = cast::swayrule{.part = "hat", .fromdefinition = true};
    t.buildplace = 5;
    t.firstlayerplace = 1;
    t.swayplace = 1;
    return t;
}

cast::livescene throwawayscene() {
    cast::livescene d;
    d.waveset = 1;
    d.show("throwaway");
    d.placements = {{.kind = "throwaway", .x = 200, .y = 100, .scale = 2, .mirrored = true}};
    d.bobset = {"throwaway"};
    d.swayrange = 6;
    d.swaystep = 0.4;
    // Each image of a shown kind has to be raised by some entry, so the three images of wave set 1
    // are listed as well. The rig sits between them to show that it lands in the middle.
    d.layerorder = {cast::wave("wave2b"), cast::layer("throwaway"), cast::wave("wave2a"), cast::wave("wave2")};
    return d;
}

// Lists child names in group order, starting at the given index so that a caller can skip the
// images in front.
std::vector<std::string> names(const eng::Group* g, size_t from = 0) {
    std::vector<std::string> out;
    for (size_t i = from; i < g->numChildren(); ++i) out.push_back(g->child(i)->name);
    return out;
}

TEST(CastCatalogue, ARigAddedThroughTheTableAloneIsBuiltRaisedAndBobs) {
    // with() returns a new catalogue and leaves the standard one as it was, which the second
    // validation below relies on.
    const cast::catalogue rigs = cast::catalogue::standard().with(throwaway());
    const cast::livescene d = throwawayscene();
    EXPECT_EQ(rigs.validate(d), std::vector<std::string>{});
    EXPECT_FALSE(cast::catalogue::standard().validate(d).empty()) << "the game's own table has no such rig";

    testsupport::TestGame game;
    game.make();
    eng::Engine& e = game.engine();
    eng::Group* group = e.newGroup();
    cast::decorations decor(rigs);
    decor.build(e, group, d);
    const cast::builtkind* k = decor.find("throwaway");
    ASSERT_NE(k, nullptr);
    eng::Image* body = k->find("body")->object;
    eng::Image* hat = k->find("hat")->object;
    EXPECT_FALSE(body->isVisible);
    // Scale 2 with mirroring gives a negative x scale, and the same sign turns the hat's offset:
    // 200 - 26 = 174. The y offset is scaled but not flipped: 100 - 10 = 90.
    EXPECT_FLOAT_EQ(body->xScale, -2);
    EXPECT_NEAR(hat->x, 200 - 13 * 2, 1e-4) << "the mirrored offset flips";
    EXPECT_NEAR(hat->y, 100 - 5 * 2, 1e-4);

    decor.firstlayering(group);
    // The first three children are the wave images, which this first layering leaves in front of
    // the rig's parts in the list.
    EXPECT_EQ(names(group, 3), (std::vector<std::string>{"throwaway.hat", "throwaway.body"}));

    decor.raiselayerorder(group);
    // The group ends up in the order of layerorder, with the rig's single entry opened out into
    // its raiseorder.
    EXPECT_EQ(names(group), (std::vector<std::string>{"waves.wave2b", "throwaway.hat", "throwaway.body",
                                                      "waves.wave2a", "waves.wave2"}));
    EXPECT_TRUE(e.isAnimating(body)) << "the bob started once the wave set was raised";
    const float y0 = body->y;
    // A full bob takes 4400 ms: 5 down in the first half and back to the start in the second.
    e.advance(2200);
    EXPECT_NEAR(body->y, y0 + 5, 0.01) << "down with the ship in the first half";
    e.advance(2200);
    EXPECT_NEAR(body->y, y0, 0.01);
}

TEST(CastCatalogue, AHeadSwaysOnARunningSumInDoublePrecision) {
    const cast::catalogue rigs = cast::catalogue::standard().with(throwaway());
    const cast::livescene d = throwawayscene();
    testsupport::TestGame game;
    game.make();
    cast::decorations decor(rigs);
    decor.build(game.engine(), game.engine().newGroup(), d);
    const cast::builtkind& k = *decor.find("throwaway");
    eng::Image* hat = k.find("hat")->object;
    // With 6 and 0.4 the running value after 15 falling steps lies just below
    // -6: the head turns in frame 15 and ends it at about -5.6.
    for (int frame = 1; frame <= 15; ++frame) decor.swayheads();
    // True while the angle is rising. The step that passes the limit is followed by one step back
    // within the same frame, hence -5.6 and not -6.
    EXPECT_TRUE(k.swaydirection);
    EXPECT_NEAR(hat->rotation, -5.6, 1e-4);
    std::vector<int> tops;
    for (int frame = 16; frame <= 230; ++frame) {
        const bool before = k.swaydirection;
        decor.swayheads();
        // A top is the frame on which the direction goes from rising to falling.
        if (before && !k.swaydirection) tops.push_back(frame);
    }
    ASSERT_GE(tops.size(), 3u);
    // From -5.6 at frame 15, 29 steps of 0.4 reach 6, and 15 + 29 = 44.
    EXPECT_EQ(tops[0], 44);
    // If both ends turned on the step that lands at about the limit, a swing would take 29 + 29 =
    // 58 frames. Rounding in the running sum leaves one end just short, which costs one more step,
    // so these numbers would shift if the sum were kept differently.
    EXPECT_EQ(tops[1] - tops[0], 59) << "a swing repeats every 59 frames";
    EXPECT_EQ(tops[2] - tops[1], 59);
}

TEST(CastCatalogue, TheWalksFollowTheRigsPlaces) {
    const cast::catalogue& rigs = cast::catalogue::standard();
    auto kindsof = [](const std::vector<const cast::rig*>& walk) {
        std::vector<std::string> out;
        for (const cast::rig* r : walk) out.push_back(r->kind);
        return out;
    };
    EXPECT_EQ(kindsof(rigs.firstlayering()),
              (std::vector<std::string>{"tiger", "giraffe", "bear", "lion", "parrot", "shark", "heroship", "skerrowship"}));
    EXPECT_EQ(kindsof(rigs.flagstart()), (std::vector<std::string>{"heroship", "skerrowship"}));
    EXPECT_EQ(kindsof(rigs.idleorder()), (std::vector<std::string>{"bear", "lion", "parrot", "shark", "tiger", "giraffe"}));
    EXPECT_EQ(kindsof(rigs.swayorder()), (std::vector<std::string>{"tiger", "lion"}));
    // The still scenery after the animals, the shark the last of them: wave set
    // 1, the treasure, the beach, the palm tree, wave set 2, the dock, wave set 3.
    EXPECT_EQ(kindsof(rigs.buildorder()),
              (std::vector<std::string>{"skerrowship", "heroship", "bear", "tiger", "giraffe", "lion", "parrot", "shark",
                                        "waves", "treasure", "beach", "palmtree", "waves", "dock", "waves"}));
    std::vector<int> sets;
    // The kind waves stands three times in the build order, so the set number is what tells its
    // rigs apart.
    for (const cast::rig* r : rigs.buildorder())
        if (r->kind == kinds::waves) sets.push_back(r->waveset);
    EXPECT_EQ(sets, (std::vector<int>{1, 2, 3}));
    const cast::catalogue more = rigs.with(throwaway());
    // Its firstlayerplace of 1 puts the new rig ahead of the tiger, and its swayplace of 1 does
    // the same in the sway walk.
    EXPECT_EQ(kindsof(more.firstlayering()).front(), "throwaway");
    EXPECT_EQ(kindsof(more.swayorder()), (std::vector<std::string>{"throwaway", "tiger", "lion"}));
}

TEST(CastCatalogue, TheValidatorNamesWhatWouldBuildWrongly) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; each one spoils
        // a single thing in the definition it is handed.
        void (*change)(cast::livescene&);
        const char* problem;
    };
    const Case cases[] = {
        {"a shown kind with no layer place",
         [](cast::livescene& d) { std::erase_if(d.layerorder, [](auto& e) { return e.kind == kinds::giraffe; }); },
         "giraffe body is not raised by layerorder"},
        {"a bob member that is not shown", [](cast::livescene& d) { d.bobset.push_back(kinds::heroship); },
         "bobset holds heroship, which is not shown"},
        {"a wave image missing from the order",
         [](cast::livescene& d) { std::erase_if(d.layerorder, [](auto& e) { return e.part == "wave2"; }); },
         "waves wave2 is not raised by layerorder"},
        {"a switch of no kind", [](cast::livescene& d) { d.switches["showbaer"] = true; }, "no rig for baer"},
        {"a switch that is no switch", [](cast::livescene& d) { d.switches["bear"] = true; },
         "no kind has the switch bear"},
        {"an override of a part the kind lacks",
         [](cast::livescene& d) { d.sequenceoverrides.push_back({kinds::parrot, "wings", {1}, 100, 0}); },
         "a sequence override of parrot wings, which it does not have"},
        {"a drift stop of a kind not shown", [](cast::livescene& d) { d.driftstops.push_back({kinds::shark, 190}); },
         "a drift stop of shark, which is not shown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, so that one case's damage does not carry over into the next.
        cast::livescene d = puzzles::puzzle1();
        c.change(d);
        const std::vector<std::string> problems = cast::catalogue::standard().validate(d);
        // The expected text must match a whole entry but may stand anywhere in the list, since one
        // change can cause several problems. Dropping a kind's layer entry, for example, concerns
        // each of its parts.
        EXPECT_NE(std::find(problems.begin(), problems.end(), c.problem), problems.end())
            << (problems.empty() ? std::string("no problem found") : problems.front());
    }
}

TEST(CastCatalogue, ABadDefinitionIsAStartUpErrorNamingTheSceneAndTheProblem) {
    testsupport::TestGame game;
    game.make();
    // Built once from scene 1's definition with a single fault added: a bob member that the scene
    // does not show.
    static puzzle::scenedefinition bad = [] {
        puzzle::scenedefinition d = puzzles::puzzle1();
        d.bobset.push_back(kinds::heroship);
        return d;
    }();
    try {
        puzzle::registerPuzzleScene(game.ctx(), "puzzle99", bad);
        // Reached only when registration did not throw, which would otherwise let the test pass
        // without checking the message.
        ADD_FAILURE() << "registered a bad definition";
    } catch (const puzzle::baddefinition& e) {
        // The message is the scene's name followed by the validator's own wording, the same text
        // as in the test above.
        EXPECT_EQ(std::string(e.what()), "scene puzzle99: bobset holds heroship, which is not shown");
    }
    // The definition is checked before the scene is entered, so a refused one leaves no
    // half-registered name behind.
    EXPECT_FALSE(game.engine().scenes().hasScene("puzzle99"));
    // A sound one registers.
    puzzle::registerPuzzleScene(game.ctx(), "puzzle98", puzzles::puzzle1());
    EXPECT_TRUE(game.engine().scenes().hasScene("puzzle98"));
}

}  // namespace
