// The live scene of every puzzle scene from 2 on: each part where its rig puts
// it when the scene is built, nothing else built or loaded; and at every piece
// count and either picture resolution the same live scene: nothing of it shows
// or moves before the last snap, then all of it shows, raised back to front in
// the scene's layer order right above the backdrop, with the stars falling
// between the phrase button and the frame once it celebrates.
#include "puzzleplay_support.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

namespace kinds = cast::kinds;
using namespace puzzletest;

// Every part of each scene's live scene, back to front as completion raises it.
std::vector<std::string> liveparts(int scene) {
    // Scenes 4, 5 and 11 start from this list. The bear comes after the sails and before the hull,
    // so it is drawn over the sails while the hull covers whatever overlaps it. A change of order
    // here changes what all three scenes expect.
    const std::vector<std::string> heroship = {"heroship.sails", "bear.arm",       "bear.body",      "bear.eyes",
                                               "heroship.hull",  "heroship.flag1", "heroship.flag2", "heroship.flag3"};
    // Filled by the cases that add to a shared beginning; the others return their whole list at
    // once.
    std::vector<std::string> out;
    switch (scene) {
        // The bear comes before the sails here and is drawn behind them, unlike in the other ship
        // scenes. The tiger and the lion stand between sails and hull, and both waves lie in front
        // of the whole ship.
        case 2:
            return {"bear.arm",          "bear.body",         "bear.eyes",         "skerrowship.sails",
                    "tiger.tail",        "tiger.body",        "tiger.head",        "lion.body",
                    "lion.head",         "lion.tail",         "skerrowship.hull",  "skerrowship.flag1",
                    "skerrowship.flag2", "skerrowship.flag3", "waves.wave2",       "waves.wave2b"};
        case 3:
            // The waves run from wave1b at y 201 over wave1a at 222 to wave1 at 274, so a wave
            // lower on the stage covers the one above it. The dock follows them, and the lion and
            // the parrot come last to stand on top of it.
            return {"skerrowship.sails", "bear.arm",          "bear.body",   "bear.eyes",    "skerrowship.hull",
                    "skerrowship.flag1", "skerrowship.flag2", "skerrowship.flag3", "waves.wave1b", "waves.wave1a",
                    "waves.wave1",       "dock.dock",         "lion.body",   "lion.head",    "lion.tail",
                    "parrot.body",       "parrot.eyes",       "parrot.beak", "parrot.legs"};
        case 4:
            out = heroship;
            // The shark sits between the two waves: it covers wave2, and wave2b covers it. Moving
            // its body and eyes to either side of the pair would put it wholly in front of the
            // water or wholly behind it.
            for (const char* name : {"waves.wave2", "shark.body", "shark.eyes", "waves.wave2b"}) out.push_back(name);
            return out;
        case 5:
            out = heroship;
            // Everything from the dock on is drawn over the water, and the treasure and the
            // giraffe over the dock. The giraffe's body comes last of its parts, so it covers the
            // roots of the tail and the ears.
            for (const char* name : {"waves.wave1b", "waves.wave1a", "waves.wave1", "dock.dock", "treasure.treasure",
                                     "giraffe.tail", "giraffe.ears", "giraffe.body"})
                out.push_back(name);
            return out;
        case 6:
            // The wave order is the reverse of scene 4's, where wave2 lies behind wave2b. Here
            // wave2b stands highest, at y 186, and so goes furthest back, followed by wave2a at
            // 210 and wave2 at 254. Scene 12 places its waves the same way.
            return {"waves.wave2b", "waves.wave2a", "waves.wave2", "beach.beach", "palmtree.palmtree",
                    "lion.body",    "lion.head",    "lion.tail",   "treasure.treasure"};
        case 7:
            // The tiger lies behind both waves and the giraffe in front of them, with the shark
            // between wave2 and wave2b. The eyes must follow the body, or the body would cover
            // them.
            return {"tiger.tail", "tiger.body", "tiger.head",   "waves.wave2",  "shark.body",
                    "shark.eyes", "waves.wave2b", "giraffe.tail", "giraffe.ears", "giraffe.body"};
        case 8:
            // The same eight names in the same order as the shared list above, written out. A
            // change to the ship's layering in that list does not reach this scene and has to be
            // made here too.
            out = {"heroship.sails", "bear.arm", "bear.body", "bear.eyes", "heroship.hull", "heroship.flag1",
                   "heroship.flag2", "heroship.flag3"};
            for (const char* name : {"waves.wave1b", "waves.wave1a", "waves.wave1", "beach.beach", "tiger.tail",
                                     "tiger.body", "tiger.head"})
                out.push_back(name);
            return out;
        case 9:
            // The shark swims between wave1a and wave1, so only the frontmost wave covers it. The
            // dock, the treasure, the parrot and the giraffe are all raised after the water.
            return {"skerrowship.sails", "bear.arm",          "bear.body",         "bear.eyes",
                    "skerrowship.hull",  "skerrowship.flag1", "skerrowship.flag2", "skerrowship.flag3",
                    "waves.wave1b",      "waves.wave1a",      "shark.body",        "shark.eyes",
                    "waves.wave1",       "dock.dock",         "treasure.treasure", "parrot.body",
                    "parrot.eyes",       "parrot.beak",       "parrot.legs",       "giraffe.tail",
                    "giraffe.ears",      "giraffe.body"};
        case 10:
            // Tiger, bear and lion all stand between sails and hull, in that order. The shark is
            // layered between the two waves although its placement, y 366, starts it below the
            // stage, so its layer is already right when it comes into view.
            return {"skerrowship.sails", "tiger.tail",        "tiger.body",        "tiger.head",  "bear.arm",
                    "bear.body",         "bear.eyes",         "lion.body",         "lion.head",   "lion.tail",
                    "skerrowship.hull",  "skerrowship.flag1", "skerrowship.flag2", "skerrowship.flag3",
                    "waves.wave2",       "shark.body",        "shark.eyes",        "waves.wave2b"};
        case 11:
            out = heroship;
            for (const char* name : {"waves.wave1b", "waves.wave1a", "waves.wave1", "dock.dock", "parrot.body",
                                     "parrot.eyes", "parrot.beak", "parrot.legs"})
                out.push_back(name);
            return out;
        case 12:
            // With three waves the shark goes between wave2b and wave2a, so two waves cover it.
            // The beach follows the water, and the land animals, the palm tree and the treasure
            // stand on the beach.
            return {"skerrowship.sails", "bear.arm",          "bear.body",         "bear.eyes",   "skerrowship.hull",
                    "skerrowship.flag1", "skerrowship.flag2", "skerrowship.flag3", "waves.wave2b", "shark.body",
                    "shark.eyes",        "waves.wave2a",      "waves.wave2",       "beach.beach", "tiger.tail",
                    "tiger.body",        "tiger.head",        "palmtree.palmtree", "lion.body",   "lion.head",
                    "lion.tail",         "treasure.treasure", "parrot.body",       "parrot.eyes", "parrot.beak",
                    "parrot.legs",       "giraffe.tail",      "giraffe.ears",      "giraffe.body"};
    }
    // Reached only for a scene number without a case, since each case returns by itself. The list
    // is then empty, and the order check would expect the backdrop directly below the buttons, so
    // a new scene needs its case here.
    return out;
}

