// Whole visits of the puzzle scenes from 2 on in the headless game: from the
// title's thumbnail (the strip scrolled to it first, as a child would) through
// the nine pieces to the live celebration, where one part of each scene moves,
// and back to the title, with screenshots along the way (written to
// $SKALLOWIN_SHOTS, or the temporary folder).
#include "session_support.hpp"

#include <eng/audio.hpp>
#include <eng/engine.hpp>

#include <gtest/gtest.h>

#include <string>

namespace {

struct Visit {
    int scene;
    const char* moving;  // a part the celebration moves or turns
};

void PrintTo(const Visit& v, std::ostream* os) { *os << "puzzle" << v.scene; }

class SceneSession : public ::testing::TestWithParam<Visit> {};

TEST_P(SceneSession, FromItsThumbnailToTheCelebrationAndBack) {
    const int scene = GetParam().scene;
    const std::string name = "puzzle" + std::to_string(scene);
    testsupport::TestGame game;
    game.launchToTitle();
    eng::Engine& engine = game.engine();
    ASSERT_EQ(engine.scenes().currentName(), "title");
    game.settings().set("numberofpieces", 9.0);
    auto shoot = [&](const std::string& what) { sessiontest::shoot(engine, name + "-" + what + ".png"); };

    // Drag the strip by the thumbnail until this scene's stands in the middle.
    eng::Node* thumbnail = game.find("puz" + std::to_string(scene));
    ASSERT_NE(thumbnail, nullptr);
    if (thumbnail->x > 300) {
        const float from = 300, to = 300 - (thumbnail->x - 300);
        engine.touch(eng::TouchPhase::Began, from, 161);
        for (int i = 1; i <= 10; ++i) {
            game.advance(34);
            engine.touch(eng::TouchPhase::Moved, from + (to - from) * i / 10, 161);
        }
        engine.touch(eng::TouchPhase::Ended, to, 161);
        game.advance(500);
        ASSERT_EQ(engine.scenes().currentName(), "title") << "a drag is no tap";
    }
    // The strip's reach stops the last thumbnail one place right of the middle.
    EXPECT_NEAR(thumbnail->x, scene == 12 ? 500 : 300, 1);
    shoot("0-title");
    engine.touch(eng::TouchPhase::Began, thumbnail->x, thumbnail->y);
    game.advance(100);
    engine.touch(eng::TouchPhase::Ended, thumbnail->x + 3, thumbnail->y);
    game.advance(1300);
    ASSERT_EQ(engine.scenes().currentName(), name);
    shoot("1-dealt");

    for (int k = 1; k <= 9; ++k) {
        EXPECT_TRUE(sessiontest::carry(game, k)) << "piece " << k << " snapped";
        if (k == 8) shoot("2-one-left");
    }
    // The live scene replaced the picture; the music is back at 0.3.
    EXPECT_FALSE(game.find("piece1")->isVisible);
    EXPECT_TRUE(game.find("livebackdrop")->isVisible);
    eng::Node* moving = game.find(GetParam().moving);
    ASSERT_NE(moving, nullptr);
    EXPECT_TRUE(moving->isVisible);
    EXPECT_FLOAT_EQ(engine.audio().volume(11), 0.3f);
    const float x = moving->x, y = moving->y, rotation = moving->rotation;
    shoot("3-complete");
    game.advance(6000);
    shoot("4-celebrating");
    EXPECT_TRUE(moving->x != x || moving->y != y || moving->rotation != rotation) << moving->name << " stands still";

    // The device back key leaves for the title, which brings the music back.
    ASSERT_TRUE(game.back());
    game.advance(100);  // the scene sees the key on its next frame
    EXPECT_FLOAT_EQ(engine.audio().volume(11), 0);
    EXPECT_EQ(game.settings().getBool("started"), true);
    game.advance(1400);
    EXPECT_EQ(engine.scenes().currentName(), "title");
    shoot("5-title");
    game.advance(1500);
    EXPECT_GT(engine.audio().volume(11), 0.25f);
}

INSTANTIATE_TEST_SUITE_P(Scenes, SceneSession,
                         ::testing::Values(Visit{2, "lion.head"}, Visit{3, "lion.head"}, Visit{4, "shark.body"},
                                           Visit{5, "heroship.hull"}, Visit{6, "lion.head"},
                                           Visit{7, "shark.eyes"}, Visit{8, "tiger.head"}, Visit{9, "shark.body"},
                                           Visit{10, "shark.body"}, Visit{11, "parrot.body"},
                                           Visit{12, "skerrowship.hull"}),
                         [](const ::testing::TestParamInfo<Visit>& info) {
                             return "puzzle" + std::to_string(info.param.scene);
                         });

}  // namespace
