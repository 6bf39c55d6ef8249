// The title's music: restarted 100 ms after the build when `started` is true,
// faded in to 0.3 and `started` stored false; left alone otherwise; faded out
// on the way to a puzzle, kept on the way to the parents' section.
#include "title_fixture.hpp"

namespace {

using titletest::TitleGame;
using titletest::TitleSetup;

constexpr int kMusic = app::AppContext::musicchannel;

// Every audio call but the loading of the button sound, which every build makes.
std::vector<eng::testaudio::Call> musiccalls(TitleGame& g) {
    std::vector<eng::testaudio::Call> out;
    for (const eng::testaudio::Call& c : eng::testaudio::calls(g.audio()))
        if (!(c.what == "load" && c.file == "button.wav")) out.push_back(c);
    return out;
}

// The engine runs at 1000 frames a second here, so 99 ms after the build is a
// frame of its own.
TitleSetup millisecondframes(bool started) {
    TitleSetup setup;
    setup.fps = 1000;
    setup.settings = [started](eng::Box& b) { b.set("started", started); };
    return setup;
}

TEST(TitleMusic, StartsAt100MsFadesTo03AndStoresStartedFalse) {
    TitleGame g(millisecondframes(true));
    g.advanceto(99);
    EXPECT_TRUE(musiccalls(g).empty()) << "nothing before 100 ms";
    EXPECT_EQ(g.box().getBool("started"), true);

    g.advanceto(100);
    const auto plays = g.calls("play");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].file, "ocean.mp3");
    EXPECT_EQ(plays[0].channel, kMusic);
    EXPECT_EQ(plays[0].loops, -1);
    EXPECT_EQ(g.ctx().playBackgroundMusic, kMusic);
    const auto fades = g.calls("fade");
    ASSERT_EQ(fades.size(), 1u);
    EXPECT_EQ(fades[0].channel, kMusic);
    EXPECT_FLOAT_EQ(fades[0].value, 0.3f);
    EXPECT_DOUBLE_EQ(fades[0].timeMs, 1000);
    EXPECT_FALSE(g.state().started);

    // Stored and saved: a fresh read of the box file finds it.
    EXPECT_EQ(g.box().getBool("started"), false);
    g.advanceto(1100);
    EXPECT_NEAR(g.audio().volume(kMusic), 0.3f, 1e-4);
    EXPECT_EQ(g.calls("play").size(), 1u) << "the music starts once";
}

TEST(TitleMusic, WithStartedFalseTheTitleMakesNoAudioCallAtAll) {
    TitleGame g(millisecondframes(false));
    g.advanceto(2000);
    EXPECT_TRUE(musiccalls(g).empty());
    EXPECT_FALSE(g.state().musictimer.pending());
}

TEST(TitleMusic, LeavingForAPuzzleFadesTheMusicOutAndDisposesTheButtonSound) {
    TitleGame g;
    g.handlersattached();
    eng::testaudio::clear(g.audio());
    g.tap(100, 161);  // thumbnail 1
    const auto fadeouts = g.calls("fadeout");
    ASSERT_EQ(fadeouts.size(), 1u);
    EXPECT_EQ(fadeouts[0].channel, kMusic);
    EXPECT_DOUBLE_EQ(fadeouts[0].timeMs, 1000);
    const auto disposes = g.calls("dispose");
    ASSERT_EQ(disposes.size(), 1u);
    EXPECT_EQ(disposes[0].file, "button.wav");
}

TEST(TitleMusic, LeavingForTheParentsSectionKeepsTheMusic) {
    TitleGame g;
    g.handlersattached();
    g.hold(407, 278, 101);
    EXPECT_TRUE(g.state().left);
    EXPECT_TRUE(g.state().keepmusic);
    EXPECT_TRUE(g.calls("fadeout").empty());
    EXPECT_TRUE(g.calls("stopall").empty());
    EXPECT_EQ(g.calls("dispose").size(), 1u);
    EXPECT_TRUE(g.audio().isPlaying(kMusic));
}

TEST(TitleMusic, LeavingBefore100MsCancelsTheMusicStart) {
    // A way out within 100 ms needs a handler at once: the earliest is the
    // parents' gate, so the pending start is cancelled by hand-made leaving.
    TitleGame g(millisecondframes(true));
    g.advanceto(50);
    g.state().leave("puzzle1", 0);
    g.advanceto(300);
    EXPECT_TRUE(g.calls("play").empty());
    EXPECT_EQ(g.box().getBool("started"), true) << "the next title still starts the music";
}

}  // namespace
