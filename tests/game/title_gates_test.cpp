// The hold gates: the parents' button, the banner and its close button act on
// the 101st frame tick of a hold that stays on them, and on nothing else.
#include "title_fixture.hpp"

#include "app/backkey.hpp"
#include "app/config.hpp"

#include <eng/driver.hpp>
#include <eng/testalerts.hpp>

#include <fstream>
#include <sstream>

namespace {

using titletest::TitleGame;
using titletest::TitleSetup;

// The gate tests touch down at these points. They hold only while the banner is shown: without it
// the parents' button stands at x 185, as the CloseGate and other-store tests rely on.
constexpr float kParentsX = 407, kParentsY = 278;  // with the banner shown
constexpr float kPictureX = 253, kPictureY = 275;
constexpr float kCloseX = 74, kCloseY = 242;

// One row per gate, so the same tests run on all three. The members are functions taking the game
// because each test builds new TitleGames, and the nodes and counters exist only inside those.
struct Gate {
    const char* name;
    float x, y;
    std::function<bool(TitleGame&)> done;  // whether the gate has acted
    std::function<eng::Node*(TitleGame&)> control, hint;
    // Ticks counted so far in the current hold; 0 means the gate is at rest.
    std::function<int(TitleGame&)> count;
};

// Each gate is judged by its outcome, not by its counter: the title being left, a URL handed to
// the device, or adsactive3 stored as false.
const Gate kGates[] = {
    {"parents", kParentsX, kParentsY, [](TitleGame& g) { return g.state().left; },  // the title, while loaded
     [](TitleGame& g) { return g.state().parentscircle; }, [](TitleGame& g) { return g.state().parentshint; },
     [](TitleGame& g) { return g.state().parentsgate.count; }},
    {"banner", kPictureX, kPictureY, [](TitleGame& g) { return !g.engine().device().openedURLs().empty(); },
     [](TitleGame& g) { return g.state().bannerpicture; }, [](TitleGame& g) { return g.state().adhint; },
     [](TitleGame& g) { return g.state().adgate.count; }},
    {"close", kCloseX, kCloseY, [](TitleGame& g) { return g.box().getBool("adsactive3") == false; },
     [](TitleGame& g) { return g.state().closebutton; }, [](TitleGame& g) { return g.state().removehint; },
     [](TitleGame& g) { return g.state().removegate.count; }},
};

class HoldGates : public ::testing::TestWithParam<Gate> {};

// GoogleTest finds this overload by the argument's type and prints the gate's name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const Gate& gate, std::ostream* os) { *os << gate.name; }

TEST_P(HoldGates, AHoldOf100TicksDoesNothingAndThe101stActs) {
    const Gate& gate = GetParam();
    for (const std::string& scene : titletest::kTitleScenes) {
        SCOPED_TRACE(scene);
        TitleGame g(TitleSetup().on(scene));
        g.handlersattached();
        g.hold(gate.x, gate.y, 100);
        EXPECT_FALSE(gate.done(g));
        // The finger is still down, so this is tick 101 of the same hold. Checking both sides of
        // the limit catches a count that is off by one in either direction.
        g.frames(1);
        EXPECT_TRUE(gate.done(g));
    }
}

TEST_P(HoldGates, ATapDimsPlaysTheSoundShowsAndHidesTheHintAndDoesNothingElse) {
    const Gate& gate = GetParam();
    for (const std::string& scene : titletest::kTitleScenes) {
        SCOPED_TRACE(scene);
        TitleGame g(TitleSetup().on(scene));
        g.handlersattached();
        // Drops the calls logged while the title started, so that the single "play" expected below
        // can only come from the touch.
        eng::testaudio::clear(g.audio());
        g.began(gate.x, gate.y);
        // Twenty ticks are far short of 101, so the release that follows ends an unfinished hold.
        g.frames(20);
        EXPECT_EQ(g.calls("play").size(), 1u);
        EXPECT_EQ(g.calls("play")[0].file, "button.wav");
        EXPECT_FLOAT_EQ(gate.control(g)->alpha, 0.5f);
        EXPECT_FLOAT_EQ(gate.hint(g)->alpha, 1) << "the hint fades in over 400 ms";
        g.ended(gate.x, gate.y);
        EXPECT_FLOAT_EQ(gate.control(g)->alpha, 1);
        g.frames(13);
        EXPECT_FLOAT_EQ(gate.hint(g)->alpha, 0) << "and out again";
        // More than a full hold's worth of ticks: a counter left running after the release would
        // act in this time.
        g.frames(200);
        EXPECT_FALSE(gate.done(g));
        // For the banner and close gates this adds that their tap does not leave the title either;
        // for the parents' gate it repeats the check above.
        EXPECT_FALSE(g.state().left);
    }
}

TEST_P(HoldGates, SlidingOffAndBackNeverCompletesAndANewHoldStartsFromZero) {
    const Gate& gate = GetParam();
    for (const std::string& scene : titletest::kTitleScenes) {
        SCOPED_TRACE(scene);
        TitleGame g(TitleSetup().on(scene));
        g.handlersattached();
        g.hold(gate.x, gate.y, 60);
        // 120 is more than half the width of the widest control (85 for the banner's picture), so
        // the finger is outside whichever gate is tested.
        g.moved(gate.x + 120, gate.y);  // off the control
        g.frames(1);
        g.moved(gate.x, gate.y);        // and back
        // 200 ticks are enough for a whole hold by themselves, so this rules out both resuming
        // from 60 and starting again from 0 when the finger comes back.
        g.frames(200);
        EXPECT_FALSE(gate.done(g));
        g.ended(gate.x, gate.y);
        // Had the 60 earlier ticks been kept, this hold would complete at its 41st tick and the
        // next check would fail.
        g.hold(gate.x, gate.y, 100);
        EXPECT_FALSE(gate.done(g)) << "the count started again at the new touch-down";
        g.frames(1);
        EXPECT_TRUE(gate.done(g));
    }
}

TEST_P(HoldGates, AReleaseOrCancelOutsideWithNoMoveBeforeItNeverCompletes) {
    const Gate& gate = GetParam();
    for (const std::string& scene : titletest::kTitleScenes)
    for (eng::TouchPhase end : {eng::TouchPhase::Ended, eng::TouchPhase::Cancelled}) {
        SCOPED_TRACE(scene + " " + eng::phaseName(end));
        TitleGame g(TitleSetup().on(scene));
        g.handlersattached();
        g.hold(gate.x, gate.y, 30);
        // Without a move, the gate gets no slide-off to react to and has to stop on the end of the
        // touch itself, although that lies outside the control.
        g.touch(end, 470, 20);  // far away, and no move before
        g.frames(200);
        EXPECT_FALSE(gate.done(g)) << "no finger is down";
    }
}

// What takes the holding touch from the gate's control in the middle of a
// hold: the gate is reset at once, and no later tick completes it, finger or no.
enum class Taken { alert, scenechange, focus };

TEST_P(HoldGates, AHoldWhoseTouchIsTakenIsResetAndNeverCompletes) {
    const Gate& gate = GetParam();
    for (const std::string& scene : titletest::kTitleScenes)
    for (Taken taken : {Taken::alert, Taken::scenechange, Taken::focus}) {
        const char* what = taken == Taken::alert ? "alert" : taken == Taken::scenechange ? "scene change" : "focus";
        SCOPED_TRACE(scene + " " + what);
        TitleGame g(TitleSetup().on(scene));
        // The back key shows its exit alert only through this handler, which the alert case on
        // "title" needs.
        app::installBackKey(g.ctx());
        g.handlersattached();
        // Stops 11 ticks short of acting, so that the 20 frames run after the interruption would
        // complete a hold that was merely paused or missed: 90 + 20 is past 101.
        g.hold(gate.x, gate.y, 90);
        // Proves that the hold is under way; otherwise the reset checks below would pass without
        // anything having been interrupted.
        ASSERT_FLOAT_EQ(gate.control(g)->alpha, 0.5f);
        switch (taken) {
            // On the title the back key's exit alert; the earlier versions show
            // none for it, so an alert of another kind.
            case Taken::alert:
                if (scene == "title") g.engine().key("back", eng::KeyPhase::Down);
                else g.engine().alerts().show("Rate", "", {"OK"}, {});
                ASSERT_TRUE(g.engine().alerts().isShowing());
                break;
            case Taken::scenechange: g.engine().scenes().gotoScene("puzzle1", "crossfade"); break;
            case Taken::focus: g.engine().setFocus(g.state().background); break;
        }
        // No frame has run since the interruption, so the reset must happen inside the call that
        // takes the touch, not on the next tick.
        EXPECT_EQ(gate.count(g), 0) << "reset at once";
        EXPECT_FLOAT_EQ(gate.control(g)->alpha, 1);
        g.frames(20);  // a scene change's crossfade still runs: the title is there
        EXPECT_FALSE(gate.done(g));
        EXPECT_EQ(gate.count(g), 0);
        EXPECT_FLOAT_EQ(gate.hint(g)->alpha, 0) << "the hint has faded out";
        // The title is on its way out here, so there is no control left to hold again; the
        // remaining steps are for the alert and focus cases.
        if (taken == Taken::scenechange) continue;
        g.frames(200);
        // The late release of the taken touch must not act either, nor leave the gate unable to
        // start a new hold.
        g.ended(gate.x, gate.y);
        g.frames(5);
        EXPECT_FALSE(gate.done(g));
        // Once the alert is answered, a new hold completes as ever.
        g.engine().alerts().closeFront();
        g.frames(1);
        g.hold(gate.x, gate.y, 101);
        EXPECT_TRUE(gate.done(g));
    }
}

INSTANTIATE_TEST_SUITE_P(EveryGate, HoldGates, ::testing::ValuesIn(kGates));

// The session that found the bypass: a finger held on the banner's picture
// (and on its close button), the back key's exit alert over it, the finger
// lifted while the alert shows, and a wait.
TEST(HoldGateSession, TheExitAlertTakesTheHoldAndNothingOpensOrCloses) {
    // The two touch points, picture and close button, written as text because they are pasted into
    // the script as they are.
    for (const char* at : {"253 275", "74 242"}) {
        SCOPED_TRACE(at);
        testsupport::TestGame t(testsupport::GameSetup().withStore("google"));
        game::Game& game = t.make();
        game.start();
        const std::filesystem::path log = t.dataDir() / "session.log";
        // No wait stands between touch, key and release, so the alert comes up while the finger is
        // down. The final 4 s outlast the 3 seconds the hint asks for, time enough for a hold that
        // was still counting to complete.
        std::istringstream script("log " + log.string() + "\n" + "wait 6.5s\n" + "touch began " + at +
                                  "\n" + "key back\n" + "touch ended " + at + "\n" + "wait 4s\n");
        const eng::ScriptResult r = eng::runScript(game.engine(), script);
        ASSERT_TRUE(r.ok) << r.line << ": " << r.error;
        std::ifstream in(log);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(text.find("open-url"), std::string::npos) << text;
        // Saves before the touch are legitimate, so the search for one starts here. The assertion
        // matters: searching from npos finds nothing, and the check would pass on a log without
        // the touch.
        const size_t held = text.find("> touch began");
        ASSERT_NE(held, std::string::npos) << text;
        EXPECT_EQ(text.find("settings-save", held), std::string::npos) << "the banner's state is not saved\n" << text;
        EXPECT_EQ(t.settings().getBool("adsactive3"), true);
        ASSERT_EQ(eng::testalerts::shown(game.engine()).size(), 1u);
        EXPECT_TRUE(game.engine().alerts().isShowing()) << "the exit alert waits for its answer";
        // Full alpha shows that the picture is not left dimmed by the interrupted hold.
        EXPECT_FLOAT_EQ(t.find("bannerpicture")->alpha, 1);
    }
}

// The slide-off test takes the control's unscaled size around its centre.
struct BoxCase {
    const char* what;
    float x, y;    // touch-down
    float mx, my;  // where the finger slides and stays
    bool completes;
};

void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.what; }

