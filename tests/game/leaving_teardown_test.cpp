// Leaving a puzzle scene: the teardown from each of its triggers, then one
// request for "title" 100 ms later, and nothing of the scene left acting.
#include "app/backkey.hpp"
#include "puzzleplay_support.hpp"

#include <eng/audio.hpp>
#include <eng/particles.hpp>
#include <eng/storage.hpp>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace puzzletest;

const std::vector<std::string> kTeardownCalls = {
    "volume ch=11 0.0",     "stopall",           "dispose chime.wav",    "dispose applause.wav",
    "dispose boing2.wav",   "dispose return1.wav", "dispose button.wav", "dispose arr.wav",
    "dispose ayematie.wav", "dispose allhands.wav", "dispose thereshe.wav", "dispose pop.wav"};

struct Trigger {
    const char* name;
    std::function<void(PuzzleGame&)> before;  // brings the scene to the moment of leaving
    std::function<void(PuzzleGame&)> leave;   // the event that leaves
};

void PrintTo(const Trigger& t, std::ostream* os) { *os << t.name; }

void backbutton(PuzzleGame& g) {
    g.began(443, 295);
    g.frames(1);
    eng::testaudio::clear(g.engine().audio());  // the press's button sound
    g.ended(443, 295);
}

void backkey(PuzzleGame& g) {
    EXPECT_TRUE(g.engine().key("back", eng::KeyPhase::Down));
    g.frames(1);  // listenforback sees the flag on the next frame
}

void carry(PuzzleGame& g) {
    const int k = g.traypieces().front();
    g.began(g.piece(k)->x, g.piece(k)->y);
    g.frames(1);
    g.moved(200, 150);
    g.frames(1);
    ASSERT_FALSE(g.state().dragfree);
}

class LeavingTeardown : public ::testing::TestWithParam<Trigger> {};

TEST_P(LeavingTeardown, RunsTheTeardownOnceAndAsksForTheTitleAfter100ms) {
    PuzzleGame g;
    app::installBackKey(g.scene().app());
    eng::Box& settings = g.testgame().settings();
    settings.set("started", false);
    settings.save();
    GetParam().before(g);
    g.engine().scenes().registerScene("title", [&g] { return std::make_unique<QuietTitle>(g.engine()); });
    const bool celebrating = g.state().celebrating;
    puzzle::PuzzleScene& scene = g.scene();
    puzzle::testaccess s = g.state();
    eng::testaudio::clear(g.engine().audio());

    GetParam().leave(g);

    EXPECT_EQ(calls(g.engine()), kTeardownCalls);
    EXPECT_FLOAT_EQ(g.engine().audio().volume(11), 0);
    EXPECT_EQ(settings.getBool("started"), true);
    EXPECT_EQ(g.engine().particles().emitterNode("E1"), nullptr);
    EXPECT_EQ(g.engine().particles().liveParticles(), 0);
    EXPECT_TRUE(scene.left());
    // Nothing of the scene is left registered.
    for (int k = 1; k <= g.n(); ++k) EXPECT_FALSE(g.piece(k)->hasTouch()) << "piece " << k;
    for (eng::Node* star : s.stars) EXPECT_FALSE(star->hasTouch());
    for (eng::Node* button : {s.randomizebutton, s.backbutton, s.skerrowbutton}) EXPECT_FALSE(button->hasTouch());
    EXPECT_FALSE(s.puzzleloop.added());
    EXPECT_FALSE(s.listenforback.added());
    EXPECT_EQ(g.engine().focus(), nullptr);
    if (celebrating) {
        eng::Node* wave = scene.decor().find(cast::kinds::waves)->parts.front().object;
        EXPECT_FALSE(g.engine().isAnimating(wave)) << "the bob is cancelled";
        EXPECT_FALSE(g.engine().isAnimating(s.skerrowbutton)) << "the phrase button's fade-in stops where it stands";
    }
    const float phrasealpha = s.skerrowbutton->alpha;

    // The scene stands still: the finger that carried a piece moves nothing.
    std::vector<std::pair<float, float>> where;
    for (int k = 1; k <= g.n(); ++k) where.emplace_back(g.piece(k)->x, g.piece(k)->y);
    g.moved(300, 200);
    g.ended(300, 200);
    g.engine().advance(60);
    EXPECT_FALSE(g.engine().scenes().isChanging()) << "not before 100 ms";
    for (int k = 1; k <= g.n(); ++k) {
        EXPECT_FLOAT_EQ(g.piece(k)->x, where[static_cast<size_t>(k - 1)].first) << k;
        EXPECT_FLOAT_EQ(g.piece(k)->y, where[static_cast<size_t>(k - 1)].second) << k;
    }
    EXPECT_FLOAT_EQ(s.skerrowbutton->alpha, phrasealpha);
    g.engine().advance(60);
    EXPECT_TRUE(g.engine().scenes().isChanging());
    EXPECT_TRUE(g.engine().scenes().isLoaded("title"));
    // The back-key flag stays up for 350 ms; nothing listens any more.
    g.engine().advance(300);
    EXPECT_EQ(calls(g.engine()), kTeardownCalls) << "the teardown ran once and nothing sounded since";
    // Past the crossfade the scene and its group are gone.
    g.engine().advance(1000);
    EXPECT_EQ(g.engine().scenes().currentName(), "title");
    EXPECT_FALSE(g.engine().scenes().isLoaded("puzzletest"));
    g.began(240, 160);
    g.ended(240, 160);
    g.frames(5);
}

INSTANTIATE_TEST_SUITE_P(
    Triggers, LeavingTeardown,
    ::testing::Values(Trigger{"backbutton", [](PuzzleGame&) {}, backbutton},
                      Trigger{"backkeyatrest", [](PuzzleGame&) {}, backkey},
                      Trigger{"backkeywhilecarrying", carry, backkey},
                      Trigger{"backbuttonwhilecelebrating", [](PuzzleGame& g) { solve(g); g.frames(10); }, backbutton},
                      Trigger{"backkeywhilecelebrating",
                              [](PuzzleGame& g) {
                                  solve(g);
                                  g.engine().advance(700);  // the phrase button has faded in
                                  g.began(443, 30);         // a phrase plays
                                  g.ended(443, 30);
                                  g.frames(10);
                              },
                              backkey}));

TEST(LeavingTeardown, StoresStartedInTheSavedBox) {
    PuzzleGame g;
    eng::Box& settings = g.testgame().settings();
    settings.set("started", false);
    settings.save();
    backbutton(g);
    // A fresh launch on the same folders reads what the teardown saved.
    testsupport::TestGame& game = g.testgame();
    game.close();
    game.make();
    EXPECT_EQ(game.settings().getBool("started"), true);
}

}  // namespace
