// Every puzzle scene as it is built, read from the driver's dump of the display
// tree: the still scenery behind the board, the backdrop right after the last
// piece, and the animals and ships after the back button, by kind in the fixed
// order and each kind's parts in its start order (scene 1's parrot in an order
// of its own). In placement mode the same order, the treasure gathered in
// front of everything.
#include "puzzleplay_support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace puzzletest;

// The names of the scene group's children in the dump, back to front.
std::vector<std::string> dumpedgroup(eng::Engine& engine) {
    std::istringstream lines(engine.dumpTree());
    std::vector<std::string> out;
    std::string line;
    size_t depth = std::string::npos;  // the scene group's indent, once found
    while (std::getline(lines, line)) {
        const size_t indent = line.find_first_not_of(' ');
        if (indent == std::string::npos) continue;
        const std::string name = line.substr(indent, line.find(' ', indent) - indent);
        if (depth == std::string::npos) {
            if (name == "scenegroup") depth = indent;
            continue;
        }
        if (indent <= depth) break;
        if (indent == depth + 2) out.push_back(name);
    }
    return out;
}

const std::vector<std::string> kHeroship = {"heroship.hull", "heroship.sails", "heroship.flag1", "heroship.flag2",
                                            "heroship.flag3"};
const std::vector<std::string> kSkerrowship = {"skerrowship.hull", "skerrowship.sails", "skerrowship.flag1",
                                               "skerrowship.flag2", "skerrowship.flag3"};
const std::vector<std::string> kTiger = {"tiger.tail", "tiger.body", "tiger.head"};
const std::vector<std::string> kGiraffe = {"giraffe.tail", "giraffe.ears", "giraffe.body"};
const std::vector<std::string> kBear = {"bear.arm", "bear.body", "bear.eyes"};
const std::vector<std::string> kLion = {"lion.body", "lion.head", "lion.tail"};
const std::vector<std::string> kParrot = {"parrot.legs", "parrot.body", "parrot.eyes", "parrot.beak"};
const std::vector<std::string> kShark = {"shark.body", "shark.eyes"};

std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const std::vector<std::string>& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

struct LayeringCase {
    int scene;
    std::vector<std::string> scenery;  // behind the board, as built
    std::vector<std::string> animals;  // after the back button
};

void PrintTo(const LayeringCase& c, std::ostream* os) { *os << "puzzle" << c.scene; }

class FirstLayering : public ::testing::TestWithParam<LayeringCase> {};

// With neither background help nor outline, the backdrop comes right after
// the last piece.
TEST_P(FirstLayering, PutsEachKindInItsPlaceBeforeCompletion) {
    const LayeringCase& c = GetParam();
    puzzle::scenedefinition placing = *puzzles::finddefinition("puzzle" + std::to_string(c.scene));
    placing.placementmode = true;
    for (const puzzle::scenedefinition* definition : {puzzles::finddefinition("puzzle" + std::to_string(c.scene)),
                                                      static_cast<const puzzle::scenedefinition*>(&placing)}) {
        const bool placementmode = definition->placementmode;
        SCOPED_TRACE(placementmode ? "placement mode" : "as played");
        SceneSetup setup = scenesetup(c.scene, 12);
        setup.backhelp = setup.outline = false;
        setup.definition = definition;
        setup.registered = true;
        PuzzleGame g(setup);
        const std::vector<std::string> all = dumpedgroup(g.engine());

        std::vector<std::string> scenery = c.scenery, animals = c.animals;
        // In placement mode the treasure waits outside the group while it is
        // built and is gathered after everything else.
        if (placementmode && std::erase(scenery, "treasure.treasure") > 0) animals.push_back("treasure.treasure");

        const auto board = std::find(all.begin(), all.end(), "boardback");
        ASSERT_NE(board, all.end());
        EXPECT_EQ(std::vector<std::string>(all.begin(), board), scenery);
        const auto last = std::find(all.begin(), all.end(), "piece12");
        ASSERT_NE(last, all.end());
        ASSERT_NE(last + 1, all.end());
        EXPECT_EQ(*(last + 1), "livebackdrop");
        const auto back = std::find(all.begin(), all.end(), "backbutton");
        ASSERT_NE(back, all.end());
        std::vector<std::string> after(back + 1, all.end());
        std::erase_if(after, [](const std::string& n) { return n == "skerrowbutton" || n == "randomizebutton"; });
        EXPECT_EQ(after, animals);
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryScene, FirstLayering,
    ::testing::Values(
        LayeringCase{1,
                     {"waves.wave2", "waves.wave2a", "waves.wave2b", "treasure.treasure", "beach.beach",
                      "palmtree.palmtree"},
                     joined({kGiraffe, kBear, {"parrot.body", "parrot.eyes", "parrot.beak", "parrot.legs"},
                             kSkerrowship})},
        LayeringCase{2, {"waves.wave2", "waves.wave2b"}, joined({kTiger, kBear, kLion, kSkerrowship})},
        LayeringCase{3, {"dock.dock", "waves.wave1", "waves.wave1a", "waves.wave1b"},
                     joined({kBear, kLion, kParrot, kSkerrowship})},
        LayeringCase{4, {"waves.wave2", "waves.wave2b"}, joined({kBear, kShark, kHeroship})},
        LayeringCase{5, {"treasure.treasure", "dock.dock", "waves.wave1", "waves.wave1a", "waves.wave1b"},
                     joined({kGiraffe, kBear, kHeroship})},
        LayeringCase{6,
                     {"waves.wave2", "waves.wave2a", "waves.wave2b", "treasure.treasure", "beach.beach",
                      "palmtree.palmtree"},
                     kLion},
        LayeringCase{7, {"waves.wave2", "waves.wave2b"}, joined({kTiger, kGiraffe, kShark})},
        LayeringCase{8, {"beach.beach", "waves.wave1", "waves.wave1a", "waves.wave1b"},
                     joined({kTiger, kBear, kHeroship})},
        LayeringCase{9, {"treasure.treasure", "dock.dock", "waves.wave1", "waves.wave1a", "waves.wave1b"},
                     joined({kGiraffe, kBear, kParrot, kShark, kSkerrowship})},
        LayeringCase{10, {"waves.wave2", "waves.wave2b"}, joined({kTiger, kBear, kLion, kShark, kSkerrowship})},
        LayeringCase{11, {"dock.dock", "waves.wave1", "waves.wave1a", "waves.wave1b"},
                     joined({kBear, kParrot, kHeroship})},
        LayeringCase{12,
                     {"waves.wave2", "waves.wave2a", "waves.wave2b", "treasure.treasure", "beach.beach",
                      "palmtree.palmtree"},
                     joined({kTiger, kGiraffe, kBear, kLion, kParrot, kShark, kSkerrowship})}),
    [](const ::testing::TestParamInfo<LayeringCase>& info) { return "puzzle" + std::to_string(info.param.scene); });

}  // namespace
