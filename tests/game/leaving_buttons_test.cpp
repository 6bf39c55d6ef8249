// The three buttons of a puzzle scene: the press and its hit test, the phrase
// button, the randomize button's fade, and what a cancelled touch leaves.
#include "puzzleplay_support.hpp"
#include "scenes/shared/button.hpp"

#include <eng/audio.hpp>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace puzzletest;

// The release decides, not the press: each case presses at the centre, slides to its point and
// lifts there. The box reaches 31.5 to every side of (443, 295), so x = 474.5 and y = 326.5 still
// leave, while 474.6 and 263.4 (31.6 above the centre) do not.
TEST(LeavingButtons, BackButtonBoxEdgesIncluded) {
    struct Case {
        float x, y;
        bool leaves;
    };
    for (Case c : {Case{474.5f, 295, true}, Case{474.6f, 295, false}, Case{411.5f, 326.5f, true},
                   Case{443, 263.4f, false}}) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        PuzzleGame g;
        g.began(443, 295);
        EXPECT_FLOAT_EQ(g.state().backbutton->alpha, 0.5f);
        g.moved(c.x, c.y);
        g.ended(c.x, c.y);
        EXPECT_EQ(g.scene().left(), c.leaves);
        EXPECT_FLOAT_EQ(g.state().backbutton->alpha, c.leaves ? 0.5f : 1.f)
            << "the back button stays dimmed while the scene leaves";
        // The sound belongs to the press, so it is heard once even when the release misses.
        EXPECT_EQ(g.played(), std::vector<std::string>{"button.wav"});
    }
}

TEST(LeavingButtons, ACancelledPressDisarmsTheButton) {
    PuzzleGame g;
    g.began(443, 295);
    g.cancelled(443, 295);
    EXPECT_EQ(g.engine().focus(), nullptr);
    // A later touch that began elsewhere and ends over the button does not press it.
    g.began(300, 150);
    // The finger arrives over the button without having pressed it, so only an armed state left
    // over from the cancelled touch could make this release leave the scene.
    g.moved(443, 295);
    g.ended(443, 295);
    g.frames(5);
    EXPECT_FALSE(g.scene().left());
    EXPECT_FALSE(g.engine().scenes().isChanging());
}

TEST(LeavingButtons, APressDuringTheRandomizeFadeDoesNotBringItBack) {
    SceneSetup setup;
    // Sixteen pieces less the four placed below leave twelve, where the button fades; the twenty
    // of the next test stay above that.
    setup.pieces = 16;
    PuzzleGame g(setup);
    ASSERT_FLOAT_EQ(g.state().randomizebutton->alpha, 1);
    for (int i = 0; i < 4; ++i) {  // four placed: the fade starts
        // Asked anew each round, since the piece placed in the last round is no longer one to
        // drag.
        const int k = g.traypieces().front();
        g.drag(k, g.state().targetx[k], g.state().targety[k]);
        g.frames(1);
    }
    ASSERT_TRUE(g.state().randomizefaded);
    // Drops the sounds of the four drags, so that the empty list below speaks of the presses
    // alone.
    eng::testaudio::clear(g.engine().audio());
    g.began(43, 306);
    g.frames(2);
    g.ended(43, 306);
    g.engine().advance(500);
    EXPECT_FLOAT_EQ(g.state().randomizebutton->alpha, 0);
    EXPECT_TRUE(g.played().empty()) << "a fading button no longer answers";
    // The first press came during the fade; this one comes after it, on a button already at alpha
    // 0.
    g.began(43, 306);
    g.ended(43, 306);
    EXPECT_FLOAT_EQ(g.state().randomizebutton->alpha, 0);
}

TEST(LeavingButtons, RandomizeDealsAfreshWhileMoreThanTwelveRemain) {
    SceneSetup setup;
    setup.pieces = 20;
    PuzzleGame g(setup);
    std::vector<int> before = g.traypieces();
    bool changed = false;
    // A fresh deal may happen to repeat the old order, so one unchanged result proves nothing; up
    // to five presses are tried.
    for (int i = 0; i < 5 && !changed; ++i) {
        g.began(43, 306);
        g.ended(43, 306);
        changed = g.traypieces() != before;
    }
    EXPECT_TRUE(changed);
    EXPECT_FLOAT_EQ(g.state().randomizebutton->alpha, 1);
}

// Completes the puzzle and waits for the phrase button's fade-in.
void celebrate(PuzzleGame& g) {
    solve(g);
    g.engine().advance(700);
    eng::testaudio::clear(g.engine().audio());
}