// ---- the parts as built ----

struct Place {
    // Written as kind, dot, part, the form in which livepart looks a part up. The pointer refers
    // to a string literal, which lives for the whole run, so copying a case is harmless.
    const char* part;
    // A negative xscale mirrors the part. Places belong to one scene and cannot be copied to
    // another: the lion at 162 with scale -0.3 has its head at 165.9 in scene 2 and at 158.1 in
    // scene 10.
    float x, y, xscale, yscale;
    float rotation = 0;  // only a shark's placement turns it
};

// The places may be a selection: scene 3 lists the bear's eyes but neither its body nor its arm.
// The list of built kinds has to be complete, because it is compared as a whole.
struct PlacesCase {
    int scene;
    std::vector<Place> places;
    std::vector<cast::kindname> built;    // every kind the scene builds, in build order
    // Each entry is searched for as a substring of the requested name, so wave2 also rules out
    // wave2a and wave2b. A scene that shows wave2 and wave2b, such as scene 2, must therefore name
    // wave2a alone.
    std::vector<const char*> notloaded;   // art of what the scene does not show
};

// GoogleTest finds this overload through the parameter's namespace and uses it to show a failing
// case. Without it the report would hold the raw bytes of the struct.
void PrintTo(const PlacesCase& c, std::ostream* os) { *os << "puzzle" << c.scene; }

// Carries only the parameter type. Each test builds its own game, so no state passes from one case
// to the next.
class ScenePlaces : public ::testing::TestWithParam<PlacesCase> {};