class GateBoxes : public ::testing::TestWithParam<BoxCase> {};

TEST_P(GateBoxes, TheHoldGoesOnWhileTheFingerStaysInTheUnscaledBox) {
    const BoxCase& c = GetParam();
    for (const std::string& scene : titletest::kTitleScenes) {
        SCOPED_TRACE(scene);
        TitleGame g(TitleSetup().on(scene));
        g.handlersattached();
        // Taken before the hold and read after it: s.left has to follow the live title, not a
        // snapshot.
        const title::testaccess s = g.state();
        g.hold(c.x, c.y, 10);
        g.moved(c.mx, c.my);
        // 10 + 100 ticks pass the 101 needed, so a hold that survives the move completes, while
        // one reset by it does not.
        g.frames(100);
        // A case does not say which gate it touches, so an action by any of the three counts as
        // completion.
        const bool done = s.left || !g.engine().device().openedURLs().empty() ||
                          g.box().getBool("adsactive3") == false;
        EXPECT_EQ(done, c.completes);
    }
}

// The box edges count as inside. For the circle, 155 / 2 = 77.5 completes, while 80 is still on
// the drawn shape (half-width 85.25) and resets. The picture is the reverse: drawn only 42.5 to
// each side, it holds to 85 and resets at 85.5. The close button holds to 18.5 and resets at 19.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, GateBoxes,
    ::testing::Values(
        // The circle is drawn at 1.1 times 155 x 77: its rim beyond the box resets.
        BoxCase{"parents, right edge of the box", kParentsX, kParentsY, kParentsX + 77.5f, kParentsY, true},
        BoxCase{"parents, drawn rim past the box", kParentsX, kParentsY, kParentsX + 80, kParentsY, false},
        BoxCase{"parents, bottom edge", kParentsX, kParentsY, kParentsX, kParentsY + 38.5f, true},
        // The picture is drawn at half of 170 x 144, the close button at 0.6 of 37 x 37.
        BoxCase{"banner, beyond its drawn edge", kPictureX, kPictureY, kPictureX + 85, kPictureY + 72, true},
        BoxCase{"banner, past the box", kPictureX, kPictureY, kPictureX + 85.5f, kPictureY, false},
        BoxCase{"close, beyond its drawn edge", kCloseX, kCloseY, kCloseX + 18.5f, kCloseY - 18.5f, true},
        BoxCase{"close, past the box", kCloseX, kCloseY, kCloseX, kCloseY + 19, false}));