TEST(LeavingButtons, PhrasesNeverOverlapAndTheNextIsDrawnWhenOneEnds) {
    PuzzleGame g;
    celebrate(g);
    ScriptedDraws draws;
    script(g, draws);
    puzzle::testaccess s = g.state();
    // The index counts from 1 and the phrase list from 0: index 2 plays skerrowphrases[1], the
    // sound measured below.
    s.phraseindex = 2;
    // Scripts the draw between 1 and 4 to give 4, which makes the next phrase known in advance.
    draws.push(1, 4, {4});
    g.began(443, 30);
    EXPECT_FLOAT_EQ(s.skerrowbutton->alpha, 0.5f);
    g.ended(443, 30);
    EXPECT_FLOAT_EQ(s.skerrowbutton->alpha, 1);
    EXPECT_EQ(g.played(), std::vector<std::string>{"ayematie.wav"}) << "no button sound; the phrase on touch-down";
    EXPECT_FALSE(s.phraseready);
    // Channel 11 carries the music, which a phrase must not take over.
    EXPECT_NE(s.phrasechannel, 11);
    eng::testaudio::clear(g.engine().audio());
    g.began(443, 30);
    g.ended(443, 30);
    EXPECT_TRUE(g.played().empty()) << "a press while a phrase plays only dims the button";
    // The phrase ends on the game's clock once its length has passed, and the
    // button is ready again from that tick on.
    const eng::testaudio::DecodedSound pcm = eng::testaudio::decoded(g.engine().audio(), s.skerrowphrases[1]);
    const double lengthms = 1000.0 * static_cast<double>(pcm.frames()) / pcm.rate;
    // Rounds up to whole ticks: a length of 40.2 ticks ends on the 41st. The tiny subtraction
    // keeps a length of exactly 40, computed a hair too high, from becoming 41. No frame has run
    // since the touch-down, so the count starts there.
    const int ticks = static_cast<int>(std::ceil(lengthms / g.engine().frameMs() - 1e-9));
    g.frames(ticks - 1);
    EXPECT_FALSE(s.phraseready) << "the phrase still plays";
    g.frames(1);
    ASSERT_TRUE(s.phraseready);
    EXPECT_EQ(s.phraseindex, 4);
    g.began(443, 30);
    g.ended(443, 30);
    EXPECT_EQ(g.played(), std::vector<std::string>{"thereshe.wav"});
}

TEST(LeavingButtons, APhraseThatCannotPlayLeavesTheButtonReady) {
    PuzzleGame g;
    celebrate(g);
    puzzle::testaccess s = g.state();
    s.phraseindex = 1;
    // Disposed before the reset, which gives up the handle that dispose needs.
    g.engine().audio().dispose(s.skerrowphrases[0]);
    s.skerrowphrases[0].reset();  // "arr.wav" is missing
    g.began(443, 30);
    g.ended(443, 30);
    // A phrase that never started has no end to make the button ready again, so the press itself
    // must leave it so.
    EXPECT_TRUE(s.phraseready);
    s.phraseindex = 3;
    g.began(443, 30);
    g.ended(443, 30);
    EXPECT_FALSE(s.phraseready);
    EXPECT_EQ(g.played().back(), "allhands.wav");
}

TEST(LeavingButtons, LeavingWhileAPhrasePlaysAndThenAfterTheGroupHasGone) {
    PuzzleGame g;
    celebrate(g);
    g.began(443, 30);
    g.ended(443, 30);
    // Without a phrase under way, the silence checked below would prove nothing.
    ASSERT_FALSE(g.state().phraseready);
    g.began(443, 295);
    g.ended(443, 295);
    EXPECT_FALSE(g.engine().audio().isPlaying(g.state().phrasechannel)) << "leaving silences the phrase";
    // Past the crossfade the scene is gone; nothing of it runs any more.
    g.engine().advance(2500);
    EXPECT_EQ(g.engine().scenes().currentName(), "title");
    g.engine().advance(5000);
}

// The randomize button's box is 36 by 33 around (43, 306), the phrase button's 63 by 64 around
// (443, 30), so the latter runs from y = -2, above the screen's top, to 62.
TEST(LeavingButtons, WithinBoundsUsesTheUnscaledSize) {
    PuzzleGame g;
    const eng::Node& r = *g.state().randomizebutton;
    EXPECT_TRUE(scenes::withinbounds(r, 25, 289.5f));
    EXPECT_TRUE(scenes::withinbounds(r, 61, 322.5f));
    EXPECT_FALSE(scenes::withinbounds(r, 24.9f, 300));
    const eng::Node& p = *g.state().skerrowbutton;
    EXPECT_TRUE(scenes::withinbounds(p, 411.5f, -2));
    EXPECT_FALSE(scenes::withinbounds(p, 443, 62.1f));
}

}  // namespace
