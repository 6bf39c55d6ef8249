// Stored numbers far out of range reach no scene: the puzzle plays with the
// default snap margin, and the title and its earlier versions build with the
// strip at its start and the launch count read as none (a count of 1e300 made
// an int of it, which the sanitizer build stops).
#include "puzzle_fixture.hpp"
#include "title_fixture.hpp"

#include <gtest/gtest.h>

namespace {

TEST(SettingsBounds, AHugeMarginPlaysAsFortyAndAFarDropDoesNotSnap) {
    puzzletest::PuzzleGame g(puzzletest::SceneSetup{.alter = [](eng::Box& b) { b.set("margin", 1e300); }});
    EXPECT_EQ(g.state().margin, 40.0f);
    const int k = g.traypieces().front();
    const float x = g.state().targetx[k] + 100, y = g.state().targety[k];
    g.drag(k, x, y);
    g.frames(2);
    EXPECT_FALSE(g.state().pieceplaced[k]) << "dropped 100 units from its place";
}

class SettingsBoundsTitle : public ::testing::TestWithParam<std::string> {};

TEST_P(SettingsBoundsTitle, HugeStripPlaceAndLaunchCountBuildTheTitleAsAtTheStart) {
    titletest::TitleSetup setup;
    setup.on(GetParam());
    setup.settings = [](eng::Box& b) {
        b.set("puzzleplace", 1e300);
        b.set("pickedad", 1e300);
    };
    titletest::TitleGame g(setup);
    EXPECT_EQ(g.stripx(), 100.0f);
    EXPECT_EQ(g.state().pickedad, 0);
}

INSTANTIATE_TEST_SUITE_P(Settings, SettingsBoundsTitle, ::testing::ValuesIn(titletest::kTitleScenes));

}  // namespace