struct LinkCase {
    const char* store;
    std::string url;  // empty: nothing opens
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.store; }

class BannerLinks : public ::testing::TestWithParam<LinkCase> {};

TEST_P(BannerLinks, TheCompletedBannerHoldOpensTheStoresLinkAndTheTitleStays) {
    const LinkCase& c = GetParam();
    TitleSetup setup;
    setup.store = c.store;
    TitleGame g(setup);
    g.handlersattached();
    g.hold(kPictureX, kPictureY, 101);
    const auto& urls = g.engine().device().openedURLs();
    if (c.url.empty()) EXPECT_TRUE(urls.empty());
    else EXPECT_EQ(urls, std::vector<std::string>{c.url});
    EXPECT_TRUE(g.engine().device().storePopups().empty());
    // The gate is back at rest with the finger still down.
    const title::testaccess s = g.state();
    EXPECT_FLOAT_EQ(s.bannerpicture->alpha, 1);
    EXPECT_EQ(s.adgate.count, 0);
    // With the listener off and the count at 0, the finger that is still down cannot drive a
    // second action in the 200 frames below.
    EXPECT_FALSE(s.listenforad.added());
    g.frames(15);
    EXPECT_FLOAT_EQ(s.adhint->alpha, 0) << "the hint has faded out";
    g.frames(200);
    EXPECT_EQ(urls.size(), c.url.empty() ? 0u : 1u) << "it acts once per hold";
    EXPECT_FALSE(s.left);
    // A later move on the picture dims it again; the release resets it.
    g.moved(kPictureX + 5, kPictureY);
    EXPECT_FLOAT_EQ(s.bannerpicture->alpha, 0.5f);
    g.ended(kPictureX + 5, kPictureY);
    EXPECT_FLOAT_EQ(s.bannerpicture->alpha, 1);
}

