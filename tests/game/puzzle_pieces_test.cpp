// Cutting the picture: the artwork set by density, the per-count tables, the
// pieces a built scene holds, and touches limited to each piece's mask.
#include "puzzle_fixture.hpp"
#include "scenes/puzzle/pieces.hpp"
#include "sheets/piecesheets.hpp"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <set>

namespace {

using puzzletest::PuzzleGame;
using puzzletest::SceneSetup;

struct ArtworkCase {
    float contentscale;
    const char* sheet;
    const char* picture;
    int scalefactor;
    float imagescale;
    const char* suffix;
};

TEST(PuzzleArtwork, ChosenByContentScale) {
    const ArtworkCase cases[] = {
        {0.25f, "12piece4x", "puzzle1@4x.jpg", 4, 0.25f, "@4x"},
        {0.35f, "12piece4x", "puzzle1@4x.jpg", 4, 0.25f, "@4x"},
        {0.3501f, "12piece2x", "puzzle1@2x.jpg", 2, 0.5f, "@2x"},
        {1.0f, "12piece2x", "puzzle1@2x.jpg", 2, 0.5f, "@2x"},
        {2.0f, "12piece2x", "puzzle1@2x.jpg", 2, 0.5f, "@2x"},
        {3.0f, "12piece", "puzzle1.jpg", 1, 1.0f, ""},
    };
    for (const ArtworkCase& c : cases) {
        SCOPED_TRACE(c.contentscale);
        puzzle::ArtworkSet set = puzzle::chooseartworkset(c.contentscale, 12, "puzzle1");
        EXPECT_EQ(set.piecesheetname, c.sheet);
        EXPECT_EQ(set.picturefile, c.picture);
        EXPECT_EQ(set.scalefactor, c.scalefactor);
        EXPECT_EQ(set.imagescale, c.imagescale);
        EXPECT_EQ(set.suffix, c.suffix);
        // The set agrees with itself: the sheet cuts a picture scalefactor times 385 x 320.
        const eng::SheetDefinition* sheet = sheets::find(set.piecesheetname);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->sheetContentWidth, 385 * set.scalefactor);
        EXPECT_EQ(set.imagescale * set.scalefactor, 1.0f);
    }
}

// The board origin whose sum with the anchor point gives each target.
float originx(int n, int piece) {
    if (n == 20) return 96;
    if (n == 24) {
        if (piece == 24) return 97;
        for (int k : {1, 6, 7, 8, 12, 13, 18, 19})
            if (piece == k) return 96;
    }
    return 95;
}

TEST(PuzzleTables, EveryTargetIsOriginPlusAnchorPoint) {
    for (int n : {9, 12, 16, 20, 24}) {
        SCOPED_TRACE(n);
        auto rows = puzzle::piecetable(n);
        ASSERT_EQ(rows.size(), static_cast<size_t>(n));
        for (int i = 1; i <= n; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(rows[i - 1].targetx, originx(n, i) + rows[i - 1].anchorpointx);
            EXPECT_EQ(rows[i - 1].targety, rows[i - 1].anchorpointy);
        }
    }
    EXPECT_EQ(puzzle::piecetable(24)[0].targetx, 136);
    EXPECT_EQ(puzzle::piecetable(24)[0].targety, 41);
    EXPECT_TRUE(puzzle::piecetable(10).empty());
}

// A built scene of each count: exactly pieces 1..n, at tray size, with the anchor
// fractions of their frames, their masks, offsets and targets.
TEST(PuzzleTables, BuiltSceneHoldsTheCountsPieces) {
    struct Case {
        int n;
        float trayscale;
    };
    for (Case c : {Case{9, 0.2f}, Case{12, 0.25f}, Case{16, 0.25f}, Case{20, 0.25f}, Case{24, 0.3f}}) {
        SCOPED_TRACE(c.n);
        PuzzleGame game(SceneSetup{.pieces = c.n});
        puzzle::testaccess s = game.state();
        EXPECT_EQ(s.numberofpieces, c.n);
        EXPECT_EQ(s.trayscale, c.trayscale);
        EXPECT_EQ(s.piecesheetname, std::to_string(c.n) + "piece2x");
        const eng::SheetDefinition* base = sheets::find(std::to_string(c.n) + "piece");
        auto rows = puzzle::piecetable(c.n);
        std::set<std::string> requested;
        for (const eng::AssetLoad& load : game.engine().assetLog()) requested.insert(load.requested);
        for (int i = 1; i <= puzzle::kMaxPieces; ++i) {
            SCOPED_TRACE(i);
            if (i > c.n) {
                EXPECT_EQ(s.pieces[i], nullptr);
                continue;
            }
            eng::Node* p = s.pieces[i];
            ASSERT_NE(p, nullptr);
            EXPECT_FLOAT_EQ(p->xScale, c.trayscale * 0.5f);
            EXPECT_FLOAT_EQ(p->yScale, c.trayscale * 0.5f);
            const eng::SheetFrame& f = base->frame(i);
            EXPECT_NEAR(p->anchorX, (rows[i - 1].anchorpointx - f.x) / f.width, 1e-6);
            EXPECT_NEAR(p->anchorY, (rows[i - 1].anchorpointy - f.y) / f.height, 1e-6);
            EXPECT_EQ(p->maskX, rows[i - 1].maskoffsetx * 2);
            EXPECT_EQ(p->maskY, rows[i - 1].maskoffsety * 2);
            EXPECT_TRUE(p->isHitTestMasked);
            EXPECT_NE(p->mask(), nullptr);
            EXPECT_EQ(s.targetx[i], rows[i - 1].targetx);
            EXPECT_EQ(s.targety[i], rows[i - 1].targety);
            const std::string mask = std::to_string(c.n) + "p" + std::to_string(i) + "@2x.png";
            EXPECT_EQ(puzzle::maskfile(c.n, i, "@2x"), mask);
            EXPECT_TRUE(requested.count(mask)) << mask;
            // Before scaling the piece is as large as its frame in pixels of the @2x picture.
            EXPECT_EQ(p->contentWidth(), f.width * 2);
            EXPECT_EQ(p->contentHeight(), f.height * 2);
        }
        EXPECT_TRUE(requested.count(std::to_string(c.n) + "outline.png"));
    }
}