// The game is only built here: no frame runs and no piece is placed, so the positions are those of
// the build itself, before any bob or drift can change them.
TEST_P(ScenePlaces, EveryPartStandsWhereItsRigPutsIt) {
    const PlacesCase& c = GetParam();
    PuzzleGame g(scenesetup(c.scene));
    for (const Place& p : c.places) {
        SCOPED_TRACE(p.part);
        eng::Image* o = livepart(g, p.part);
        // The lines below read through the pointer, so a part that was not found has to end the
        // test here; an EXPECT would go on and dereference null.
        ASSERT_NE(o, nullptr);
        // Offsets from the hull or body are multiplied by the scale, which leaves rounding in the
        // floats, hence a tolerance. In scene 2 the sails stand 225 - 115 = 110 above the hull at
        // scale 1; in scene 3, at 0.69, that becomes 75.9, and 156 - 75.9 gives the 80.1 in the
        // table.
        EXPECT_NEAR(o->x, p.x, 1e-3);
        EXPECT_NEAR(o->y, p.y, 1e-3);
        EXPECT_FLOAT_EQ(o->xScale, p.xscale);
        EXPECT_FLOAT_EQ(o->yScale, p.yscale);
        EXPECT_FLOAT_EQ(o->rotation, p.rotation);
        EXPECT_FALSE(o->isVisible) << "nothing of the live scene shows before the last snap";
    }
    // The loop above looks only at the listed parts and would not notice an extra kind. Comparing
    // the whole vector fails on a kind that is missing, added or built in another order.
    std::vector<cast::kindname> built;
    for (const cast::builtkind& k : g.scene().decor().kinds()) built.push_back(k.tmpl->kind);
    EXPECT_EQ(built, c.built);
    // The log is read after the build, so it holds what building the scene asked for. The
    // requested name is searched, not the resolved one, so asking for unwanted art counts even if
    // no file was found for it.
    for (const eng::AssetLoad& load : g.engine().assetLog())
        for (const char* art : c.notloaded) EXPECT_EQ(load.requested.find(art), std::string::npos) << load.requested;
    // The backdrop is held in the game state and not among the decor's kinds, so the loop over the
    // places does not cover it.
    EXPECT_FALSE(g.state().livebackdrop->isVisible);
}