// Identifiers come from app::config, so the expected links follow the configuration, while the
// schemes and query formats are spelled out and pin the link's form. The nook row completes its
// hold too, but expects no link.
INSTANTIATE_TEST_SUITE_P(
    ByStore, BannerLinks,
    ::testing::Values(
        LinkCase{"google", "market://details?id=" + std::string(app::config::otherGamePackageIdentifier)},
        LinkCase{"samsung", "samsungapps://SellerDetail/" + std::string(app::config::samsungSellerIdentifier)},
        LinkCase{"windows", "zune:search?keyword=Tamsel Brevick&contenttype=app"},
        LinkCase{"amazon", "http://" + std::string(app::config::amazonHost) +
                               "/s/ref=bl_sr_mobile-apps?_encoding=UTF8&field-brandtextbin=Tamsel%20Brevick&node=" +
                               std::string(app::config::amazonAppsNode)},
        LinkCase{"apple", std::string(app::config::appleMoreAppsShortLink)}, LinkCase{"nook", ""}));

TEST(ParentsGate, LeavesForTheParentsSectionAfterThe101stTickWithTheStripStored) {
    for (const std::string& scene : titletest::kTitleScenes) {
        SCOPED_TRACE(scene);
        const double delay = titletest::differences(scene).parentsdelay;
        TitleSetup setup;
        setup.on(scene);
        // One frame is then 1 ms, which lets the delay be checked to the millisecond.
        setup.fps = 1000;  // the hold counts frame ticks, the request waits in ms
        // A fractional strip position, so that rounding on the way to storage would show.
        setup.settings = [](eng::Box& b) { b.set("puzzleplace", -123.25); };
        TitleGame g(setup);
        g.handlersattached();
        const title::testaccess s = g.state();
        g.hold(kParentsX, kParentsY, 101);
        EXPECT_TRUE(s.left);
        EXPECT_EQ(g.persisted("puzzleplace"), eng::BoxValue(-123.25)) << "stored and saved";
        EXPECT_FLOAT_EQ(s.parentscircle->alpha, 0.5f) << "it stays dimmed while the title fades out";
        // Scenes without a delay must have built the section already when the hold ends. For the
        // others, nothing is built 1 ms before the delay is over.
        if (delay > 0) {
            g.advance(delay - 1);
            EXPECT_TRUE(g.built.empty());
            g.advance(1);
        }
        EXPECT_EQ(g.built, std::vector<std::string>{"credits2"});
    }
}