TEST(PuzzleTables, AnchorFractionsOfTwelvePieces) {
    PuzzleGame game(SceneSetup{.pieces = 12});
    EXPECT_DOUBLE_EQ(game.state().pieceanchorx[1], 0.34375);
    EXPECT_DOUBLE_EQ(game.state().pieceanchory[1], 0.4375);
    EXPECT_NEAR(game.state().pieceanchory[5], 0.5454545454545455, 1e-7);
}

TEST(PuzzleTables, DenseScreenTakesQuadrupleArt) {
    // 1920 x 1280 pixels for the 480 x 320 stage: content scale 0.25.
    PuzzleGame game(SceneSetup{.pieces = 24, .windowWidth = 1920, .windowHeight = 1280});
    puzzle::testaccess s = game.state();
    EXPECT_EQ(s.scalefactor, 4);
    EXPECT_EQ(s.imagescale, 0.25f);
    EXPECT_EQ(s.piecesheetname, "24piece4x");
    EXPECT_FLOAT_EQ(s.pieces[24]->xScale, 0.3f * 0.25f);
    EXPECT_EQ(s.pieces[24]->maskX, 22 * 4);
    std::set<std::string> requested;
    for (const eng::AssetLoad& load : game.engine().assetLog()) requested.insert(load.requested);
    EXPECT_TRUE(requested.count("puzzle1@4x.jpg"));
    EXPECT_TRUE(requested.count("24p24@4x.png"));
}

TEST(PuzzleBoard, AidsAndFirstLayering) {
    PuzzleGame game(SceneSetup{.pieces = 16});
    puzzle::testaccess s = game.state();
    ASSERT_NE(s.backhelpimage, nullptr);
    ASSERT_NE(s.outlineimage, nullptr);
    EXPECT_EQ(s.backhelpimage->x - 385 / 2.0f, 95.5f);
    EXPECT_EQ(s.outlineimage->x - 388 / 2.0f, 96.0f);
    EXPECT_FLOAT_EQ(s.backhelpimage->alpha, 0.3f);
    EXPECT_EQ(s.boardback->x - 387 / 2.0f, 94.0f);
    EXPECT_EQ(s.puzzleframe->x - 693 / 2.0f, -106.5f);
    EXPECT_EQ(s.puzzleframe->y - 360 / 2.0f, -20.0f);
    // Board, frame, pieces 1..n, the aids, the live backdrop, then the back button;
    // the randomize button in front of everything.
    EXPECT_LT(game.layer(s.boardback), game.layer(s.puzzleframe));
    EXPECT_LT(game.layer(s.puzzleframe), game.layer(s.pieces[1]));
    for (int k = 1; k < 16; ++k) EXPECT_LT(game.layer(s.pieces[k]), game.layer(s.pieces[k + 1]));
    EXPECT_LT(game.layer(s.pieces[16]), game.layer(s.backhelpimage));
    EXPECT_LT(game.layer(s.backhelpimage), game.layer(s.outlineimage));
    EXPECT_LT(game.layer(s.outlineimage), game.layer(s.livebackdrop));
    EXPECT_FALSE(s.livebackdrop->isVisible);
    EXPECT_LT(game.layer(s.livebackdrop), game.layer(s.backbutton));
    EXPECT_LT(game.layer(s.skerrowbutton), game.layer(s.randomizebutton));
    EXPECT_EQ(game.layer(s.randomizebutton), s.scenegroup->numChildren() - 1);
}

TEST(PuzzleBoard, WithoutAidsTheBackdropFollowsThePieces) {
    PuzzleGame game(SceneSetup{.pieces = 9, .backhelp = false, .outline = false});
    puzzle::testaccess s = game.state();
    EXPECT_EQ(s.backhelpimage, nullptr);
    EXPECT_EQ(s.outlineimage, nullptr);
    EXPECT_EQ(game.layer(s.livebackdrop), game.layer(s.pieces[9]) + 1);
}

