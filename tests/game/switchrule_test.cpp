// The switch rule over a table of switch sets: scenes 4 and 5 carry exactly the
// lists it yields; a ship's rider stands between its sails and its hull, the
// hero ship with the bear behind the skerrowship with the tiger, the shark
// between wave set 2's images; what it would leave without a layer place makes
// the switch set invalid, and every valid set's lists build soundly.
#include "scenes/cast/catalogue.hpp"
#include "scenes/puzzles/puzzle4.hpp"
#include "scenes/puzzles/puzzle5.hpp"
#include "scenes/puzzles/switchrule.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace kinds = cast::kinds;

// Flattens layer entries to strings so that a table row can be written as plain words: kind
// "heroship" with part "sails" becomes "heroship.sails", and an entry with an empty part becomes
// the bare kind, such as "bear".
std::vector<std::string> names(const std::vector<cast::layerentry>& order) {
    std::vector<std::string> out;
    for (const cast::layerentry& e : order) out.push_back(e.part.empty() ? e.kind : e.kind + "." + e.part);
    return out;
}

// A live scene with these kinds shown on this wave set, each placed kind placed.
cast::livescene switches(std::vector<cast::kindname> shown, int waveset) {
    // Only the switches are set here. The layer, bob, drift and rider lists are left as a new
    // livescene has them, for the rule to work out.
    cast::livescene d;
    d.waveset = waveset;
    for (const cast::kindname& kind : shown) {
        d.show(kind);
        // Beach, palm tree and dock are shown without a placement. The others all get the same
        // one, so no row's expected lists depend on where a thing stands.
        if (kind != kinds::beach && kind != kinds::palmtree && kind != kinds::dock)
            d.placements.push_back({kind, 250, 180, 0.5f});
    }
    return d;
}

// The rows below fill this by position, so the order of the members matters. The sway values and
// problems come last with defaults, which lets a row without them stop after its riders.
struct RuleCase {
    const char* what;
    cast::livescene scene;
    std::vector<std::string> layerorder;
    // The order within each list counts, as vectors are compared element by element. The Scene4
    // row bobs heroship, bear, shark but drifts shark, bear, heroship.
    std::vector<cast::kindname> bobset, driftset, riders;
    double swayrange = 0, swaystep = 0;
    std::vector<std::string> problems = {};
};

// googletest finds this overload by the argument's type and prints the case's name in failure
// messages instead of the object's raw bytes.
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.what; }

class SwitchRule : public ::testing::TestWithParam<RuleCase> {};

TEST_P(SwitchRule, YieldsTheListsOfItsSwitches) {
    const RuleCase& c = GetParam();
    // The rule returns its lists and leaves the scene as it is, so the same switches can be used
    // again further down.
    const puzzles::switchlists got = puzzles::switchrule(c.scene);
    EXPECT_EQ(names(got.layerorder), c.layerorder);
    EXPECT_EQ(got.bobset, c.bobset);
    EXPECT_EQ(got.driftset, c.driftset);
    EXPECT_EQ(got.riders, c.riders);
    EXPECT_DOUBLE_EQ(got.swayrange, c.swayrange);
    EXPECT_DOUBLE_EQ(got.swaystep, c.swaystep);
    EXPECT_EQ(got.problems, c.problems);

    // Put into the scene, the lists build every shown part in front of the
    // backdrop; where the rule finds a problem, a part would stay behind it.
    cast::livescene d = c.scene;
    // The parameter is const, so the lists go into a copy. All six results are carried over,
    // replacing whatever lists the scene already had.
    d.layerorder = got.layerorder;
    d.bobset = got.bobset;
    d.driftset = got.driftset;
    d.riders = got.riders;
    d.swayrange = got.swayrange;
    d.swaystep = got.swaystep;
    // validate returns its complaints, and an empty list means the scene builds soundly. This
    // checks the rule against the cast itself, not just against the table's words.
    const std::vector<std::string> built = cast::catalogue::standard().validate(d);
    // The two must agree. In ABearWithoutTheHeroShip the bear is shown but missing from
    // layerorder, so the rule reports a problem and validate has to complain as well.
    if (c.problems.empty())
        EXPECT_EQ(built, std::vector<std::string>{});
    else
        EXPECT_FALSE(built.empty()) << "the cast would build a part it never raises";
}

