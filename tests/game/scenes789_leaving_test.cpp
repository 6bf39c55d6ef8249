// Leaving scene 9, the scene whose celebration stops a drift at a mark: before
// completion nothing that must finish is cancelled; during it everything of
// the scene stands still, the shark short of its mark, and the next visit
// starts afresh; at every piece count the teardown passes over the piece
// numbers that do not exist; and a second press of the back key, or of the back
// button, in the 100 ms before the title is asked for does nothing.
#include "app/backkey.hpp"
#include "puzzleplay_support.hpp"

#include <eng/device.hpp>
#include <eng/events.hpp>
#include <eng/storage.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace puzzletest;

// The scenes asked for, as the scene manager tells them.
struct SceneRequests : eng::EventObserver {
    std::vector<std::string> asked;
    void onEvent(const eng::EngineEvent& e, double) override {
        if (e.kind == eng::EventKind::SceneRequested) asked.push_back(e.subject);
    }
};

void withtitle(PuzzleGame& g) {
    g.engine().scenes().registerScene("title", [&g] { return std::make_unique<QuietTitle>(g.engine()); });
}

void pressback(PuzzleGame& g) {
    g.began(443, 295);
    g.ended(443, 295);
}

// How many of the calls begin with `what`.
int count(const std::vector<std::string>& calls, const std::string& what) {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(what, 0) == 0; }));
}

// Before the last piece: the randomize button's fade-out runs to its end, a
// piece on its way back to the tray stops where it is, and the scene still
// stores `started` and asks for the title 100 ms after its teardown.
TEST(Scenes789Leaving, BeforeCompletionCancelsNothingThatMustFinish) {
    PuzzleGame g(scenesetup(9, 16));
    app::installBackKey(g.scene().app());
    withtitle(g);
    SceneRequests requests;
    g.engine().addObserver(&requests);
    eng::Box& settings = g.testgame().settings();
    settings.set("started", false);
    for (int placed = 0; placed < 4; ++placed) {
        const int k = g.traypieces().front();
        g.drag(k, g.state().targetx[k], g.state().targety[k]);
        g.frames(1);
    }
    puzzle::testaccess s = g.state();
    eng::Node* randomize = s.randomizebutton;
    ASSERT_TRUE(s.randomizefaded) << "12 pieces are left";
    // A piece dropped far from its place sets off back to the tray.
    const int k = g.traypieces().front();
    g.drag(k, 300, 60);
    g.frames(2);
    eng::Node* piece = g.piece(k);
    ASSERT_FALSE(s.pieceplaced[k]);
    ASSERT_TRUE(g.engine().isAnimating(randomize)) << "the fade is under way";

    EXPECT_TRUE(g.engine().key("back", eng::KeyPhase::Down));
    g.frames(1);
    ASSERT_TRUE(g.scene().left());
    const float px = piece->x, py = piece->y, pscale = piece->xScale;
    g.engine().advance(60);
    EXPECT_TRUE(requests.asked.empty()) << "not before 100 ms";
    g.engine().advance(60);
    EXPECT_EQ(requests.asked, std::vector<std::string>{"title"});
    EXPECT_EQ(settings.getBool("started"), true);
    g.engine().advance(300);
    EXPECT_FLOAT_EQ(randomize->alpha, 0) << "the fade ran to its end";
    EXPECT_FALSE(g.engine().isAnimating(randomize));
    EXPECT_EQ(piece->x, px) << "the piece stopped where it was";
    EXPECT_EQ(piece->y, py);
    EXPECT_EQ(piece->xScale, pscale);
    EXPECT_FALSE(g.state().puzzledone);
    g.engine().removeObserver(&requests);
}

// During the celebration: the ship, the bear, the shark and the waves stop
// where they are, the flags wave on until the scene is gone, and the next
// visit starts the shark from its placement again.
TEST(Scenes789Leaving, DuringTheCelebrationEverythingStopsAndTheNextVisitStartsAfresh) {
    PuzzleGame g(scenesetup(9));
    withtitle(g);
    solve(g);
    ASSERT_TRUE(g.state().celebrating);
    g.frames(100);
    eng::Image* body = livepart(g, "shark.body");
    eng::Image* hull = livepart(g, "skerrowship.hull");
    eng::Image* wave = livepart(g, "waves.wave1");
    ASSERT_LT(body->x, 190);
    pressback(g);
    ASSERT_TRUE(g.scene().left());
    const float sx = body->x, sy = body->y, hx = hull->x, hy = hull->y, wy = wave->y;
    g.frames(20);
    EXPECT_EQ(body->x, sx);
    EXPECT_EQ(body->y, sy);
    EXPECT_EQ(livepart(g, "shark.eyes")->x, sx);
    EXPECT_EQ(hull->x, hx);
    EXPECT_EQ(hull->y, hy);
    EXPECT_EQ(wave->y, wy);
    for (eng::Node* o : {static_cast<eng::Node*>(body), static_cast<eng::Node*>(hull), static_cast<eng::Node*>(wave)})
        EXPECT_FALSE(g.engine().isAnimating(o)) << o->name;
    for (const char* flag : {"flag1", "flag2", "flag3"})
        EXPECT_TRUE(g.scene().decor().find(cast::kinds::skerrowship)->find(flag)->sprite->isPlaying()) << flag;
    g.engine().advance(1200);
    ASSERT_EQ(g.engine().scenes().currentName(), "title");

    g.engine().scenes().gotoScene("puzzletest", "crossfade");
    g.engine().advance(1100);
    ASSERT_EQ(g.engine().scenes().currentName(), "puzzletest");
    EXPECT_FALSE(g.scene().left());
    EXPECT_EQ(livepart(g, "shark.body")->x, 171);
    EXPECT_EQ(livepart(g, "skerrowship.hull")->x, -51);
    EXPECT_FALSE(g.state().puzzledone);
}

