// Leaving the parents' section: the back button from 350 ms after the build,
// the device back key, one teardown whichever comes first, and the music that
// plays on through the visit and after it.
#include "credits2_fixture.hpp"

namespace {

using creditstest::CreditsGame;
using creditstest::CreditsSetup;

constexpr int kMusic = app::AppContext::musicchannel;

// "stopall, volume 11 ..." for a failure message.
std::string describe(const std::vector<eng::testaudio::Call>& calls) {
    std::string out;
    for (const auto& c : calls) out += (out.empty() ? "" : ", ") + c.what + " " + std::to_string(c.channel);
    return out;
}

size_t count(const std::vector<eng::testaudio::Call>& calls, const std::string& file) {
    size_t n = 0;
    for (const auto& c : calls) n += c.file == file;
    return n;
}

TEST(SectionLeaving, BackButtonWorksFrom350msAndLeaves100msLater) {
    CreditsGame g;
    eng::Node& back = g.at("back");
    g.advanceto(300);
    g.tap(back.x, back.y);
    EXPECT_FLOAT_EQ(back.alpha, 1) << "no handler yet";
    EXPECT_TRUE(g.calls("play").empty());

    g.backattached();
    g.began(back.x, back.y);
    EXPECT_FLOAT_EQ(back.alpha, 0.5f);
    g.ended(back.x, back.y);
    EXPECT_FLOAT_EQ(back.alpha, 0.5f) << "it stays dimmed";
    EXPECT_FALSE(back.hasTouch());
    g.frames(2);  // 67 ms
    EXPECT_EQ(g.current(), "credits2");
    g.frames(1);  // 100 ms
    EXPECT_EQ(g.current(), "title");
    g.advance(900);
    EXPECT_FLOAT_EQ(back.alpha, 0.5f) << "still dimmed while the section fades out";
}

// A release outside the back button does not leave.
TEST(SectionLeaving, BackReleasedOutsideStays) {
    CreditsGame g;
    g.backattached();
    eng::Node& back = g.at("back");
    g.began(back.x, back.y);
    g.ended(back.x + 40, back.y);
    EXPECT_FLOAT_EQ(back.alpha, 1);
    g.advance(500);
    EXPECT_EQ(g.current(), "credits2");
    EXPECT_TRUE(back.hasTouch());
}

// The teardown, whichever way out runs it, leaves no handler or listener of the
// section: nothing on screen answers, the ship stops drifting, and the button
// sound is disposed once.
TEST(SectionLeaving, TheTeardownLeavesNothingBehind) {
    for (bool bykey : {false, true}) {
        SCOPED_TRACE(bykey ? "back key" : "back button");
        CreditsGame g(CreditsSetup{.store = "nook"});
        g.backattached();
        if (bykey) {
            ASSERT_TRUE(g.back());
            g.frames(1);
        } else {
            g.tap("back");
        }
        for (const std::string& name : creditstest::kZOrder) EXPECT_FALSE(g.at(name).hasTouch()) << name;
        const float x = g.at("heroship.hull").x, y = g.at("heroship.hull").y;
        g.advance(500);
        EXPECT_FLOAT_EQ(g.at("heroship.hull").x, x) << "no drift";
        EXPECT_FLOAT_EQ(g.at("heroship.hull").y, y) << "the bob stops where it is";
        EXPECT_TRUE(static_cast<eng::Sprite&>(g.at("heroship.flag1")).isPlaying()) << "the flags go on";
        EXPECT_EQ(count(g.calls("dispose"), "button.wav"), 1u);
    }
}

// The back key raises `switchscene` for 350 ms, about ten frames; the section
// leaves on the first of them, once.
TEST(SectionLeaving, BackKeyLeavesOnceWhileTheFlagStaysRaised) {
    CreditsGame g;
    g.backattached();
    ASSERT_TRUE(g.back());
    EXPECT_TRUE(g.ctx().switchscene);
    g.frames(1);
    EXPECT_EQ(count(g.calls("dispose"), "button.wav"), 1u);
    EXPECT_FALSE(g.at("back").hasTouch());
    g.frames(3);
    EXPECT_EQ(g.current(), "title") << "100 ms after the first frame that saw the key";
    g.advance(200);
    EXPECT_TRUE(g.ctx().switchscene) << "still raised while the title fades in";
    g.advance(200);
    EXPECT_FALSE(g.ctx().switchscene);
    EXPECT_EQ(count(g.calls("dispose"), "button.wav"), 1u);
    g.advance(1000);
    EXPECT_EQ(g.current(), "title");
    EXPECT_FALSE(g.engine().scenes().isChanging());
}

// A back key before the back button's handler came: the pending attach is
// cancelled with the rest, so the section, fading out, never answers a press.
TEST(SectionLeaving, TheTeardownCancelsThePendingBackButton) {
    CreditsGame g;
    g.advanceto(50);
    ASSERT_TRUE(g.back());
    g.frames(1);
    g.advanceto(600);
    ASSERT_EQ(g.current(), "title");
    ASSERT_TRUE(g.engine().scenes().isLoaded("credits2")) << "still fading out";
    EXPECT_FALSE(g.at("back").hasTouch());
    g.tap("back");
    EXPECT_EQ(count(g.calls("dispose"), "button.wav"), 1u);
}

// The section does nothing to the music: it plays on channel 11 at 0.3
// through the visit and the way back, and the title, finding `started` false,
// leaves it alone.
TEST(SectionLeaving, TheMusicPlaysOnThroughTheVisitAndAfterIt) {
    for (bool bykey : {false, true}) {
        SCOPED_TRACE(bykey ? "back key" : "back button");
        CreditsGame g;
        g.advance(3000);
        EXPECT_TRUE(g.audio().isPlaying(kMusic));
        if (bykey) g.back();
        else g.tap("back");
        g.advance(1500);
        ASSERT_EQ(g.current(), "title");
        g.advance(1500);
        EXPECT_TRUE(g.audio().isPlaying(kMusic));
        EXPECT_FLOAT_EQ(g.audio().volume(kMusic), 0.3f);
        EXPECT_EQ(describe(g.musiccalls()), "");
        EXPECT_EQ(g.test().settings().getBool(app::settings::keys::started), std::optional<bool>(false));
    }
}

// The button sound may still play when the teardown disposes it: what it
// plays stops, the music does not.
TEST(SectionLeaving, DisposingTheButtonSoundLeavesTheMusicAlone) {
    CreditsGame g;
    g.backattached();
    eng::Node& back = g.at("back");
    g.began(back.x, back.y);
    const auto plays = g.calls("play");
    ASSERT_EQ(plays.size(), 1u);
    const int channel = plays[0].channel;
    ASSERT_NE(channel, 0);
    ASSERT_NE(channel, kMusic);
    g.ended(back.x, back.y);
    EXPECT_EQ(count(g.calls("dispose"), "button.wav"), 1u);
    EXPECT_FALSE(g.audio().isPlaying(channel));
    EXPECT_TRUE(g.audio().isPlaying(kMusic));
    EXPECT_EQ(describe(g.musiccalls()), "");
}

// The whole way: the title's parents' button held past 100 frames, the
// section built by the game's own scene, and back to the title.
TEST(SectionLeaving, FromTheTitlesGateThroughTheSectionAndBack) {
    testsupport::TestGame t;
    t.launchToTitle();
    t.advance(1000);
    eng::Engine& engine = t.engine();
    eng::Node* parents = t.find("parentscircle");
    ASSERT_NE(parents, nullptr);
    engine.touch(eng::TouchPhase::Began, parents->x, parents->y);
    for (int i = 0; i < 100; ++i) engine.step();
    EXPECT_EQ(engine.scenes().currentName(), "title");
    engine.step();
    engine.touch(eng::TouchPhase::Ended, parents->x, parents->y);
    t.advance(150);
    ASSERT_EQ(engine.scenes().currentName(), "credits2");
    t.advance(1200);
    EXPECT_TRUE(engine.audio().isPlaying(kMusic));
    EXPECT_FLOAT_EQ(engine.audio().volume(kMusic), 0.3f);
    eng::Node* back = t.find("back");
    ASSERT_NE(back, nullptr);
    engine.touch(eng::TouchPhase::Began, back->x, back->y);
    engine.touch(eng::TouchPhase::Ended, back->x, back->y);
    t.advance(1500);
    EXPECT_EQ(engine.scenes().currentName(), "title");
    EXPECT_TRUE(engine.audio().isPlaying(kMusic));
    EXPECT_FLOAT_EQ(engine.audio().volume(kMusic), 0.3f);
    // The back key on the title offers to leave the game, as it does there.
    t.back();
    EXPECT_TRUE(engine.alerts().isShowing());
}

}  // namespace