// Wave set 1 gives wave2b, wave2a, wave2; set 2 gives wave2, wave2b, with the shark between them
// if shown; set 3 gives wave1b, wave1a, wave1; 4 gives no waves and a problem. A figure without
// its layer place is left out of layerorder but can stay in other lists: the bear without the
// heroship still bobs and drifts, yet is no rider. The tiger drifts but does not bob, even with
// its ship. Only EverythingAtOnce sways, by 4 in steps of 0.2; dock, treasure, parrot and giraffe
// also occur in rows with no sway.
INSTANTIATE_TEST_SUITE_P(
    Table, SwitchRule,
    ::testing::Values(
        RuleCase{"Scene4",
                 puzzles::puzzle4(),
                 {"heroship.sails", "bear", "heroship.hull", "heroship.flags", "waves.wave2", "shark", "waves.wave2b"},
                 {kinds::heroship, kinds::bear, kinds::shark},
                 {kinds::shark, kinds::bear, kinds::heroship},
                 {kinds::bear}},
        RuleCase{"Scene5",
                 puzzles::puzzle5(),
                 {"heroship.sails", "bear", "heroship.hull", "heroship.flags", "waves.wave1b", "waves.wave1a",
                  "waves.wave1", "dock", "treasure", "giraffe"},
                 {kinds::heroship, kinds::bear},
                 {kinds::bear, kinds::heroship},
                 {kinds::bear}},
        RuleCase{"BothShipsWithTheirRiders",
                 switches({kinds::skerrowship, kinds::heroship, kinds::bear, kinds::tiger}, 1),
                 {"heroship.sails", "bear", "heroship.hull", "heroship.flags", "skerrowship.sails", "tiger",
                  "skerrowship.hull", "skerrowship.flags", "waves.wave2b", "waves.wave2a", "waves.wave2"},
                 {kinds::skerrowship, kinds::heroship, kinds::bear},
                 {kinds::skerrowship, kinds::bear, kinds::heroship, kinds::tiger},
                 {kinds::bear, kinds::tiger}},
        RuleCase{"WaveSetTwoWithoutTheShark",
                 switches({kinds::heroship, kinds::parrot}, 2),
                 {"heroship.sails", "heroship.hull", "heroship.flags", "waves.wave2", "waves.wave2b", "parrot"},
                 {kinds::heroship},
                 {kinds::heroship},
                 {}},
        RuleCase{"EverythingAtOnce",
                 switches({kinds::heroship, kinds::bear, kinds::shark, kinds::dock, kinds::lion, kinds::beach,
                           kinds::palmtree, kinds::treasure, kinds::parrot, kinds::giraffe},
                          2),
                 {"heroship.sails", "bear", "heroship.hull", "heroship.flags", "waves.wave2", "shark", "waves.wave2b",
                  "dock", "lion", "beach", "palmtree", "treasure", "parrot", "giraffe"},
                 {kinds::heroship, kinds::bear, kinds::shark},
                 {kinds::shark, kinds::bear, kinds::heroship},
                 {kinds::bear},
                 4,
                 0.2},
        RuleCase{"NoShipNoRider",
                 switches({kinds::giraffe}, 3),
                 {"waves.wave1b", "waves.wave1a", "waves.wave1", "giraffe"},
                 {},
                 {},
                 {}},
        RuleCase{"ABearWithoutTheHeroShip",
                 switches({kinds::skerrowship, kinds::bear}, 1),
                 {"skerrowship.sails", "skerrowship.hull", "skerrowship.flags", "waves.wave2b", "waves.wave2a",
                  "waves.wave2"},
                 {kinds::skerrowship, kinds::bear},
                 {kinds::skerrowship, kinds::bear},
                 {},
                 0,
                 0,
                 {"the bear has no layer place without the heroship"}},
        RuleCase{"ATigerWithoutTheSkerrowship",
                 switches({kinds::heroship, kinds::tiger}, 3),
                 {"heroship.sails", "heroship.hull", "heroship.flags", "waves.wave1b", "waves.wave1a", "waves.wave1"},
                 {kinds::heroship},
                 {kinds::heroship, kinds::tiger},
                 {},
                 0,
                 0,
                 {"the tiger has no layer place without the skerrowship"}},
        RuleCase{"ASharkOutsideWaveSetTwo",
                 switches({kinds::heroship, kinds::shark}, 3),
                 {"heroship.sails", "heroship.hull", "heroship.flags", "waves.wave1b", "waves.wave1a", "waves.wave1"},
                 {kinds::heroship, kinds::shark},
                 {kinds::shark, kinds::heroship},
                 {},
                 0,
                 0,
                 {"the shark has no layer place outside wave set 2"}},
        RuleCase{"NoWaveSet",
                 switches({kinds::heroship}, 4),
                 {"heroship.sails", "heroship.hull", "heroship.flags"},
                 {kinds::heroship},
                 {kinds::heroship},
                 {},
                 0,
                 0,
                 {"waveset must be 1, 2 or 3, not 4"}}));

// Scenes 4 and 5 hold their own lists; they are what the rule gives their switches.
TEST(SwitchRule, ScenesFourAndFiveCarryWhatTheRuleYields) {
    // Pointers keep the loop from copying the definitions. Taking these addresses needs both
    // functions to return references to lasting objects.
    for (const puzzle::scenedefinition* d : {&puzzles::puzzle4(), &puzzles::puzzle5()}) {
        // Names the scene in a failure message, since both passes run the same checks.
        SCOPED_TRACE(d->picture);
        const puzzles::switchlists rule = puzzles::switchrule(*d);
        // Whole entries are compared here, not the joined strings of the table test. A change to
        // the rule or to a scene's own lists must therefore be matched in the other.
        EXPECT_EQ(d->layerorder, rule.layerorder);
        EXPECT_EQ(d->bobset, rule.bobset);
        EXPECT_EQ(d->driftset, rule.driftset);
        EXPECT_EQ(d->riders, rule.riders);
        // A scene whose switches leave something without a layer place would fail here even if its
        // lists matched.
        EXPECT_TRUE(rule.problems.empty());
    }
}

}  // namespace