struct CountCase {
    int pieces;
    bool celebrating;
};

void PrintTo(const CountCase& c, std::ostream* os) {
    *os << c.pieces << "pieces_" << (c.celebrating ? "celebrating" : "playing");
}

class Scenes789LeavingCounts : public ::testing::TestWithParam<CountCase> {};

// With fewer than 24 pieces the numbers above the count hold no piece, and the
// teardown takes the handlers off every piece that exists and every star.
TEST_P(Scenes789LeavingCounts, TheTeardownPassesOverPieceNumbersThatDoNotExist) {
    const CountCase& c = GetParam();
    PuzzleGame g(scenesetup(9, c.pieces));
    app::installBackKey(g.scene().app());
    withtitle(g);
    if (c.celebrating) {
        solve(g);
        g.frames(90);
        ASSERT_FALSE(g.state().stars.empty());
    } else {
        solve(g, c.pieces / 2);
    }
    EXPECT_TRUE(g.engine().key("back", eng::KeyPhase::Down));
    g.frames(1);
    ASSERT_TRUE(g.scene().left());
    puzzle::testaccess s = g.state();
    for (int k = 1; k <= c.pieces; ++k) EXPECT_FALSE(g.piece(k)->hasTouch()) << "piece " << k;
    for (int k = c.pieces + 1; k <= 24; ++k) EXPECT_EQ(s.pieces[k], nullptr) << "piece " << k;
    for (eng::Node* star : s.stars) EXPECT_FALSE(star->hasTouch());
    EXPECT_FALSE(s.puzzleloop.added());
    EXPECT_FALSE(s.listenforback.added());
    g.engine().advance(1300);
    EXPECT_EQ(g.engine().scenes().currentName(), "title");
}

INSTANTIATE_TEST_SUITE_P(Counts, Scenes789LeavingCounts,
                         ::testing::Values(CountCase{9, false}, CountCase{12, true}, CountCase{16, false},
                                           CountCase{20, true}, CountCase{24, false}, CountCase{9, true}));

// In the 100 ms between the teardown and the request for the title, the back
// key raises its flag with nobody listening and the back button has no
// handler: the teardown runs once, the title is asked for once, no exit alert.
TEST(Scenes789Leaving, ASecondBackPressWithinThe100msDoesNothing) {
    for (bool celebrating : {false, true}) {
        SCOPED_TRACE(celebrating ? "celebrating" : "playing");
        PuzzleGame g(scenesetup(9));
        app::installBackKey(g.scene().app());
        withtitle(g);
        SceneRequests requests;
        g.engine().addObserver(&requests);
        if (celebrating) {
            solve(g);
            g.frames(30);
        }
        eng::testaudio::clear(g.engine().audio());
        EXPECT_TRUE(g.engine().key("back", eng::KeyPhase::Down));
        g.frames(1);
        ASSERT_TRUE(g.scene().left());
        g.engine().advance(34);
        EXPECT_TRUE(g.engine().key("back", eng::KeyPhase::Down)) << "the key is taken";
        g.frames(1);
        pressback(g);
        g.frames(1);
        EXPECT_FALSE(g.engine().alerts().isShowing());
        g.engine().advance(100);
        EXPECT_EQ(requests.asked, std::vector<std::string>{"title"});
        const std::vector<std::string> audio = calls(g.engine());
        EXPECT_EQ(count(audio, "stopall"), 1) << "the teardown ran once";
        EXPECT_EQ(count(audio, "play button.wav"), 0) << "the back button did not answer";
        g.engine().advance(1100);
        EXPECT_EQ(g.engine().scenes().currentName(), "title");
        EXPECT_FALSE(g.engine().alerts().isShowing());
        EXPECT_EQ(requests.asked, std::vector<std::string>{"title"});
        g.engine().removeObserver(&requests);
    }
}

}  // namespace
