// The scene strip: its bounds, the thumbnail and background drags, the tap
// rule, the way out to a puzzle scene and the position it keeps.
#include "title_fixture.hpp"

#include <cmath>

namespace {

using titletest::TitleGame;
using titletest::TitleSetup;

// puzzleplace is the x of thumbnail 1. The others follow at 200 units each, so thumbnail k stands
// at puzzleplace + 200 * (k - 1): with -1800, thumbnail 12 is at 400.
TitleSetup stripat(float puzzleplace) {
    TitleSetup setup;
    setup.settings = [puzzleplace](eng::Box& b) { b.set("puzzleplace", static_cast<double>(puzzleplace)); };
    return setup;
}

// The thumbnail nearest the stage's middle, whose centre a finger can reach.
int middlethumb(TitleGame& g) {
    // With the strip at 100, thumbnail 2 at 300 is 60 from the middle and thumbnail 1 is 140 away,
    // so 2 is chosen; at -1800 it is 11, at 200. The strict comparison keeps the lower number on a
    // tie.
    int best = 1;
    for (int k = 1; k <= 12; ++k)
        if (std::fabs(g.thumb(k)->x - 240) < std::fabs(g.thumb(best)->x - 240)) best = k;
    return best;
}

// from and to are positions of the strip, while moves are distances relative to the finger's last
// place.
struct StepCase {
    float from;
    std::vector<float> moves;  // finger steps, one move event each
    float to;
};

// GoogleTest finds this through the namespace of StepCase and prints the case in words in its
// messages, not as raw bytes. It has to stay in the same namespace as the type.
void PrintTo(const StepCase& c, std::ostream* os) {
    *os << "from " << c.from << " by";
    for (float m : c.moves) *os << " " << m;
}

class StripSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(StripSteps, AThumbnailDragMovesTheStripOneToOneAndDropsAStepThatReachesABound) {
    const StepCase& c = GetParam();
    for (const std::string& scene : titletest::kTitleScenes) {
        SCOPED_TRACE(scene);
        TitleGame g(TitleSetup(stripat(c.from)).on(scene));
        g.handlersattached();
        const int k = middlethumb(g);
        float x = g.thumb(k)->x;
        g.began(x, 161);
        for (float m : c.moves) {
            // The finger's place adds up every step, even one that the strip drops. That is how
            // the two can drift apart in the last cases of the table.
            x += m;
            g.moved(x, 161);
        }
        EXPECT_FLOAT_EQ(g.stripx(), c.to);
        for (int j = 2; j <= 12; ++j) EXPECT_FLOAT_EQ(g.thumb(j)->x - g.thumb(j - 1)->x, 200) << "they move together";
    }
}

// A step is judged by where it would land and is dropped whole, not shortened to the bound. From
// -1814.5 a step of -1 would reach -1815.5, so the strip stays put. In the last case -1810 - 10 is
// dropped and the way back of 10 then gives -1800.
INSTANTIATE_TEST_SUITE_P(
    AtAndNearTheBounds, StripSteps,
    ::testing::Values(StepCase{100, {5}, 100},               // no rightward step at the start
                      StepCase{100, {-0.5f}, 99.5f},         // a leftward one at once
                      StepCase{99.5f, {0.5f}, 99.5f},        // landing on 100 is dropped
                      StepCase{99.5f, {0.25f}, 99.75f},
                      StepCase{-1800, {-15}, -1800},         // landing on -1815 is dropped
                      StepCase{-1800, {-14.5f}, -1814.5f},
                      StepCase{-1814.5f, {-1}, -1814.5f},
                      StepCase{-1814.5f, {3}, -1811.5f},     // turning back moves it at once
                      // The dropped distance is lost: back where it began, the
                      // finger has moved the strip left.
                      StepCase{100, {6, -6}, 94},
                      StepCase{-1810, {-10, 10}, -1800}));

TEST(StripDrag, TheBackgroundDragsTheStrip125TimesFarLessTheFirstMoveAfterEachTick) {
    for (const std::string& scene : titletest::kTitleScenes) {
        SCOPED_TRACE(scene);
        TitleGame g(TitleSetup(stripat(-500)).on(scene));
        g.handlersattached();
        g.began(300, 60);  // the title art has no handler: this is the background
        // The touch-down is the anchor here, so the first move already counts: -500 - 10 * 1.25 =
        // -512.5.
        g.moved(290, 60);
        EXPECT_FLOAT_EQ(g.stripx(), -512.5f);
        g.moved(280, 60);
        EXPECT_FLOAT_EQ(g.stripx(), -525);
        g.frames(1);  // the parents' counter clears the drag at every tick
        g.moved(270, 60);
        EXPECT_FLOAT_EQ(g.stripx(), -525) << "the first move after a tick only anchors";
        g.moved(260, 60);
        // The move before set a new anchor at 270, so this one counts in full again: -525 - 12.5 =
        // -537.5.
        EXPECT_FLOAT_EQ(g.stripx(), -537.5f);
        g.ended(260, 60);
        EXPECT_TRUE(g.built.empty());
    }
}

TEST(StripDrag, BeforeTheHandlersAreAttachedAThumbnailTouchDragsLikeTheBackground) {
    for (const std::string& scene : titletest::kTitleScenes) {
        SCOPED_TRACE(scene);
        TitleGame g(TitleSetup(stripat(50)).on(scene));
        // Versions differ in when the thumbnails get their handlers, so the expected values below
        // depend on the scene.
        const bool delayed = titletest::differences(scene).delayedhandlers;
        g.advanceto(100);
        g.began(50, 161);  // on thumbnail 1
        g.moved(40, 161);
        // Without its handler yet the thumbnail lets the background drag; the
        // earlier versions attach it during the build.
        EXPECT_FLOAT_EQ(g.stripx(), delayed ? 37.5f : 40.f);
        // Only a thumbnail's own handler dims it, so the alpha tells which of the two took the
        // touch. The distances agree: 50 - 10 = 40 through the thumbnail, 50 - 12.5 = 37.5 through
        // the background.
        EXPECT_FLOAT_EQ(g.thumb(1)->alpha, delayed ? 1.f : 0.5f);
        // The release is exactly 10 units from the touch-down, which is no longer a tap, so no
        // scene may open in either version.
        g.ended(40, 161);
        g.frames(5);
        EXPECT_TRUE(g.built.empty());
        EXPECT_FALSE(g.state().left);
    }
}

TEST(StripLeaving, TheThumbnailsAnswerFrom350MsAfterTheBuild) {
    TitleSetup setup;
    // At 1000 frames a second each millisecond has its own frame, so 349 and 350 ms can be told
    // apart.
    setup.fps = 1000;
    for (double at : {349.0, 350.0}) {
        SCOPED_TRACE(at);
        TitleGame g(setup);
        g.advanceto(at);
        g.tap(100, 161);
        EXPECT_EQ(g.built.size(), at < 350 ? 0u : 1u);
    }
}

// Each pair in path is an offset from the touch-down point, not from the previous step as in
// StepCase.
struct TapCase {
    const char* what;
    std::vector<std::pair<float, float>> path;  // moves after touch-down, from the thumbnail's centre
    bool opens;
};

void PrintTo(const TapCase& c, std::ostream* os) { *os << c.what; }

class StripTaps : public ::testing::TestWithParam<TapCase> {};

TEST_P(StripTaps, AReleaseLessThan10UnitsLeftOrRightOfTheTouchDownIsATap) {
    const TapCase& c = GetParam();
    for (const std::string& scene : titletest::kTitleScenes) {
        SCOPED_TRACE(scene);
        TitleGame g(TitleSetup().on(scene));
        g.handlersattached();
        const title::testaccess s = g.state();
        const float x0 = 100, y0 = 161;
        g.began(x0, y0);
        // Stays at zero for the case without moves, so that the finger is lifted where it went
        // down.
        std::pair<float, float> at{0, 0};
        for (const auto& step : c.path) {
            at = step;
            g.moved(x0 + at.first, y0 + at.second);
        }
        g.ended(x0 + at.first, y0 + at.second);
        EXPECT_EQ(s.left, c.opens);
        // Asking for the scene and building it are checked separately: the change must be under
        // way as soon as the finger is lifted.
        EXPECT_EQ(g.engine().scenes().isChanging(), c.opens) << "puzzle1 is asked for at once";
        EXPECT_EQ(g.built, c.opens ? std::vector<std::string>{"puzzle1"} : std::vector<std::string>{});
    }
}

// Only the sideways distance at the release decides. The swipe that ends 150 units higher is a
// tap, and so is the drag that went 120 to the left and came back to 5. The one released at 30 is
// not, and neither is a distance of exactly 10.
INSTANTIATE_TEST_SUITE_P(
    TapRule, StripTaps,
    ::testing::Values(TapCase{"still", {}, true}, TapCase{"9.99 right", {{9.99f, 0}}, true},
                      TapCase{"9.99 left", {{-9.99f, 0}}, true}, TapCase{"10 right", {{10, 0}}, false},
                      TapCase{"10 left", {{-10, 0}}, false},
                      TapCase{"vertical swipe", {{0, 60}, {0, 140}, {0, -150}}, true},
                      TapCase{"drag that comes back", {{-60, 0}, {-120, 5}, {-5, 0}}, true},
                      TapCase{"drag that stays away", {{-60, 0}, {-30, 0}}, false}));

TEST(StripLeaving, Scene1IsAskedAtOnceAndTheOthersAfterTheVersionsDelay) {
    for (const std::string& scene : titletest::kTitleScenes) {
        SCOPED_TRACE(scene);
        const titletest::TitleDifferences expect = titletest::differences(scene);
        TitleSetup setup;
        setup.on(scene);
        setup.fps = 1000;
        // The scenes tapped below have to exist, since a thumbnail whose scene is not there opens
        // nothing.
        setup.scenes = {"puzzle1", "puzzle2", "puzzle12"};
        {
            TitleGame g(setup);
            g.handlersattached();
            g.tap(100, 161);
            // No time is advanced before this check, because scene 1 has no delay in any version.
            EXPECT_EQ(g.built, std::vector<std::string>{"puzzle1"});
        }
        for (int k : {2, 12}) {
            SCOPED_TRACE(k);
            // Brings the thumbnail within reach: number 2 stands at 0 + 200 = 200 and number 12 at
            // -1800 + 2200 = 400.
            const double place = k == 2 ? 0 : -1800;
            setup.settings = [place](eng::Box& b) { b.set("puzzleplace", place); };
            TitleGame g(setup);
            g.handlersattached();
            eng::Node* thumb = g.thumb(k);
            g.tap(thumb->x, 161);
            EXPECT_TRUE(g.state().left);
            EXPECT_FLOAT_EQ(thumb->alpha, expect.tappedstaysdimmed ? 0.5f : 1.f);
            const std::vector<std::string> asked = {"puzzle" + std::to_string(k)};
            if (expect.puzzledelay > 0) {
                // Stops one millisecond short of the delay, then runs the last one, so a request
                // that comes too early fails as well as one that comes too late. Versions without
                // a delay skip this and must have asked already.
                g.advance(expect.puzzledelay - 1);
                EXPECT_TRUE(g.built.empty());
                g.advance(1);
            }
            EXPECT_EQ(g.built, asked);
        }
    }
}

// This holds in every version, whereas another tapped thumbnail stays at 0.5 where
// tappedstaysdimmed is set.
TEST(StripLeaving, TappingThumbnail1RestoresItsAlpha) {
    for (const std::string& scene : titletest::kTitleScenes) {
        SCOPED_TRACE(scene);
        TitleGame g(TitleSetup().on(scene));
        g.handlersattached();
        eng::Node* t1 = g.thumb(1);
        g.tap(100, 161);
        // The title's group lives on through the crossfade.
        EXPECT_FLOAT_EQ(t1->alpha, 1);
    }
}

TEST(StripLeaving, ThumbnailsOfScenesThatDoNotExistYetOpenNothing) {
    for (const std::string& scene : titletest::kTitleScenes) {
        SCOPED_TRACE(scene);
        TitleGame g(TitleSetup(stripat(-700)).on(scene));  // thumbnail 5 at 100
        g.handlersattached();
        g.tap(100, 161);
        g.frames(10);
        EXPECT_FALSE(g.state().left);
        EXPECT_TRUE(g.built.empty());
        EXPECT_FLOAT_EQ(g.thumb(5)->alpha, 1);
        // The slots count from 0 and g.thumb() from 1, so slot 4 is thumbnail 5. It must keep its
        // handler, as the title has not been left.
        EXPECT_TRUE(g.state().puzzletouched[4].attached());
    }
}

TEST(StripLeaving, TheExactPositionIsStoredAndTheNextVisitComesBackThere) {
    for (const std::string& scene : titletest::kTitleScenes) {
        SCOPED_TRACE(scene);
        TitleGame g(TitleSetup().on(scene));
        g.handlersattached();
        g.began(100, 161);
        g.moved(92.7f, 161);
        g.moved(85.35f, 161);
        const title::testaccess s = g.state();
        g.ended(95.1f, 161);  // within 10 of the touch-down: a tap
        ASSERT_TRUE(s.left);
        // Added up step by step, as the strip does. The shorter 85.35 could differ in the last bit
        // of a float, and the comparisons below are exact. The release at 95.1 is left out because
        // it does not move the strip.
        const float left = 100 + (92.7f - 100) + (85.35f - 92.7f);
        const auto stored = g.box().getNumber("puzzleplace");
        ASSERT_TRUE(stored);
        // The box holds a double, so the value is brought back to float before it is compared.
        EXPECT_EQ(static_cast<float>(*stored), left);
        EXPECT_NE(*stored, std::round(*stored)) << "fractions are kept";
        EXPECT_EQ(g.persisted("puzzleplace"), eng::BoxValue(*stored)) << "and saved";
        g.reopen();
        EXPECT_EQ(g.stripx(), left);
    }
}

TEST(StripLeaving, TheTeardownRemovesEveryHandlerAndListenerAndRunsOnce) {
    for (const std::string& scene : titletest::kTitleScenes) {
        SCOPED_TRACE(scene);
        TitleGame g(TitleSetup().on(scene));
        g.handlersattached();
        // Taken before the tap, so the checks look at the title that was left and not at whichever
        // scene is current afterwards.
        title::TitleScene& title = g.scene();
        g.tap(100, 161);
        title::testaccess s(title);
        // The list holds addresses, so the scene's own slots are examined and not copies of them.
        for (const scenes::touchslot* h : {&s.backgroundtouched, &s.adtouched, &s.removetouched, &s.parentstouched,
                                          &s.settingstouched, &s.savetouched, &s.piecestouched, &s.backhelptouched,
                                          &s.outlinetouched})
            EXPECT_FALSE(h->attached());
        for (const scenes::touchslot& h : s.puzzletouched) EXPECT_FALSE(h.attached());
        EXPECT_FALSE(s.listenforparents.added());
        EXPECT_FALSE(s.moveeverything.added());
        // A second way out does nothing: no sound is disposed twice, no scene asked twice.
        eng::testaudio::clear(g.audio());
        // A different target is used on purpose: if this call got through, it could not be
        // mistaken for the first request.
        s.leave("credits2", 0);
        EXPECT_TRUE(eng::testaudio::calls(g.audio()).empty());
        // Gives a delayed request time to appear before the list of built scenes is compared.
        g.advance(1100);
        EXPECT_EQ(g.built, std::vector<std::string>{"puzzle1"});
    }
}

TEST(StripPress, ADragBegunOnTheBackgroundThatEndsOnAThumbnailOpensNothing) {
    for (const std::string& scene : titletest::kTitleScenes) {
        SCOPED_TRACE(scene);
        TitleGame g(TitleSetup().on(scene));
        g.handlersattached();
        g.began(300, 60);
        g.moved(200, 120);
        g.moved(100, 161);
        // The finger is lifted right on the centre of thumbnail 1, but the press did not begin
        // there. The settings button, by contrast, does act on such a release.
        g.ended(100, 161);
        EXPECT_FALSE(g.state().left);
        EXPECT_TRUE(g.built.empty());
    }
}

TEST(StripPress, ACancelledPressEndsIt) {
    for (const std::string& scene : titletest::kTitleScenes) {
        SCOPED_TRACE(scene);
        TitleGame g(TitleSetup().on(scene));
        g.handlersattached();
        g.began(100, 161);
        g.cancelled(100, 161);
        EXPECT_FLOAT_EQ(g.thumb(1)->alpha, 1);
        // A later touch from the background that ends over the thumbnail is no tap of it.
        g.began(300, 60);
        // If the cancelled press were still remembered with its touch-down at 100, the release at
        // 100 would be 0 units away and pass as a tap. The cancel therefore has to clear the press
        // as well as restore the alpha.
        g.moved(100, 161);
        g.ended(100, 161);
        EXPECT_FALSE(g.state().left);
        EXPECT_TRUE(g.built.empty());
    }
}

}  // namespace