// One case for each scene from 2 to 12. The tests are numbered from 0 in this order, so scene 7
// runs as number 5, and a case put in the middle renumbers those behind it. Within a case the
// order of the places is free, while that of the kinds is checked.
INSTANTIATE_TEST_SUITE_P(
    Scenes, ScenePlaces,
    ::testing::Values(
        PlacesCase{2,
                   {{"skerrowship.hull", 288, 225, 1, 1},
                    {"skerrowship.sails", 288, 115, 1, 1},
                    {"skerrowship.flag1", 151, 46, 1, 1},
                    {"skerrowship.flag2", 243, 9, 1, 1},
                    {"skerrowship.flag3", 346, 51, 1, 1},
                    {"bear.body", 226, 208, 0.29f, 0.29f},
                    {"bear.arm", 226, 208, 0.29f, 0.29f},
                    {"tiger.body", 395, 177, -0.42f, 0.42f},
                    {"tiger.head", 417.26f, 177, -0.42f, 0.42f},
                    {"tiger.tail", 395, 177, -0.42f, 0.42f},
                    {"lion.body", 162, 146, -0.3f, 0.3f},
                    {"lion.head", 165.9f, 146, -0.3f, 0.3f},
                    {"lion.tail", 162, 146, -0.3f, 0.3f},
                    {"waves.wave2", 288, 313, 1, 1},
                    {"waves.wave2b", 288, 304, 1, 1}},
                   {kinds::skerrowship, kinds::bear, kinds::tiger, kinds::lion, kinds::waves},
                   {"giraffe", "parrot", "hero", "treasure", "beach", "palmtree", "dock", "shark", "wave1", "wave2a"}},
        PlacesCase{3,
                   {{"skerrowship.hull", 229, 156, 0.69f, 0.69f},
                    {"skerrowship.sails", 229, 80.1f, 0.69f, 0.69f},
                    {"skerrowship.flag1", 134.47f, 32.49f, 0.69f, 0.69f},
                    {"skerrowship.flag2", 197.95f, 6.96f, 0.69f, 0.69f},
                    {"skerrowship.flag3", 269.02f, 35.94f, 0.69f, 0.69f},
                    {"bear.eyes", 124, 95, 0.27f, 0.27f},
                    {"lion.body", 299, 194, 1, 1},
                    {"lion.head", 312, 194, 1, 1},
                    {"lion.tail", 299, 194, 1, 1},
                    {"parrot.legs", 365, 142, 0.31f, 0.31f},
                    {"dock.dock", 288, 238, -1, 1},
                    {"waves.wave1", 288, 274, 1, 1},
                    {"waves.wave1a", 288, 222, 1, 1},
                    {"waves.wave1b", 288, 201, 1, 1}},
                   {kinds::skerrowship, kinds::bear, kinds::lion, kinds::parrot, kinds::dock, kinds::waves},
                   {"tiger", "giraffe", "hero", "treasure", "beach", "palmtree", "shark", "wave2"}},
        PlacesCase{4,
                   {{"heroship.hull", 288, 226, 1, 1},
                    {"heroship.sails", 288, 117, 1, 1},
                    {"heroship.flag1", 151, 46, 1, 1},
                    {"heroship.flag2", 243, 9, 1, 1},
                    {"heroship.flag3", 346, 51, 1, 1},
                    {"bear.body", 252, 190, 0.47f, 0.47f},
                    {"bear.eyes", 252, 190, 0.47f, 0.47f},
                    {"bear.arm", 252, 190, 0.47f, 0.47f},
                    {"shark.body", 132, 298, 0.73f, 0.73f},
                    {"shark.eyes", 132, 298, 0.73f, 0.73f},
                    {"waves.wave2", 288, 313, 1, 1},
                    {"waves.wave2b", 288, 304, 1, 1}},
                   {kinds::heroship, kinds::bear, kinds::shark, kinds::waves},
                   {"skerrowship", "skerrowsails", "tiger", "giraffe", "lion", "parrot", "treasure", "beach",
                    "palmtree", "dock", "wave1", "wave2a"}},
        PlacesCase{5,
                   {{"heroship.hull", 351, 158, 0.69f, 0.69f},
                    {"heroship.sails", 351, 82.79f, 0.69f, 0.69f},
                    {"heroship.flag1", 256.47f, 33.8f, 0.69f, 0.69f},
                    {"heroship.flag2", 319.95f, 8.27f, 0.69f, 0.69f},
                    {"heroship.flag3", 391.02f, 37.25f, 0.69f, 0.69f},
                    {"bear.arm", 248, 95, 0.27f, 0.27f},
                    {"giraffe.body", 175, 188, 1, 1},
                    {"giraffe.ears", 175, 188, 1, 1},
                    {"giraffe.tail", 175, 188, 1, 1},
                    {"treasure.treasure", 266, 276, 0.49f, 0.49f},
                    {"dock.dock", 288, 238, 1, 1},
                    {"waves.wave1", 288, 274, -1, 1},
                    {"waves.wave1a", 288, 222, -1, 1},
                    {"waves.wave1b", 288, 201, -1, 1}},
                   {kinds::heroship, kinds::bear, kinds::giraffe, kinds::treasure, kinds::dock, kinds::waves},
                   {"skerrowship", "skerrowsails", "tiger", "lion", "parrot", "shark", "beach", "palmtree", "wave2"}},
        PlacesCase{6,
                   {{"lion.body", 373, 203, 1, 1},
                    {"lion.head", 386, 203, 1, 1},
                    {"lion.tail", 373, 203, 1, 1},
                    {"treasure.treasure", 190, 252, 0.73f, 0.73f},
                    {"beach.beach", 289, 257, 1, 1},
                    {"palmtree.palmtree", 288, 160, 1, 1},
                    {"waves.wave2", 288, 254, 1, 1},
                    {"waves.wave2a", 288, 210, 1, 1},
                    {"waves.wave2b", 288, 186, 1, 1}},
                   {kinds::lion, kinds::waves, kinds::treasure, kinds::beach, kinds::palmtree},
                   {"ship", "sails", "flags", "bear", "tiger", "giraffe", "parrot", "shark", "dock", "wave1"}},
        // The tiger is mirrored, so its head stands 15.37 right of its body; the
        // shark and its eye are turned by 40 degrees.
        PlacesCase{7,
                   {{"tiger.body", 257.5f, 215, -0.29f, 0.29f},
                    {"tiger.head", 272.87f, 215, -0.29f, 0.29f},
                    {"tiger.tail", 257.5f, 215, -0.29f, 0.29f},
                    {"giraffe.body", 332, 190, 0.33f, 0.33f},
                    {"giraffe.ears", 332, 190, 0.33f, 0.33f},
                    {"giraffe.tail", 332, 190, 0.33f, 0.33f},
                    {"shark.body", 202, 287, 1, 1, 40},
                    {"shark.eyes", 202, 287, 1, 1, 40},
                    {"waves.wave2", 288, 313, 1, 1},
                    {"waves.wave2b", 288, 304, 1, 1}},
                   {kinds::tiger, kinds::giraffe, kinds::shark, kinds::waves},
                   {"ship", "sails", "flags", "bear", "lion", "parrot", "treasure", "beach", "palmtree", "dock",
                    "wave1", "wave2a"}},
        PlacesCase{8,
                   {{"heroship.hull", 351, 158, 0.69f, 0.69f},
                    {"heroship.sails", 351, 82.79f, 0.69f, 0.69f},
                    {"heroship.flag1", 256.47f, 33.8f, 0.69f, 0.69f},
                    {"heroship.flag2", 319.95f, 8.27f, 0.69f, 0.69f},
                    {"heroship.flag3", 391.02f, 37.25f, 0.69f, 0.69f},
                    {"bear.body", 248, 95, 0.27f, 0.27f},
                    {"bear.eyes", 248, 95, 0.27f, 0.27f},
                    {"bear.arm", 248, 95, 0.27f, 0.27f},
                    {"tiger.body", 282, 246, 1, 1},
                    {"tiger.head", 229, 246, 1, 1},
                    {"tiger.tail", 282, 246, 1, 1},
                    {"beach.beach", 289, 257, -1, 1},
                    {"waves.wave1", 288, 274, -1, 1},
                    {"waves.wave1a", 288, 222, -1, 1},
                    {"waves.wave1b", 288, 201, -1, 1}},
                   {kinds::heroship, kinds::bear, kinds::tiger, kinds::beach, kinds::waves},
                   {"skerrowship", "skerrowsails", "giraffe", "lion", "parrot", "shark", "treasure", "palmtree",
                    "dock", "wave2"}},
        // The ship and its bear wait left of the picture; the shark is turned by 25.
        PlacesCase{9,
                   {{"skerrowship.hull", -51, 156, 0.69f, 0.69f},
                    {"skerrowship.sails", -51, 80.1f, 0.69f, 0.69f},
                    {"skerrowship.flag1", -145.53f, 32.49f, 0.69f, 0.69f},
                    {"skerrowship.flag2", -82.05f, 6.96f, 0.69f, 0.69f},
                    {"skerrowship.flag3", -10.98f, 35.94f, 0.69f, 0.69f},
                    {"bear.body", -156, 95, 0.27f, 0.27f},
                    {"bear.eyes", -156, 95, 0.27f, 0.27f},
                    {"bear.arm", -156, 95, 0.27f, 0.27f},
                    {"giraffe.body", 239, 102, 0.33f, 0.33f},
                    {"giraffe.ears", 239, 102, 0.33f, 0.33f},
                    {"parrot.body", 365, 142, 0.31f, 0.31f},
                    {"parrot.legs", 365, 142, 0.31f, 0.31f},
                    {"shark.body", 171, 255, 1, 1, 25},
                    {"shark.eyes", 171, 255, 1, 1, 25},
                    {"treasure.treasure", 281, 132, 0.14f, 0.14f},
                    {"dock.dock", 288, 238, -1, 1},
                    {"waves.wave1", 288, 274, -1, 1},
                    {"waves.wave1a", 288, 222, -1, 1},
                    {"waves.wave1b", 288, 201, -1, 1}},
                   {kinds::skerrowship, kinds::bear, kinds::giraffe, kinds::parrot, kinds::shark, kinds::treasure,
                    kinds::dock, kinds::waves},
                   {"hero", "tiger", "lion", "beach", "palmtree", "wave2"}},
        // The mirrored bodies turn the tiger's head offset -53 into +22.26 and
        // the lion's +13 into -3.9; the shark waits below the stage.
        PlacesCase{10,
                   {{"skerrowship.hull", 288, 225, 1, 1},
                    {"skerrowship.sails", 288, 115, 1, 1},
                    {"skerrowship.flag1", 151, 46, 1, 1},
                    {"skerrowship.flag2", 243, 9, 1, 1},
                    {"skerrowship.flag3", 346, 51, 1, 1},
                    {"bear.body", 252, 190, 0.47f, 0.47f},
                    {"bear.eyes", 252, 190, 0.47f, 0.47f},
                    {"bear.arm", 252, 190, 0.47f, 0.47f},
                    {"tiger.body", 395, 177, -0.42f, 0.42f},
                    {"tiger.head", 417.26f, 177, -0.42f, 0.42f},
                    {"tiger.tail", 395, 177, -0.42f, 0.42f},
                    {"lion.body", 162, 146, -0.3f, 0.3f},
                    {"lion.head", 158.1f, 146, -0.3f, 0.3f},
                    {"lion.tail", 162, 146, -0.3f, 0.3f},
                    {"shark.body", 192, 366, 0.73f, 0.73f},
                    {"shark.eyes", 192, 366, 0.73f, 0.73f},
                    {"waves.wave2", 288, 313, 1, 1},
                    {"waves.wave2b", 288, 304, 1, 1}},
                   {kinds::skerrowship, kinds::bear, kinds::tiger, kinds::lion, kinds::shark, kinds::waves},
                   {"hero", "giraffe", "parrot", "treasure", "beach", "palmtree", "dock", "wave1", "wave2a"}},
        // The ship and the bear stand left of the picture; the parrot at full size.
        PlacesCase{11,
                   {{"heroship.hull", -41, 158, 0.69f, 0.69f},
                    {"heroship.sails", -41, 82.79f, 0.69f, 0.69f},
                    {"heroship.flag1", -135.53f, 33.8f, 0.69f, 0.69f},
                    {"heroship.flag2", -72.05f, 8.27f, 0.69f, 0.69f},
                    {"heroship.flag3", -0.98f, 37.25f, 0.69f, 0.69f},
                    {"bear.body", -144, 95, 0.27f, 0.27f},
                    {"bear.eyes", -144, 95, 0.27f, 0.27f},
                    {"bear.arm", -144, 95, 0.27f, 0.27f},
                    {"parrot.body", 321, 210, 1, 1},
                    {"parrot.eyes", 321, 210, 1, 1},
                    {"parrot.beak", 321, 210, 1, 1},
                    {"parrot.legs", 321, 210, 1, 1},
                    {"dock.dock", 288, 238, 1, 1},
                    {"waves.wave1", 288, 274, -1, 1},
                    {"waves.wave1a", 288, 222, -1, 1},
                    {"waves.wave1b", 288, 201, -1, 1}},
                   {kinds::heroship, kinds::bear, kinds::parrot, kinds::dock, kinds::waves},
                   {"skerrowship", "skerrowsails", "tiger", "giraffe", "lion", "shark", "treasure", "beach",
                    "palmtree", "wave2"}},
        // The whole cast.
        PlacesCase{12,
                   {{"skerrowship.hull", 209, 140, 0.61f, 0.61f},
                    {"skerrowship.sails", 209, 72.9f, 0.61f, 0.61f},
                    {"skerrowship.flag1", 125.43f, 30.81f, 0.61f, 0.61f},
                    {"skerrowship.flag2", 181.55f, 8.24f, 0.61f, 0.61f},
                    {"skerrowship.flag3", 244.38f, 33.86f, 0.61f, 0.61f},
                    {"bear.body", 174, 132, 0.17f, 0.17f},
                    {"bear.arm", 174, 132, 0.17f, 0.17f},
                    {"tiger.body", 396.5f, 187, 0.71f, 0.71f},
                    {"tiger.head", 358.87f, 187, 0.71f, 0.71f},
                    {"tiger.tail", 396.5f, 187, 0.71f, 0.71f},
                    {"giraffe.body", 138, 182, 1, 1},
                    {"giraffe.ears", 138, 182, 1, 1},
                    {"lion.body", 294, 226, 0.78f, 0.78f},
                    {"lion.head", 304.14f, 226, 0.78f, 0.78f},
                    {"parrot.legs", 445, 228, 0.31f, 0.31f},
                    {"shark.body", 160, 205, 0.49f, 0.49f},
                    {"shark.eyes", 160, 205, 0.49f, 0.49f},
                    {"treasure.treasure", 416, 275, 0.5f, 0.5f},
                    {"beach.beach", 289, 257, 1, 1},
                    {"palmtree.palmtree", 288, 160, 1, 1},
                    {"waves.wave2", 288, 254, 1, 1},
                    {"waves.wave2a", 288, 210, 1, 1},
                    {"waves.wave2b", 288, 186, 1, 1}},
                   {kinds::skerrowship, kinds::bear, kinds::tiger, kinds::giraffe, kinds::lion, kinds::parrot,
                    kinds::shark, kinds::waves, kinds::treasure, kinds::beach, kinds::palmtree},
                   {"hero", "dock", "wave1"}}));