// A damaged settings box plays as the defaults: 9 pieces, margin 40, both aids.
TEST(PuzzleBoard, DamagedSettingsPlayAsDefaults) {
    struct Case {
        const char* what;
        std::function<void(eng::Box&)> alter;
    };
    const Case cases[] = {
        {"unknown count", [](eng::Box& b) { b.set("numberofpieces", 10.0); b.set("margin", -5.0); }},
        {"no count, no margin", [](eng::Box& b) { b.set("numberofpieces", 0.0); b.set("margin", 0.0); }},
        {"words", [](eng::Box& b) {
             b.set("numberofpieces", std::string("many"));
             b.set("margin", std::string("wide"));
             b.set("backhelp", 3.0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PuzzleGame game(SceneSetup{.pieces = 16, .alter = c.alter});
        puzzle::testaccess s = game.state();
        EXPECT_EQ(s.numberofpieces, 9);
        EXPECT_EQ(s.margin, 40);
        EXPECT_TRUE(s.backhelp);
        EXPECT_EQ(s.pieces[10], nullptr);
        EXPECT_EQ(game.traypieces().size(), 9u);
    }
}

// Piece 2 of 9 lies in front of piece 1, both in their places. Its frame covers
// the top of piece 1's right part, but its mask does not: a touch there takes
// piece 1, below it.
TEST(PuzzleTouch, MaskedOutCornerReachesThePieceBelow) {
    PuzzleGame game(SceneSetup{.pieces = 9});
    puzzle::testaccess s = game.state();
    for (int k : {1, 2}) {
        s.pieces[k]->isVisible = true;
        s.pieces[k]->x = s.targetx[k];
        s.pieces[k]->y = s.targety[k];
        s.pieces[k]->xScale = s.pieces[k]->yScale = s.imagescale;
        s.scenegroup->insert(s.pieces[k]);
    }
    // Picture point (100, 12): in both frames (piece 2's starts at x 70), on piece 1's body.
    const float x = 95 + 100, y = 12;
    ASSERT_TRUE(s.pieces[2]->effectivelyVisible());
    game.began(x, y);
    EXPECT_TRUE(s.pieceheld[1]);
    EXPECT_FALSE(s.pieceheld[2]);
    EXPECT_EQ(game.engine().focus(), s.pieces[1]);
    game.ended(x, y);
    // And on piece 2's own body the touch takes piece 2.
    game.began(95 + 200, 40);
    EXPECT_TRUE(s.pieceheld[2]);
    game.ended(95 + 200, 40);
}

// The red, green and blue of one window pixel of a PNG screenshot.
struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};
Rgb pixelat(const std::string& png, int x, int y) {
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (!loaded) throw std::runtime_error("cannot read " + png);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    const auto* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
    Rgb out{p[0], p[1], p[2]};
    SDL_FreeSurface(rgba);
    return out;
}

// The bottom-row frames of the 20- and 24-piece cuts reach 40 units below the
// picture. Even under a mask that hides nothing, that part of a piece shows
// what lies below it, not stretched or stray picture pixels.
TEST(PuzzleBoard, FramePartBelowThePictureIsClear) {
    for (int n : {20, 24}) {
        SCOPED_TRACE(n);
        PuzzleGame game(SceneSetup{.pieces = n, .backhelp = false, .outline = false});
        puzzle::testaccess s = game.state();
        const int k = n == 20 ? 16 : 19;  // first of the bottom row: frame (0, 200, 120 x 160)
        eng::Node* p = s.pieces[k];
        auto open = std::make_shared<eng::MaskData>();
        open->width = open->height = 800;
        open->coverage.assign(800 * 800, 255);
        p->setMask(open);
        p->maskX = p->maskY = 0;
        p->isVisible = true;
        p->xScale = p->yScale = s.imagescale;
        p->x = 300;
        p->y = 100;
        // The frame's top-left corner on the stage; picture y 320 lies 120 units below it.
        const float left = p->x - 44, top = p->y - 70;
        // A folder of its own: other runs of the tests may be drawing at the same time.
        testsupport::TempDir shots;
        const std::filesystem::path dir = shots.path();
        const std::string with = (dir / ("puzzle-clip-with-" + std::to_string(n) + ".png")).string();
        const std::string without = (dir / ("puzzle-clip-without-" + std::to_string(n) + ".png")).string();
        ASSERT_TRUE(game.engine().screenshot(with));
        p->isVisible = false;
        ASSERT_TRUE(game.engine().screenshot(without));
        // 960 x 640 window: two pixels per unit.
        auto px = [](float units) { return static_cast<int>(units * 2); };
        EXPECT_EQ(pixelat(with, px(left + 60), px(top + 140)), pixelat(without, px(left + 60), px(top + 140)));
        EXPECT_NE(pixelat(with, px(left + 60), px(top + 60)), pixelat(without, px(left + 60), px(top + 60)));
        std::filesystem::remove(with);
        std::filesystem::remove(without);
    }
}

}  // namespace
