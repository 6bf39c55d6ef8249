// A headless puzzle scene, played to its live celebration at both picture
// densities and every piece count, finds every image and sound it asks for in
// the generated asset folder, and each one is listed in the generator's manifest.
#include "puzzle_fixture.hpp"
#include "support/game_fixture.hpp"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

// The plain names of the generated manifest ("manifest.txt": name, size,
// densities, users, tab-separated).
std::set<std::string> manifestNames() {
    std::set<std::string> names;
    std::ifstream in(std::string(TEST_ASSET_DIR) + "/manifest.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        names.insert(line.substr(0, line.find('\t')));
    }
    return names;
}

// "puzzle1@2x.jpg" -> "puzzle1.jpg".
std::string plainName(std::string file) {
    for (const char* suffix : {"@2x", "@4x"})
        if (size_t at = file.find(suffix); at != std::string::npos) file.erase(at, 3);
    return file;
}

struct Case {
    int pieces;
    int windowWidth, windowHeight;
};

// "9pieces_960x640"
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.pieces << "pieces_" << c.windowWidth << 'x' << c.windowHeight;
}

// The scene with the case's piece count on the case's window.
puzzletest::SceneSetup setupFor(const Case& c) {
    puzzletest::SceneSetup setup;
    setup.pieces = c.pieces;
    setup.windowWidth = c.windowWidth;
    setup.windowHeight = c.windowHeight;
    return setup;
}

class GeneratedAssets : public ::testing::TestWithParam<Case> {};

TEST_P(GeneratedAssets, PlayedPuzzleLoadsNothingMissing) {
    const std::set<std::string> names = manifestNames();
    ASSERT_FALSE(names.empty()) << "no manifest.txt in " << TEST_ASSET_DIR;
    const Case c = GetParam();
    puzzletest::PuzzleGame game(setupFor(c));
    // Snap every piece: carry whatever rests in the tray to its place until none is left.
    for (int round = 0; round < 40 && !game.state().puzzledone; ++round) {
        for (int k : game.traypieces()) game.drag(k, game.state().targetx[k], game.state().targety[k]);
        game.frames(20);
    }
    ASSERT_TRUE(game.state().celebrating);
    game.frames(90);
    game.engine().render();

    int images = 0;
    for (const eng::AssetLoad& load : game.engine().assetLog()) {
        EXPECT_FALSE(load.resolved.empty()) << load.requested << " was not found";
        EXPECT_TRUE(names.count(plainName(load.requested))) << load.requested << " is not in the manifest";
        ++images;
    }
    EXPECT_GT(images, c.pieces);
    for (const eng::testaudio::Call& call : eng::testaudio::calls(game.engine().audio())) {
        if (call.file.empty()) continue;
        EXPECT_TRUE(names.count(call.file)) << call.file << " is not in the manifest";
        EXPECT_TRUE(std::filesystem::exists(std::string(TEST_ASSET_DIR) + "/" + call.file)) << call.file;
    }
}

// The masks as the scene itself loaded them, moved by its own offsets onto the
// frames of its own piece-cut sheet, cover the picture once: the coverage of all
// pieces adds up to a whole at every pixel.
TEST_P(GeneratedAssets, SceneMasksTileThePictureWithTheScenesOffsets) {
    const Case c = GetParam();
    puzzletest::PuzzleGame game(setupFor(c));
    const puzzle::testaccess s = game.state();
    ASSERT_NE(s.piecesheetdata, nullptr);
    const int d = s.scalefactor;
    struct Placed {
        eng::SheetFrame frame;
        eng::MaskRef mask;
        double left, top;
    };
    std::vector<Placed> placed;
    for (int k = 1; k <= c.pieces; ++k) {
        const eng::SheetFrame& f = s.piecesheetdata->frame(k);
        const eng::MaskRef& m = s.piecemasks[k];
        ASSERT_TRUE(m) << "no mask for piece " << k;
        placed.push_back({f, m, f.x + f.width / 2.0 + s.maskoffsetx[k] * d - m->width / 2.0,
                          f.y + f.height / 2.0 + s.maskoffsety[k] * d - m->height / 2.0});
    }
    for (int py = 0; py < 320 * d; py += 2) {
        for (int px = 0; px < 385 * d; px += 2) {
            int sum = 0;
            for (const Placed& p : placed) {
                if (px < p.frame.x || px >= p.frame.x + p.frame.width || py < p.frame.y ||
                    py >= p.frame.y + p.frame.height)
                    continue;
                sum += p.mask->at(static_cast<int>(std::floor(px - p.left)), static_cast<int>(std::floor(py - p.top)));
            }
            ASSERT_NEAR(sum, 255, 24) << c.pieces << " pieces @" << d << "x, pixel (" << px << ", " << py << ")";
        }
    }
}