// ---- completion at every count ----

struct CountCase {
    // Filled by position in the table, so the order of the four numbers matters: 2, 12, 1920, 1280
    // is scene 2 with twelve pieces at the larger picture size, which is twice 960 by 640 in both
    // directions.
    int scene, pieces, width, height;
};

// Names a failing case by its settings, for example puzzle2_9pieces_960x640.
void PrintTo(const CountCase& c, std::ostream* os) {
    *os << "puzzle" << c.scene << "_" << c.pieces << "pieces_" << c.width << 'x' << c.height;
}

class SceneCounts : public ::testing::TestWithParam<CountCase> {};

// Looks at one game three times: unfinished, just completed, and 120 frames into the celebration.
// The steps depend on each other, because each check describes the state that the calls before it
// left behind.
TEST_P(SceneCounts, EndInTheSameLiveSceneInTheSameLayerOrder) {
    const CountCase& c = GetParam();
    PuzzleGame g(scenesetup(c.scene, c.pieces, c.width, c.height));
    // Rotations are compared with their built value and not with 0, since the shark is built
    // turned by 40 in scene 7 and by 25 in scene 9. The key is the part's address; an address not
    // recorded here would be read back as 0.
    std::map<const eng::Node*, float> built;  // each part's rotation as built
    for (const cast::builtkind& k : g.scene().decor().kinds())
        for (const cast::builtpart& p : k.parts) built[p.object] = p.object->rotation;
    solve(g, 1);
    // The frames give an animation started too early time to show itself. Checked directly after
    // the build, a part that was about to turn would still have its first rotation.
    g.frames(60);
    // Until the last snap nothing of the live scene shows, moves or turns.
    EXPECT_FALSE(g.state().puzzledone);
    EXPECT_FALSE(g.state().livebackdrop->isVisible);
    for (const cast::builtkind& k : g.scene().decor().kinds())
        for (const cast::builtpart& p : k.parts) {
            EXPECT_FALSE(p.object->isVisible) << p.object->name;
            EXPECT_FLOAT_EQ(p.object->rotation, built[p.object]) << p.object->name;
            // A running animation that moves x or y leaves the rotation as it was, so the engine
            // is asked as well.
            EXPECT_FALSE(g.engine().isAnimating(p.object)) << p.object->name;
        }
    complete(g);

    // Built before any further frame is run, because the layering changes once the celebration
    // starts. For scene 2 this gives the backdrop, 16 parts and 3 closing names, 20 in all, and
    // the last 20 names of the drawing order must equal them. What lies further back is left open.
    std::vector<std::string> expected = {"livebackdrop"};
    for (const std::string& name : liveparts(c.scene)) expected.push_back(name);
    for (const char* name : {"backbutton", "skerrowbutton", "puzzleframe"}) expected.push_back(name);
    EXPECT_EQ(tail(order(g), expected.size()), expected);
    for (const cast::builtkind& k : g.scene().decor().kinds())
        for (const cast::builtpart& p : k.parts) EXPECT_TRUE(p.object->isVisible) << p.object->name;
    // Pieces count from 1 up to and including n. They have to be hidden, as the live scene now
    // takes the place of the assembled picture.
    for (int k = 1; k <= g.n(); ++k) EXPECT_FALSE(g.piece(k)->isVisible) << k;

    // From the first celebration frame on the stars fall between the phrase
    // button and the frame, and the frame and the back button come last.
    g.frames(120);
    // Stops at the phrase button, unlike the list before: the stars now come after it, and the
    // back button has moved from in front of it to the very end. The frame and the back button are
    // checked apart from this list.
    std::vector<std::string> celebrating = {"livebackdrop"};
    for (const std::string& name : liveparts(c.scene)) celebrating.push_back(name);
    celebrating.push_back("skerrowbutton");
    const std::vector<std::string> after = order(g);
    EXPECT_EQ(tail(after, 2), (std::vector<std::string>{"puzzleframe", "backbutton"}));
    // The backdrop's index varies with the number of objects behind it, so it is searched for. If
    // it is missing, at ends up equal to the size.
    size_t at = 0;
    while (at < after.size() && after[at] != "livebackdrop") ++at;
    // Must hold before the iterators below are formed, or they could run past the end. The 2
    // stands for the frame and the back button. A missing backdrop fails here too, since at is
    // then already the full size.
    ASSERT_LE(at + celebrating.size() + 2, after.size());
    EXPECT_EQ(std::vector<std::string>(after.begin() + static_cast<long>(at),
                                       after.begin() + static_cast<long>(at + celebrating.size())),
              celebrating);
    // Without a star the loop below would have nothing to look at and would pass unnoticed.
    EXPECT_GT(g.state().stars.size(), 0u);
    // Covers what lies between the phrase button and the last two names. In scene 2 the list above
    // has 18 names, so the stars begin at index at + 18. Adding 2 to i avoids subtracting from an
    // unsigned size, and rfind with position 0 matches only at the start of the name.
    for (size_t i = at + celebrating.size(); i + 2 < after.size(); ++i)
        EXPECT_EQ(after[i].rfind("star", 0), 0u) << after[i];

    // Read at the very end, so the log also includes what was loaded while solving, completing and
    // celebrating. An empty resolved name means that no file was found for the request.
    for (const eng::AssetLoad& load : g.engine().assetLog())
        EXPECT_FALSE(load.resolved.empty()) << load.requested << " was not found";
}

