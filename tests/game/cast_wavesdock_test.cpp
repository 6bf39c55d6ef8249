// Wave sets 2 and 3 and the dock: their places and flips, the bob chain carried
// by each set's first image, one next half per half, the dock standing still;
// and a definition that names kinds it does not show touching nothing.
#include "cast_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace kinds = cast::kinds;
using casttest::Built;

// A wave set raised back to front, the dock after it when shown.
cast::livescene waters(int set, bool wavesmirrored, bool dock, bool dockmirrored) {
    cast::livescene d;
    d.waveset = set;
    d.wavesmirrored = wavesmirrored;
    d.show(kinds::dock, dock);
    d.dockmirrored = dockmirrored;
    // Indexed by set - 1, so only 1 to 3 work here: the 0 that other scenes use for no waves would
    // wrap to a huge index and make at() throw. Each row runs from the farthest image to the
    // nearest, the reverse of the order in which the set is built.
    const std::vector<std::vector<const char*>> backtofront = {
        {"wave2b", "wave2a", "wave2"}, {"wave2", "wave2b"}, {"wave1b", "wave1a", "wave1"}};
    for (const char* image : backtofront.at(static_cast<size_t>(set - 1))) d.layerorder.push_back(cast::wave(image));
    // Last in the order means in front once raised, so the dock covers the waves.
    if (dock) d.layerorder.push_back(cast::layer(kinds::dock));
    return d;
}

// What one child of the group should look like as built. There is no y scale because the test
// expects 1 for all of them: a flip shows only as a negative x scale.
struct Image {
    const char* name;
    float x, y, width, height, xscale;
};

struct WatersCase {
    const char* what;
    int set;
    bool wavesmirrored, dock, dockmirrored;
    std::vector<Image> images;  // in the order they go into the scene group as built
};

void PrintTo(const WatersCase& c, std::ostream* os) { *os << c.what; }

class CastWaters : public ::testing::TestWithParam<WatersCase> {};

// Checks the group twice: first as the build leaves it, in build order and hidden, then after the
// raise, which must make all of it visible.
TEST_P(CastWaters, StandAtTheirPlacesFlippedOnlyByTheirSwitch) {
    const WatersCase& c = GetParam();
    const cast::livescene d = waters(c.set, c.wavesmirrored, c.dock, c.dockmirrored);
    EXPECT_EQ(cast::catalogue::standard().validate(d), std::vector<std::string>{});
    Built b(d);
    // Stops the test on a wrong count, since the loop below indexes the children by the expected
    // list.
    ASSERT_EQ(b.group->numChildren(), c.images.size());
    for (size_t i = 0; i < c.images.size(); ++i) {
        const Image& want = c.images[i];
        const eng::Node* o = b.group->child(i);
        SCOPED_TRACE(want.name);
        EXPECT_EQ(o->name, want.name);
        EXPECT_FLOAT_EQ(o->x, want.x);
        EXPECT_FLOAT_EQ(o->y, want.y);
        EXPECT_FLOAT_EQ(o->contentWidth(), want.width);
        EXPECT_FLOAT_EQ(o->contentHeight(), want.height);
        EXPECT_FLOAT_EQ(o->xScale, want.xscale);
        EXPECT_FLOAT_EQ(o->yScale, 1);
        EXPECT_FALSE(o->isVisible) << "hidden until raised";
    }
    // This can show every child only because waters() names each image of the set, and the dock
    // when shown, in the layer order; an image left out there would fail the loop below.
    b.decor.raiselayerorder(b.group);
    for (size_t i = 0; i < b.group->numChildren(); ++i) EXPECT_TRUE(b.group->child(i)->isVisible);
}