// 960 x 640 gives the double-density pictures, 1920 x 1280 the quadruple ones.
INSTANTIATE_TEST_SUITE_P(CountsAndDensities, GeneratedAssets,
                         ::testing::Values(Case{9, 960, 640}, Case{12, 960, 640}, Case{16, 1920, 1280},
                                           Case{20, 960, 640}, Case{24, 1920, 1280}));

}  // namespace

namespace {

// A whole game: start-up with its splash, the title with its settings panel
// opened, scene 1 played to its celebration and left, the title again, and the
// parents' section and its earlier version, and the title's two earlier
// versions. Nothing it asks for is missing or unlisted.
TEST(GeneratedAssets, WholeGameLoadsNothingMissing) {
    const std::set<std::string> names = manifestNames();
    ASSERT_FALSE(names.empty()) << "no manifest.txt in " << TEST_ASSET_DIR;
    testsupport::TestGame t;
    t.launchToTitle();
    t.advance(1500);
    eng::Engine& engine = t.engine();
    auto tap = [&](float x, float y) {
        engine.touch(eng::TouchPhase::Began, x, y);
        engine.step();
        engine.touch(eng::TouchPhase::Ended, x, y);
        engine.step();
    };
    eng::Node* settings = t.find("settingsbutton");
    ASSERT_NE(settings, nullptr);
    tap(settings->x, settings->y);  // open the panel
    t.advance(1000);
    tap(settings->x, settings->y);  // Save closes it
    t.advance(1000);

    eng::Node* thumbnail = t.find("puz1");
    ASSERT_NE(thumbnail, nullptr);
    tap(thumbnail->x, thumbnail->y);
    t.advance(1200);
    auto* scene = dynamic_cast<puzzle::PuzzleScene*>(engine.scenes().current());
    ASSERT_NE(scene, nullptr) << engine.scenes().currentName();
    puzzle::testaccess s(*scene);
    for (int round = 0; round < 40 && !s.puzzledone; ++round) {
        for (int k = 1; k <= s.numberofpieces; ++k) {
            eng::Node* p = s.pieces[k];
            if (s.pieceplaced[k] || !p->isVisible) continue;
            const float x = p->x, y = p->y;
            engine.touch(eng::TouchPhase::Began, x, y);
            for (int i = 1; i <= 4; ++i) {
                engine.step();
                engine.touch(eng::TouchPhase::Moved, x + (s.targetx[k] - x) * i / 4, y + (s.targety[k] - y) * i / 4);
            }
            engine.step();
            engine.touch(eng::TouchPhase::Ended, s.targetx[k], s.targety[k]);
            t.advance(300);
        }
    }
    ASSERT_TRUE(s.celebrating);
    t.advance(3000);
    ASSERT_TRUE(t.back());
    t.advance(2000);
    ASSERT_EQ(engine.scenes().currentName(), "title");
    for (const char* version : {"credits2", "credits2presound", "titlesounds", "titlesounds2"}) {
        t.advance(1500);
        ASSERT_TRUE(engine.scenes().gotoScene(version)) << version;
        t.advance(1500);
        ASSERT_EQ(engine.scenes().currentName(), version);
    }
    engine.render();

    std::set<std::string> requested;
    for (const eng::AssetLoad& load : engine.assetLog()) {
        EXPECT_FALSE(load.resolved.empty()) << load.requested << " was not found";
        EXPECT_TRUE(names.count(plainName(load.requested))) << load.requested << " is not in the manifest";
        requested.insert(plainName(load.requested));
    }
    for (const char* seen : {"splashscreen.jpg", "titlepage.jpg", "puz12.jpg", "puzzle1.jpg", "back.jpg",
                             "ratebutton.png", "morebanners.png", "ad8pic2.png"})
        EXPECT_TRUE(requested.count(seen)) << seen << " was never asked for";
    for (const eng::testaudio::Call& call : eng::testaudio::calls(engine.audio())) {
        if (call.file.empty()) continue;
        EXPECT_TRUE(names.count(call.file)) << call.file << " is not in the manifest";
        EXPECT_TRUE(std::filesystem::exists(std::string(TEST_ASSET_DIR) + "/" + call.file)) << call.file;
    }
}

}  // namespace