TEST(ParentsGate, TheOtherStoreBuildHasNoParentsButton) {
    TitleSetup setup;
    setup.store = "other";
    for (const std::string& scene : titletest::kTitleScenes) {
        SCOPED_TRACE(scene);
        // A copy for each scene, because on() changes the setup it is called on.
        TitleGame g(TitleSetup(setup).on(scene));
        g.handlersattached();
        // The place the button takes when there is no banner, held well past 101 ticks.
        g.hold(185, 278, 200);
        EXPECT_FALSE(g.state().left);
    }
}

TEST(BannerGate, OnNookTheCompletedHoldOpensNothingAndResets) {
    TitleSetup setup;
    setup.store = "nook";
    // From the fifth launch on the earlier versions open nothing on Nook either.
    setup.settings = [](eng::Box& b) { b.set("pickedad", 5.0); };
    for (const std::string& scene : titletest::kTitleScenes) {
        SCOPED_TRACE(scene);
        TitleGame g(TitleSetup(setup).on(scene));
        g.handlersattached();
        g.hold(kPictureX, kPictureY, 101);
        EXPECT_TRUE(g.engine().device().openedURLs().empty());
        EXPECT_TRUE(g.engine().device().storePopups().empty());
        // Full alpha and a removed listener show that the hold did run to its end and reset,
        // although the finger is still down.
        EXPECT_FLOAT_EQ(g.state().bannerpicture->alpha, 1);
        EXPECT_FALSE(g.state().listenforad.added());
    }
}

