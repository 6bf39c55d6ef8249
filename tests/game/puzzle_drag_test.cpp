// Dragging, snapping and settling pieces, by the virtual finger on a built scene.
#include "puzzle_fixture.hpp"
#include "scenes/puzzle/drag.hpp"

#include <eng/engine.hpp>
#include <eng/particles.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using eng::TouchPhase;
using puzzletest::PuzzleGame;
using puzzletest::SceneSetup;

// A piece let go at a distance from its slot, level with it: where it stands
// after each frame.
TEST(PuzzleSettle, GlideDistances) {
    struct Case {
        float distance;
        std::vector<float> after;  // offsets from the slot after frames 1, 2, ...
    };
    const Case cases[] = {
        {20, {4, 3, 2, 1, 1, 1}},
        {16, {1, 1}},
        {16.5f, {0.5f, 0.5f}},
        {0.7f, {0.7f, 0.7f}},
        {40, {25, 9, 8}},
        {-20, {-4, -3, -2, -1, -1}},
    };
    eng::Engine engine{eng::HostConfig{}};
    for (const Case& c : cases) {
        for (bool onx : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.distance << (onx ? " on x" : " on y"));
            eng::Node piece(engine);
            const float homex = 62, homey = 178;
            piece.x = homex + (onx ? c.distance : 0);
            piece.y = homey + (onx ? 0 : c.distance);
            piece.xScale = piece.yScale = 0.125f;
            for (float expected : c.after) {
                puzzle::settle(piece, false, homex, homey, 0.5f, 0.125f);
                EXPECT_NEAR(onx ? piece.x - homex : piece.y - homey, expected, 1e-4);
                EXPECT_FLOAT_EQ(onx ? piece.y : piece.x, onx ? homey : homex);
            }
        }
    }
}

// A carried piece reaches full size on the 4th frame from every tray size and
// density; let go it shrinks back to tray size; a held piece never moves.
TEST(PuzzleSettle, GrowAndShrink) {
    eng::Engine engine{eng::HostConfig{}};
    for (float full : {1.0f, 0.5f, 0.25f}) {
        for (float trayscale : {0.2f, 0.25f, 0.3f}) {
            SCOPED_TRACE(testing::Message() << full << " " << trayscale);
            const float tray = trayscale * full;
            eng::Node piece(engine);
            piece.x = 300;
            piece.y = 10;
            piece.xScale = piece.yScale = tray;
            for (int frame = 1; frame <= 3; ++frame) {
                puzzle::settle(piece, true, 22, 32, full, tray);
                EXPECT_LT(piece.xScale, full) << "frame " << frame;
            }
            puzzle::settle(piece, true, 22, 32, full, tray);
            EXPECT_EQ(piece.xScale, full);
            EXPECT_EQ(piece.yScale, full);
            EXPECT_EQ(piece.x, 300);
            EXPECT_EQ(piece.y, 10);
            for (int frame = 0; frame < 10; ++frame) puzzle::settle(piece, false, 22, 32, full, tray);
            EXPECT_EQ(piece.xScale, tray);
            EXPECT_EQ(piece.yScale, tray);
        }
    }
}