// Only set 3 obeys the wave mirror switch: sets 1 and 2 keep an x scale of 1 with it on. The dock
// has its own switch, so either can be flipped without the other. As built, the dock comes before
// the waves of set 3 but after those of set 2, which is why the raise has to settle the final
// order.
INSTANTIATE_TEST_SUITE_P(
    Rigs, CastWaters,
    ::testing::Values(
        WatersCase{"Set2MirrorSwitchesOn",
                   2,
                   true,
                   false,
                   false,
                   {{"waves.wave2", 288, 313, 385, 106, 1}, {"waves.wave2b", 288, 304, 385, 45, 1}}},
        WatersCase{"Set1MirrorSwitchOn",
                   1,
                   true,
                   false,
                   false,
                   {{"waves.wave2", 288, 254, 385, 93, 1},
                    {"waves.wave2a", 288, 210, 385, 65, 1},
                    {"waves.wave2b", 288, 186, 385, 45, 1}}},
        WatersCase{"Set3WithTheDockFlipped",
                   3,
                   false,
                   true,
                   true,
                   {{"dock.dock", 288, 238, 385, 164, -1},
                    {"waves.wave1", 288, 274, 385, 93, 1},
                    {"waves.wave1a", 288, 222, 385, 56, 1},
                    {"waves.wave1b", 288, 201, 385, 44, 1}}},
        WatersCase{"Set3FlippedWithTheDock",
                   3,
                   true,
                   true,
                   false,
                   {{"dock.dock", 288, 238, 385, 164, 1},
                    {"waves.wave1", 288, 274, 385, 93, -1},
                    {"waves.wave1a", 288, 222, 385, 56, -1},
                    {"waves.wave1b", 288, 201, 385, 44, -1}}},
        WatersCase{"Set2BesideTheDock",
                   2,
                   false,
                   true,
                   false,
                   {{"waves.wave2", 288, 313, 385, 106, 1},
                    {"waves.wave2b", 288, 304, 385, 45, 1},
                    {"dock.dock", 288, 238, 385, 164, 1}}}));

struct BobCase {
    const char* what;
    int set;
    bool mirrored;
    // The first entry is the image that carries the chain. Moves are in y, so 4 sinks and -3.5
    // rises: neighbouring images rock against each other.
    std::vector<std::pair<const char*, float>> down;  // each image's move in the downward half
};

void PrintTo(const BobCase& c, std::ostream* os) { *os << c.what; }

class CastWaveBob : public ::testing::TestWithParam<BobCase> {};

// The raise of the whole set starts the downward half; each half moves every
// image from where the last one left it, and only the first image's arrival
// starts the next half: one half at a time, ten rocks bring all back.
TEST_P(CastWaveBob, HalvesRockTheSetAndChainOneAtATime) {
    const BobCase& c = GetParam();
    cast::livescene d = waters(c.set, c.mirrored, false, false);
    d.show(kinds::bear);
    d.placements = {{kinds::bear, 124, 95, 0.27f}};
    d.layerorder.push_back(cast::layer(kinds::bear));
    // Names the bear alone; the waves rock without being listed.
    d.bobset = {kinds::bear};
    Built b(d);
    eng::Engine& e = b.engine();
    std::vector<float> start;
    // Read before the raise, because the raise already starts the first half and the images move
    // from then on.
    for (const auto& [name, move] : c.down) start.push_back(b.part(kinds::waves, name)->y);
    eng::Image* bear = b.part(kinds::bear, "eyes");
    EXPECT_EQ(b.decor.bobhalves(), 0);

    b.decor.raiselayerorder(b.group);
    EXPECT_EQ(b.decor.bobhalves(), 1);
    // One half lasts 2200 ms, so this lands on the end of the downward half.
    e.advance(2200);
    for (size_t i = 0; i < c.down.size(); ++i)
        EXPECT_NEAR(b.part(kinds::waves, c.down[i].first)->y, start[i] + c.down[i].second, 0.01) << c.down[i].first;
    EXPECT_NEAR(bear->y, 95 + 5, 0.01);
    // The count is read 1100 ms into a half, well away from the moment where one half hands over
    // to the next. If every image's arrival started a half, it would already be above 2.
    e.advance(1100);
    EXPECT_EQ(b.decor.bobhalves(), 2) << "the first half's end started the second, once";
    e.advance(1100);
    for (size_t i = 0; i < c.down.size(); ++i)
        EXPECT_NEAR(b.part(kinds::waves, c.down[i].first)->y, start[i], 0.01) << "a full rock: " << c.down[i].first;
    EXPECT_NEAR(bear->y, 95, 0.01);
    // 4400 ms have passed; nine more rocks make 44000 ms, or 20 finished halves, and the extra
    // 1100 ms stand in the middle of the 21st.
    e.advance(9 * 4400 + 1100);
    EXPECT_EQ(b.decor.bobhalves(), 21) << "one next half per half";
    // Completes the 21st half at 46200 ms. It is an odd one, so the set is down again, by the same
    // moves as after the first: nothing has added up over ten rocks.
    e.advance(1100);
    for (size_t i = 0; i < c.down.size(); ++i)
        EXPECT_NEAR(b.part(kinds::waves, c.down[i].first)->y, start[i] + c.down[i].second, 0.01) << c.down[i].first;
}