// Every scene from 2 to 12 runs with 9, 12, 16, 20 and 24 pieces, 55 cases in all. Each pairing of
// scene and count uses one picture size, but each scene meets both sizes among its five cases;
// keep that when changing a row.
INSTANTIATE_TEST_SUITE_P(
    Scenes, SceneCounts,
    ::testing::Values(CountCase{2, 9, 960, 640}, CountCase{2, 12, 1920, 1280}, CountCase{2, 16, 960, 640},
                      CountCase{2, 20, 960, 640}, CountCase{2, 24, 1920, 1280}, CountCase{3, 9, 1920, 1280},
                      CountCase{3, 12, 960, 640}, CountCase{3, 16, 1920, 1280}, CountCase{3, 20, 960, 640},
                      CountCase{3, 24, 960, 640}, CountCase{4, 9, 960, 640}, CountCase{4, 12, 1920, 1280},
                      CountCase{4, 16, 960, 640}, CountCase{4, 20, 960, 640}, CountCase{4, 24, 1920, 1280},
                      CountCase{5, 9, 1920, 1280}, CountCase{5, 12, 960, 640}, CountCase{5, 16, 1920, 1280},
                      CountCase{5, 20, 960, 640}, CountCase{5, 24, 960, 640}, CountCase{6, 9, 960, 640},
                      CountCase{6, 12, 960, 640}, CountCase{6, 16, 960, 640}, CountCase{6, 20, 1920, 1280},
                      CountCase{6, 24, 1920, 1280}, CountCase{7, 9, 960, 640}, CountCase{7, 12, 1920, 1280},
                      CountCase{7, 16, 960, 640}, CountCase{7, 20, 1920, 1280}, CountCase{7, 24, 960, 640},
                      CountCase{8, 9, 1920, 1280}, CountCase{8, 12, 960, 640}, CountCase{8, 16, 1920, 1280},
                      CountCase{8, 20, 960, 640}, CountCase{8, 24, 1920, 1280}, CountCase{9, 9, 960, 640},
                      CountCase{9, 12, 1920, 1280}, CountCase{9, 16, 960, 640}, CountCase{9, 20, 1920, 1280},
                      CountCase{9, 24, 960, 640},
                      CountCase{10, 9, 960, 640}, CountCase{10, 12, 1920, 1280},
                      CountCase{10, 16, 960, 640}, CountCase{10, 20, 960, 640}, CountCase{10, 24, 1920, 1280},
                      CountCase{11, 9, 1920, 1280}, CountCase{11, 12, 960, 640}, CountCase{11, 16, 1920, 1280},
                      CountCase{11, 20, 960, 640}, CountCase{11, 24, 960, 640}, CountCase{12, 9, 960, 640},
                      CountCase{12, 12, 960, 640}, CountCase{12, 16, 960, 640}, CountCase{12, 20, 1920, 1280},
                      CountCase{12, 24, 960, 640}));

}  // namespace
