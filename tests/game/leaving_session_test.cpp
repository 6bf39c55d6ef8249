// A whole visit of scene 1 in the headless game: from the title's tap to the first
// piece, the last snap and the live celebration, and back to the title, with
// screenshots along the way (written to $SKALLOWIN_SHOTS, or the temporary folder).
#include "scenes/puzzle/pieces.hpp"
#include "support/game_fixture.hpp"

#include <eng/audio.hpp>
#include <eng/engine.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

std::filesystem::path shots() {
    const char* dir = std::getenv("SKALLOWIN_SHOTS");
    std::filesystem::path p = dir ? dir : std::filesystem::temp_directory_path() / "skallowin-shots";
    std::filesystem::create_directories(p);
    return p;
}

void shoot(eng::Engine& engine, const std::string& name) {
    engine.render();
    EXPECT_TRUE(engine.screenshot((shots() / ("puzzle1-" + name + ".png")).string())) << name;
}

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

    const auto table = puzzle::piecetable(9);
    int placed = 0;
    for (int k = 1; k <= 9; ++k) {
        eng::Node* piece = game.find("piece" + std::to_string(k));
        ASSERT_NE(piece, nullptr) << k;
        const float tx = table[static_cast<size_t>(k - 1)].targetx, ty = table[static_cast<size_t>(k - 1)].targety;
        engine.touch(eng::TouchPhase::Began, piece->x, piece->y);
        game.advance(100);
        engine.touch(eng::TouchPhase::Moved, (piece->x + tx) / 2, (piece->y + ty) / 2);
        game.advance(100);
        engine.touch(eng::TouchPhase::Moved, tx, ty);
        game.advance(100);
        if (k == 5) shoot(engine, "2-carrying");
        engine.touch(eng::TouchPhase::Ended, tx, ty);
        game.advance(100);
        placed += piece->x == tx && piece->y == ty;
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
