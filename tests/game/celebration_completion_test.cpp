// Completion: the last snap replaces the still picture by the live scene in
// one event; the developer switch that completes a scene at once.
#include "puzzleplay_support.hpp"
#include "scenes/puzzles/extras.hpp"
#include "scenes/puzzles/puzzle1.hpp"

#include <eng/audio.hpp>

#include <gtest/gtest.h>

namespace {

namespace decorationkind = cast::kinds;
using namespace puzzletest;

// Neither find result is checked before it is followed, so kind and name must both exist in the
// scene the game built.
eng::Image* part(PuzzleGame& g, const cast::kindname& kind, const char* name) {
    return g.scene().decor().find(kind)->find(name)->object;
}
// Use it only for parts that have a sprite: the field can be null, which is why the idle-roll test
// checks it before asking isPlaying().
eng::Sprite* sprite(PuzzleGame& g, const cast::kindname& kind, const char* name) {
    return g.scene().decor().find(kind)->find(name)->sprite;
}

TEST(CelebrationCompletion, TheLastSnapShowsPlaysAndStartsEverythingInItsEvent) {
    PuzzleGame g;
    eng::Audio& audio = g.engine().audio();
    g.scene().app().backgroundMusic = audio.loadStream("ocean.mp3");
    audio.setVolume(11, 0);  // the title faded the music to silence
    solve(g, 1);
    // solve(g, 1) leaves one piece over, and carrylast returns its index while it is still held,
    // so nothing is complete yet.
    const int k = carrylast(g);
    EXPECT_FALSE(g.state().puzzledone);
    // Empties the call log, so that the four calls counted below can only come from the release
    // and not from loading, the volume change or earlier snaps.
    eng::testaudio::clear(audio);

    // Releases the piece exactly on its target. No time passes from here until advance(600), so
    // whatever the checks find was done inside this one event.
    g.ended(g.state().targetx[k], g.state().targety[k]);

    EXPECT_TRUE(g.state().puzzledone);
    EXPECT_TRUE(g.state().celebrating);
    // The live scene raised in layerorder, then the back button, the phrase
    // button and the frame, all in front of the board and the pieces.
    EXPECT_EQ(tail(order(g), 25),
              (std::vector<std::string>{"livebackdrop", "bear.arm", "bear.body", "bear.eyes", "skerrowship.hull",
                                        "skerrowship.sails", "skerrowship.flag1", "skerrowship.flag2",
                                        "skerrowship.flag3", "waves.wave2b", "waves.wave2a", "waves.wave2",
                                        "beach.beach", "palmtree.palmtree", "treasure.treasure", "parrot.body",
                                        "parrot.eyes", "parrot.beak", "parrot.legs", "giraffe.tail", "giraffe.ears",
                                        "giraffe.body", "backbutton", "skerrowbutton", "puzzleframe"}));
    for (int i = 1; i <= g.n(); ++i) EXPECT_FALSE(g.piece(i)->isVisible) << i;
    EXPECT_TRUE(g.state().livebackdrop->isVisible);
    for (const cast::builtkind& kind : g.scene().decor().kinds())
        for (const cast::builtpart& p : kind.parts) EXPECT_TRUE(p.object->isVisible) << p.object->name;

    // Started in that event: the flags, the bear's arm, the bob, the phrase
    // button's fade-in; the other parts wait for their idle rolls.
    for (const char* flag : {"flag1", "flag2", "flag3"})
        EXPECT_TRUE(sprite(g, decorationkind::skerrowship, flag)->isPlaying()) << flag;
    EXPECT_TRUE(sprite(g, decorationkind::bear, "arm")->isPlaying());
    EXPECT_FALSE(sprite(g, decorationkind::bear, "eyes")->isPlaying());
    EXPECT_FALSE(sprite(g, decorationkind::giraffe, "tail")->isPlaying());
    EXPECT_FALSE(sprite(g, decorationkind::parrot, "legs")->isPlaying());
    // The bob moves objects through engine animations, which isAnimating reports, while isPlaying
    // tells only whether a sprite runs its frames.
    for (auto [kind, name] : {std::pair{decorationkind::waves, "wave2"}, {decorationkind::waves, "wave2b"},
                              {decorationkind::skerrowship, "flag2"}, {decorationkind::bear, "body"}})
        EXPECT_TRUE(g.engine().isAnimating(part(g, kind, name))) << name;
    EXPECT_FALSE(g.engine().isAnimating(part(g, decorationkind::giraffe, "body")));
    EXPECT_FALSE(g.engine().isAnimating(part(g, decorationkind::treasure, "treasure")));
    EXPECT_TRUE(g.engine().isAnimating(g.state().skerrowbutton));
    EXPECT_FLOAT_EQ(g.state().skerrowbutton->alpha, 0);

    // Heard in that event: the snap's chime, the applause and the music on
    // channel 11 at 0.3 at once.
    const std::vector<std::string> heard = calls(g.engine());
    ASSERT_EQ(heard.size(), 4u);
    // Position 0 makes rfind a prefix test, leaving the rest of the logged call, such as its
    // channel, open.
    EXPECT_EQ(heard[0].rfind("play chime.wav", 0), 0u) << heard[0];
    EXPECT_EQ(heard[1].rfind("play applause.wav", 0), 0u) << heard[1];
    EXPECT_EQ(heard[2], "play ocean.mp3 ch=11 loops=-1");
    EXPECT_EQ(heard[3], "volume ch=11 0.3");
    EXPECT_EQ(g.scene().app().playBackgroundMusic, 11);
    EXPECT_FLOAT_EQ(audio.volume(11), 0.3f);

    g.engine().advance(600);
    EXPECT_FLOAT_EQ(g.state().skerrowbutton->alpha, 1);
}

TEST(CelebrationCompletion, CelebrationFramesKeepFrameAndBackButtonInFront) {
    PuzzleGame g;
    solve(g);
    ASSERT_TRUE(g.state().celebrating);
    eng::Node* hull = part(g, decorationkind::skerrowship, "hull");
    const float x = hull->x;
    g.frames(30);
    // The completing event left the back button behind the phrase button and the frame; after
    // frames have run it stands last, so they must raise the frame first and the button after it.
    EXPECT_EQ(tail(order(g), 2), (std::vector<std::string>{"puzzleframe", "backbutton"}));
    // 30 frames at 0.1 give 3 units; the tolerance of 0.05 is half a step, so one frame too many
    // or too few fails.
    EXPECT_NEAR(hull->x, x + 30 * 0.1f, 0.05) << "the ship drifts by 0.1 a frame";
    EXPECT_FLOAT_EQ(part(g, decorationkind::giraffe, "body")->x, 138);
}

TEST(CelebrationCompletion, SkipPuzzleCompletesWhenBuilt) {
    puzzle::scenedefinition d = puzzles::puzzle1();
    // d is this test's own copy, and setup keeps only its address, so it has to be declared before
    // g and outlive it.
    d.skippuzzle = true;
    SceneSetup setup;
    setup.definition = &d;
    PuzzleGame g(setup);
    EXPECT_TRUE(g.state().puzzledone);
    EXPECT_TRUE(g.state().celebrating);
    // No piece was snapped, so the count stays 0: puzzledone does not imply that placedcount
    // equals n().
    EXPECT_EQ(g.state().placedcount, 0);
    for (int i = 1; i <= g.n(); ++i) {
        EXPECT_FALSE(g.piece(i)->isVisible);
        EXPECT_TRUE(g.piece(i)->hasTouch()) << "the pieces keep their handlers, hidden";
    }
    EXPECT_TRUE(g.state().scenegroup->contains(g.state().skerrowbutton));
    EXPECT_TRUE(g.state().livebackdrop->isVisible);
}

TEST(CelebrationCompletion, ParrotWalkRunsTheLegsAndWalksOff) {
    puzzle::scenedefinition d = puzzles::puzzle1();
    puzzles::parrotwalk(d);
    SceneSetup setup;
    setup.definition = &d;
    PuzzleGame g(setup);
    eng::Sprite* legs = sprite(g, decorationkind::parrot, "legs");
    EXPECT_EQ(legs->sequence().timeMs, 800);
    EXPECT_EQ(legs->sequence().loopCount, 0);
    EXPECT_FALSE(legs->isPlaying());
    solve(g);
    EXPECT_TRUE(legs->isPlaying());
    // 36200 ms are 45.25 rounds of the 800 ms sequence, so legs still playing here did not stop
    // after one round.
    g.engine().advance(36200);
    for (const cast::builtpart& p : g.scene().decor().find(decorationkind::parrot)->parts)
        EXPECT_NEAR(p.object->x, -400, 0.01) << p.object->name;
    EXPECT_TRUE(legs->isPlaying()) << "the legs run without end";
}

TEST(CelebrationCompletion, CheckCompleteWaitsForEveryPiece) {
    PuzzleGame g;
    solve(g, 1);
    // Called directly with one piece still unplaced, the check must leave the state and the hidden
    // live picture as they are.
    g.scene().checkcomplete();
    EXPECT_FALSE(g.state().puzzledone);
    EXPECT_FALSE(g.state().livebackdrop->isVisible);
}

}  // namespace