TEST(CloseGate, RemovesTheBannerForGoodWhileTheButtonsStayUntilTheNextVisit) {
    for (const std::string& scene : titletest::kTitleScenes) {
        SCOPED_TRACE(scene);
        TitleGame g(TitleSetup().on(scene));
        g.handlersattached();
        const title::testaccess s = g.state();
        g.hold(kCloseX, kCloseY, 101);
        EXPECT_EQ(g.persisted("adsactive3"), eng::BoxValue(false));
        EXPECT_FALSE(s.bannershown);
        EXPECT_FALSE(s.listenforremove.added());
        g.frames(200);  // the finger stays
        // The parts have different node types; the casts give the braced list the one element type
        // it needs.
        for (eng::Node* part : {static_cast<eng::Node*>(s.bannerplate), static_cast<eng::Node*>(s.bannerpicture),
                                static_cast<eng::Node*>(s.bannertext), static_cast<eng::Node*>(s.closebutton),
                                static_cast<eng::Node*>(s.removehint)})
            EXPECT_FLOAT_EQ(part->alpha, 0) << part->name;
        g.ended(kCloseX, kCloseY);
        // These are still the positions for a shown banner. The layout without one, 185 and 320,
        // appears only after the title is opened again.
        EXPECT_FLOAT_EQ(s.parentscircle->x, 407);
        EXPECT_FLOAT_EQ(s.settingsbutton->x, 35);
        g.reopen();
        // The state is fetched anew because s belongs to the title from before the reopening.
        EXPECT_FLOAT_EQ(g.state().parentscircle->x, 185);
        EXPECT_FLOAT_EQ(g.state().settingsbutton->x, 320);
        EXPECT_FLOAT_EQ(g.state().bannerpicture->alpha, 0);
    }
}

TEST(CloseGate, OnceTheBannerIsClosingItsPictureAndCloseButtonTakeNoTouch) {
    TitleSetup setup;
    setup.settings = [](eng::Box& b) { b.set("puzzleplace", -500.0); };
    for (const std::string& scene : titletest::kTitleScenes) {
        SCOPED_TRACE(scene);
        TitleGame g(TitleSetup(setup).on(scene));
        g.handlersattached();
        const title::testaccess s = g.state();
        g.hold(kCloseX, kCloseY, 101);
        g.ended(kCloseX, kCloseY);
        g.frames(3);  // the banner is fading out, still partly visible
        // The picture must still be visible, or the refused touch would prove nothing about the
        // closing banner.
        ASSERT_GT(s.bannerpicture->alpha, 0);
        eng::testaudio::clear(g.audio());
        g.began(kPictureX, kPictureY);
        EXPECT_FALSE(s.adgate.active);
        EXPECT_TRUE(g.calls("play").empty());
        // The touch goes on to the background, which drags the strip.
        g.moved(kPictureX - 10, kPictureY);
        // The strip moves 1.25 times as far as the finger: 10 to the left takes it from -500 to
        // -512.5.
        EXPECT_FLOAT_EQ(g.stripx(), -512.5f);
        g.ended(kPictureX - 10, kPictureY);
        g.began(kCloseX, kCloseY);
        // A full hold on the fading close button must neither start its gate nor add its listener
        // again.
        g.frames(200);
        EXPECT_FALSE(s.removegate.active);
        EXPECT_FALSE(s.listenforremove.added());
    }
}

}  // namespace