INSTANTIATE_TEST_SUITE_P(Rigs, CastWaveBob,
                         ::testing::Values(BobCase{"Set1", 1, false, {{"wave2", 4}, {"wave2a", -3.5f}, {"wave2b", 4}}},
                                           BobCase{"Set2", 2, false, {{"wave2", 4}, {"wave2b", -3.5f}}},
                                           BobCase{"Set3", 3, false, {{"wave1", 4}, {"wave1a", -3.5f}, {"wave1b", 4}}},
                                           BobCase{"Set3Flipped", 3, true, {{"wave1", 4}, {"wave1a", -3.5f}, {"wave1b", 4}}}));

TEST(CastDock, NeverMovesWhileTheShipRocksAndDrifts) {
    cast::livescene d = waters(3, false, true, true);
    d.show(kinds::skerrowship);
    d.placements = {{kinds::skerrowship, 229, 156, 0.69f}};
    d.layerorder.insert(d.layerorder.begin(), cast::layer(kinds::skerrowship));
    // The dock is in neither set, which is what should keep it still.
    d.bobset = d.driftset = {kinds::skerrowship};
    Built b(d);
    eng::Image* dock = b.part(kinds::dock, "dock");
    eng::Image* hull = b.part(kinds::skerrowship, "hull");
    b.decor.raiselayerorder(b.group);
    // Thirty steps of 0.1 take the ship 3 to the right, from 229 to 232; the half started by the
    // raise then sinks it 5, from 156 to 161.
    for (int i = 0; i < 30; ++i) b.decor.drift(0.1f);
    b.engine().advance(2200);
    // Position alone would not reveal a transition that has yet to move the dock.
    EXPECT_FALSE(b.engine().isAnimating(dock));
    EXPECT_FLOAT_EQ(dock->x, 288);
    EXPECT_FLOAT_EQ(dock->y, 238);
    EXPECT_NEAR(hull->x, 232, 1e-3);
    EXPECT_NEAR(hull->y, 161, 0.01);
    // The dock stands in front of every wave image.
    EXPECT_EQ(b.group->child(b.group->numChildren() - 1), dock);
}

// ---- what is not shown ----

// A definition that names kinds it does not show (as the validator would have
// refused) builds nothing for them, and no step of the live scene reaches them.
TEST(CastValidation, KindsThatAreNotShownAreNeverTouched) {
    cast::livescene d = waters(2, false, false, false);
    // Placed, layered, bobbing, drifting and riding, but never passed to show(): each list below
    // gives a different step a chance to look up a kind that was not built.
    d.placements = {{kinds::tiger, 395, 177, 0.42f, true}, {kinds::lion, 162, 146, 0.3f, true}};
    d.layerorder.push_back(cast::layer(kinds::tiger));
    d.layerorder.push_back(cast::layer(kinds::dock));
    d.bobset = {kinds::lion, kinds::tiger};
    d.driftset = {kinds::tiger, kinds::lion};
    d.riders = {kinds::tiger};
    d.swayrange = 6;
    d.swaystep = 0.4;
    // The fixture builds the scene without consulting this result, so the calls below run on a
    // definition known to be refused.
    EXPECT_FALSE(cast::catalogue::standard().validate(d).empty());
    Built b(d);
    EXPECT_EQ(b.decor.kinds().size(), 1u) << "only the waves are built";
    b.decor.firstlayering(b.group);
    b.decor.raiselayerorder(b.group);
    b.decor.showanimalsandships();
    b.decor.startflags();
    b.decor.playcompletionparts();
    // Drift, idles and sway run every frame along with the engine's clock, so a lookup that fails
    // only in a later frame is reached too.
    for (int frame = 0; frame < 90; ++frame) {
        b.decor.drift(0.1f);
        b.decor.idleframe([](int lo, int) { return lo; });
        b.decor.swayheads();
        b.engine().step();
    }
    // The two images of wave set 2 and nothing else.
    EXPECT_EQ(b.group->numChildren(), 2u);
    EXPECT_EQ(b.decor.find(kinds::tiger), nullptr);
    // The waves keep the chain going although no kind in the bob set exists: the 90 steps pass the
    // end of the first half but not of the second.
    EXPECT_EQ(b.decor.bobhalves(), 2);
}

}  // namespace
