// A whole visit of scene 1 in the headless game: from the title's tap to the first
// piece, the last snap and the live celebration, and back to the title, with
// screenshots along the way (written to $SKALLOWIN_SHOTS, or the temporary folder).
#include "session_support.hpp"

#include <eng/audio.hpp>
#include <eng/engine.hpp>

#include <gtest/gtest.h>

namespace {

void shoot(eng::Engine& engine, const std::string& name) { sessiontest::shoot(engine, "puzzle1-" + name + ".png"); }

TEST(LeavingSession, Scene1FromTheTitleToTheCelebrationAndBack) {
    testsupport::TestGame game;
    game.launchToTitle();
    eng::Engine& engine = game.engine();
    ASSERT_EQ(engine.scenes().currentName(), "title");
    game.settings().set("numberofpieces", 9.0);

    shoot(engine, "0-title");
    // A tap on the first thumbnail of the strip asks for scene 1 at once.
    eng::Node* thumbnail = game.find("puz1");
    ASSERT_NE(thumbnail, nullptr);
    engine.touch(eng::TouchPhase::Began, thumbnail->x, thumbnail->y);
    game.advance(100);
    engine.touch(eng::TouchPhase::Ended, thumbnail->x + 3, thumbnail->y);
    game.advance(1100);
    ASSERT_EQ(engine.scenes().currentName(), "puzzle1");
    shoot(engine, "1-dealt");

    int placed = 0;
    for (int k = 1; k <= 9; ++k) {
        placed += sessiontest::carry(game, k, [&] {
            if (k == 5) shoot(engine, "2-carrying");
        });
        if (k == 8) shoot(engine, "3-one-left");
    }
    EXPECT_EQ(placed, 9);
    // The live scene replaced the picture; the music is back at 0.3.
    EXPECT_FALSE(game.find("piece1")->isVisible);
    EXPECT_TRUE(game.find("livebackdrop")->isVisible);
    EXPECT_FLOAT_EQ(engine.audio().volume(11), 0.3f);
    shoot(engine, "4-complete");
    game.advance(6000);
    shoot(engine, "5-celebrating");

    engine.touch(eng::TouchPhase::Began, 443, 295);
    engine.touch(eng::TouchPhase::Ended, 443, 295);
    EXPECT_FLOAT_EQ(engine.audio().volume(11), 0);
    EXPECT_EQ(game.settings().getBool("started"), true);
    game.advance(600);
    shoot(engine, "6-leaving");
    game.advance(600);
    EXPECT_EQ(engine.scenes().currentName(), "title");
    shoot(engine, "7-title");
    // The title brings the music back.
    game.advance(1500);
    EXPECT_GT(engine.audio().volume(11), 0.25f);
}

}  // namespace