TEST(PuzzleSnap, BoundaryIsStrictOnBothAxes) {
    struct Case {
        float x, y;
        bool snaps;
    };
    const Case cases[] = {
        {219.9f, 89.9f, true}, {140.1f, 10.1f, true}, {220, 50, false},
        {180, 10, false},      {140, 50, false},      {180, 90, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        PuzzleGame game(SceneSetup{.pieces = 9});
        puzzle::testaccess s = game.state();
        ASSERT_EQ(s.targetx[1], 180);
        ASSERT_EQ(s.targety[1], 50);
        game.drag(1, c.x, c.y);
        EXPECT_EQ(s.pieceplaced[1], c.snaps);
        if (c.snaps) {
            EXPECT_EQ(s.pieces[1]->x, 180);
            EXPECT_EQ(s.pieces[1]->y, 50);
            EXPECT_EQ(s.placedcount, 1);
            EXPECT_EQ(game.played(), (std::vector<std::string>{"boing2.wav", "chime.wav"}));
            // A placed piece takes no further touches.
            game.began(180, 50);
            EXPECT_EQ(game.engine().focus(), nullptr);
            game.ended(180, 50);
        } else {
            EXPECT_FALSE(s.pieceheld[1]);
            EXPECT_EQ(game.played(), (std::vector<std::string>{"boing2.wav", "return1.wav"}));
        }
    }
}

// The carried piece keeps the offset at which the finger took it.
TEST(PuzzleDrag, FollowsTheFingerAtItsOffset) {
    PuzzleGame game(SceneSetup{.pieces = 9});
    eng::Node* p = game.piece(5);
    const float x = p->x, y = p->y;
    game.began(x + 2, y - 1);
    game.moved(250, 200);
    EXPECT_EQ(p->x, 248);
    EXPECT_EQ(p->y, 201);
    // Lifted above everything, the buttons included.
    EXPECT_EQ(game.layer(p), game.state().scenegroup->numChildren() - 1);
    game.ended(250, 200);
}

TEST(PuzzleDrag, TapGrowsThenShrinksWhereItLies) {
    PuzzleGame game(SceneSetup{.pieces = 9});
    puzzle::testaccess s = game.state();
    eng::Node* p = game.piece(3);
    const float x = p->x, y = p->y, tray = p->xScale;
    game.began(x, y);
    game.frames(2);
    EXPECT_GT(p->xScale, tray);
    game.ended(x, y);
    EXPECT_EQ(game.played(), (std::vector<std::string>{"boing2.wav", "return1.wav"}));
    EXPECT_FALSE(s.pieceheld[3]);
    EXPECT_TRUE(s.dragfree);
    game.frames(10);
    EXPECT_EQ(p->xScale, tray);
    EXPECT_EQ(p->x, x);
    EXPECT_EQ(p->y, y);
}

// A finger put down on the board, or on a placed piece, and slid onto a tray
// piece takes that piece at its first move over it.
TEST(PuzzleDrag, SlideOntoATrayPieceTakesIt) {
    PuzzleGame game(SceneSetup{.pieces = 9});
    puzzle::testaccess s = game.state();
    game.drag(1, 180, 50);
    ASSERT_TRUE(s.pieceplaced[1]);
    for (bool fromplaced : {false, true}) {
        SCOPED_TRACE(fromplaced ? "from the placed piece" : "from the board");
        eng::testaudio::clear(game.engine().audio());
        const std::vector<int> tray = game.traypieces();
        const int k = tray.front();
        eng::Node* p = game.piece(k);
        if (fromplaced) game.began(180, 50);
        else game.began(300, 260);
        EXPECT_FALSE(s.pieceheld[k]);
        game.moved(150, 200);  // over nothing with a handler
        EXPECT_FALSE(s.pieceheld[k]);
        game.moved(p->x, p->y);
        EXPECT_TRUE(s.pieceheld[k]);
        EXPECT_EQ(game.engine().focus(), p);
        EXPECT_EQ(game.played(), std::vector<std::string>{"boing2.wav"});
        game.ended(p->x, p->y);
        game.frames(20);
    }
}

// A cancelled drag leaves the piece lying at full size where it was; taken
// again and let go near its place, it snaps.
TEST(PuzzleDrag, CancelledTouchLeavesThePieceLying) {
    PuzzleGame game(SceneSetup{.pieces = 9});
    puzzle::testaccess s = game.state();
    eng::Node* p = game.piece(9);
    game.began(p->x, p->y);
    game.moved(300, 150);
    game.cancelled(300, 150);
    EXPECT_TRUE(s.dragfree);
    EXPECT_TRUE(s.pieceheld[9]);
    EXPECT_EQ(game.engine().focus(), nullptr);
    game.frames(8);
    EXPECT_EQ(p->x, 300);
    EXPECT_EQ(p->y, 150);
    EXPECT_EQ(p->xScale, s.imagescale);
    EXPECT_EQ(game.played(), std::vector<std::string>{"boing2.wav"});
    game.drag(9, s.targetx[9] + 39, s.targety[9] - 39);
    EXPECT_TRUE(s.pieceplaced[9]);
}

TEST(PuzzleDrag, ReleasedBeforeTheFourthFrameStaysSmall) {
    PuzzleGame game(SceneSetup{.pieces = 9});
    puzzle::testaccess s = game.state();
    eng::Node* p = game.piece(5);
    game.began(p->x, p->y);
    game.frames(2);
    game.moved(s.targetx[5], s.targety[5]);
    game.ended(s.targetx[5], s.targety[5]);
    ASSERT_TRUE(s.pieceplaced[5]);
    const float scale = p->xScale;
    EXPECT_LT(scale, s.imagescale);
    game.frames(10);
    EXPECT_EQ(p->xScale, scale);
    EXPECT_EQ(p->x, s.targetx[5]);
}

// The randomize button fades once, at the snap that leaves 12 unplaced.
TEST(PuzzleDrag, RandomizeButtonFadesAtTheSnapLeavingTwelve) {
    for (int n : {9, 12, 16, 20, 24}) {
        SCOPED_TRACE(n);
        PuzzleGame game(SceneSetup{.pieces = n});
        puzzle::testaccess s = game.state();
        EXPECT_EQ(s.randomizebutton->alpha, n < 13 ? 0.0f : 1.0f);
        const int fadeat = n < 13 ? 1 : n - 12;
        for (int snap = 1; snap <= fadeat; ++snap) {
            EXPECT_FALSE(s.randomizefaded);
            const int k = game.traypieces().front();
            game.drag(k, s.targetx[k], s.targety[k]);
            ASSERT_TRUE(s.pieceplaced[k]);
        }
        EXPECT_TRUE(s.randomizefaded);
        game.frames(15);  // 400 ms
        EXPECT_EQ(s.randomizebutton->alpha, 0.0f);
    }
}

// Snaps of pieces 5 to 24 lift the back button above the piece; 1 to 4 leave it.
TEST(PuzzleDrag, BackButtonOverSnappedPiecesFromFive) {
    PuzzleGame game(SceneSetup{.pieces = 24});
    puzzle::testaccess s = game.state();
    // Whether or not the deal showed them, lay pieces 24 and 1 on an empty part of the board.
    for (int k : {24, 1}) {
        s.pieces[k]->isVisible = true;
        s.pieces[k]->x = 300;
        s.pieces[k]->y = 160;
        game.drag(k, s.targetx[k], s.targety[k]);
        ASSERT_TRUE(s.pieceplaced[k]);
        if (k == 24) EXPECT_GT(game.layer(s.backbutton), game.layer(s.pieces[24]));
        else EXPECT_LT(game.layer(s.backbutton), game.layer(s.pieces[1]));
    }
}

// The sparkles of a snap show in front of the piece that snapped.
TEST(PuzzleDrag, SparklesInFrontOfTheSnappedPiece) {
    PuzzleGame game(SceneSetup{.pieces = 9});
    puzzle::testaccess s = game.state();
    eng::Node* sparkles = game.engine().particles().emitterNode("E1");
    if (!sparkles) GTEST_SKIP() << "no sparkle emitter in this build";
    for (int k : {2, 7}) {
        game.drag(k, s.targetx[k], s.targety[k]);
        ASSERT_TRUE(s.pieceplaced[k]);
        EXPECT_GT(game.layer(sparkles), game.layer(s.pieces[k]));
    }
}

}  // namespace
