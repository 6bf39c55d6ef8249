// The device back key: the exit alert while the title is loaded, the
// `switchscene` flag for 350 ms elsewhere, and keys that pass on.
#include "app/backkey.hpp"
#include "app/main.hpp"
#include "support/game_fixture.hpp"

#include <eng/device.hpp>
#include <eng/testalerts.hpp>

#include <functional>

namespace {

using testsupport::TestGame;

// Where the game stands when the back key goes down.
struct BackCase {
    const char* name;
    // Called on a freshly built TestGame that has not launched, so each entry starts the game
    // itself and then moves the clock to its phase.
    std::function<void(TestGame&)> reach;
    bool exitAlert;  // the exit alert shows; otherwise the flag is raised
    // Stays 0 where the exit alert takes the press, and also during the splash, where no listening
    // scene exists yet.
    int teardowns;   // teardowns of the back-listening scene within two frames
};

void PrintTo(const BackCase& c, std::ostream* os) { *os << c.name; }

// The table's reach functions receive just the game, so the count they feed has to live outside
// the test.
int gTeardowns = 0;

// From the title to a scene that listens for the back key and counts its teardowns.
void toTestScene(TestGame& t, int& teardowns = gTeardowns) {
    t.launchToTitle();
    // The scene goes on counting through this reference after the helper returns, so the variable
    // must outlive the game. The tests below declare theirs before the TestGame for that reason.
    testsupport::registerBackListeningScene(t.ctx(), "testscene", teardowns);
    // A failed ASSERT here leaves this helper but not the test that called it. The call only
    // begins the change: 400 ms later the title is still loaded, and by 1200 ms the crossfade is
    // over.
    ASSERT_TRUE(t.engine().scenes().gotoScene("testscene"));
}

// What decides is whether the title is loaded, not whether it is the current scene. A press 400 ms
// after leaving it therefore still gives the alert, while one at 1200 ms raises the flag and tears
// the scene down.
const BackCase kCases[] = {
    {"DuringTheSplash", [](TestGame& t) { t.launch(); t.advanceTo(1000); }, false, 0},
    {"DuringTheCrossfadeIntoTheFirstTitle",
     [](TestGame& t) { t.launch(); t.advanceTo(app::finishSplashAt + 300); }, true, 0},
    {"OnTheTitle", [](TestGame& t) { t.launchToTitle(); }, true, 0},
    {"DuringTheCrossfadeFromTheTitle", [](TestGame& t) { toTestScene(t); t.advance(400); }, true, 0},
    {"OnAnotherScene", [](TestGame& t) { toTestScene(t); t.advance(1200); }, false, 1},
    {"DuringTheCrossfadeBackToTheTitle",
     [](TestGame& t) {
         // The test scene is still listening when the title starts to fade in. The alert must win,
         // so the expected teardown count is 0.
         toTestScene(t);
         t.advance(1200);
         ASSERT_TRUE(t.engine().scenes().gotoScene("title"));
         t.advance(400);
     },
     true, 0},
};

class BackKey : public ::testing::TestWithParam<BackCase> {};

TEST_P(BackKey, AlertOnTheTitleFlagElsewhere) {
    const BackCase& c = GetParam();
    // Cleared before reach runs, because the same variable serves every case of the table.
    gTeardowns = 0;
    TestGame t;
    c.reach(t);
    eng::Alerts& alerts = t.engine().alerts();
    const int alertsBefore = alerts.count();
    const std::string sceneBefore = t.engine().scenes().currentName();

    EXPECT_TRUE(t.back()) << "the press is consumed";
    if (c.exitAlert) {
        ASSERT_EQ(alerts.count(), alertsBefore + 1);
        // The shown list keeps alerts that have since closed, while count() gives those still
        // open, so the newest one is at the back.
        const auto& shown = eng::testalerts::shown(t.engine()).back();
        EXPECT_EQ(shown.title, "Exit App");
        EXPECT_EQ(shown.message, "Would you like to leave the app?");
        EXPECT_EQ(shown.buttons, (std::vector<std::string>{"NO", "YES"}));
        EXPECT_FALSE(t.ctx().switchscene);
    } else {
        EXPECT_EQ(alerts.count(), alertsBefore);
        EXPECT_TRUE(t.ctx().switchscene);
    }
    // The listening scene reacts to the flag on a later frame, not inside the key call, so the
    // teardown is counted after two frames.
    t.advance(2 * t.engine().frameMs());
    EXPECT_EQ(gTeardowns, c.teardowns);
    // Together with the two frames above this passes the whole flag time measured from the press,
    // so the timer must have run out.
    t.advance(app::switchSceneMs);
    EXPECT_FALSE(t.ctx().switchscene) << "the flag is down again after 350 ms";
    EXPECT_FALSE(t.engine().device().exitRequested());
    // Of the cases in the table this holds for the splash alone.
    if (!c.exitAlert && c.teardowns == 0) {
        // Nobody listens: the press changes nothing else.
        EXPECT_EQ(t.engine().scenes().currentName(), sceneBefore);
        EXPECT_FALSE(t.engine().scenes().isChanging());
    }
}

INSTANTIATE_TEST_SUITE_P(Phases, BackKey, ::testing::ValuesIn(kCases));

TEST(BackKeyScene, TeardownThenTitleAfter100Ms) {
    int teardowns = 0;
    TestGame t;
    toTestScene(t, teardowns);
    t.advance(1200);
    ASSERT_EQ(t.engine().scenes().currentName(), "testscene");
    // If the title were still loaded, the press would open the exit alert and the teardown path
    // would not be tested.
    ASSERT_FALSE(t.engine().scenes().isLoaded("title"));

    t.back();
    t.advance(t.engine().frameMs());
    EXPECT_EQ(teardowns, 1);
    // Still unloaded one frame after the press: the teardown comes first and the request for the
    // title follows on its own delay.
    EXPECT_FALSE(t.engine().scenes().isLoaded("title"));
    t.advance(120);
    EXPECT_TRUE(t.engine().scenes().isLoaded("title"));
    t.advance(1100);
    EXPECT_EQ(t.engine().scenes().currentName(), "title");
    EXPECT_FALSE(t.engine().scenes().isLoaded("testscene"));
}

TEST(BackKeyScene, SecondPressWithin350MsFindsNoListener) {
    int teardowns = 0;
    TestGame t;
    toTestScene(t, teardowns);
    t.advance(1200);

    t.back();
    t.advance(50);  // the scene has torn down; its request is 100 ms away
    // The press is consumed although the scene has already torn down. The title is not loaded yet
    // either, so no alert opens.
    EXPECT_TRUE(t.back());
    EXPECT_TRUE(t.ctx().switchscene);
    // This lands one frame past 350 ms from the first press but only about 300 ms from the second.
    // A timer restarted by the second press would still hold the flag up here.
    t.advance(app::switchSceneMs - 50 + t.engine().frameMs());
    // The first press's timer brings the flag down; the second changed nothing.
    EXPECT_FALSE(t.ctx().switchscene);
    EXPECT_EQ(teardowns, 1);
    EXPECT_EQ(t.engine().alerts().count(), 0);
}

TEST(BackKeyExitAlert, NoLeavesEverythingYesAsksToExit) {
    TestGame t;
    t.launchToTitle();
    eng::Alerts& alerts = t.engine().alerts();
    t.back();
    ASSERT_TRUE(alerts.isShowing());
    // Buttons are numbered from 1 in the order they were given, so NO is 1 and YES is 2; 0 stands
    // for an alert closed without a choice.
    eng::testalerts::press(t.engine(), 1);  // NO
    t.advance(100);
    EXPECT_FALSE(alerts.isShowing());
    EXPECT_FALSE(t.engine().device().exitRequested());
    EXPECT_EQ(t.engine().scenes().currentName(), "title");

    t.back();
    ASSERT_TRUE(alerts.isShowing());
    eng::testalerts::press(t.engine(), 2);  // YES
    t.advance(100);
    EXPECT_TRUE(t.engine().device().exitRequested());
}

TEST(BackKeyExitAlert, BackWhileAnAlertShowsClosesItInsteadOfStacking) {
    TestGame t;
    t.launchToTitle();
    eng::Alerts& alerts = t.engine().alerts();
    t.back();
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_TRUE(t.back());
    EXPECT_EQ(alerts.count(), 0) << "the second press closes the alert";
    EXPECT_EQ(eng::testalerts::shown(t.engine()).size(), 1u) << "no second alert was stacked";
    EXPECT_FALSE(t.engine().device().exitRequested());
    // A later press offers to leave again.
    t.back();
    EXPECT_EQ(alerts.count(), 1);
    EXPECT_EQ(eng::testalerts::shown(t.engine()).size(), 2u);
}

TEST(BackKeyExitAlert, HandlerItselfNeverStacksAlerts) {
    // Called directly (not through the engine's alert layer, which takes the key
    // first): a press with the rating prompt showing closes the prompt.
    TestGame t;
    t.launchToTitle();
    eng::Alerts& alerts = t.engine().alerts();
    // Starts at -1 so that the 0 expected below proves the callback ran, rather than matching an
    // untouched variable.
    int answer = -1;
    alerts.show("Enjoying Saltwillow?", "", {"Rate This App", "Remind Me Later", "No, Thanks"},
                [&](int button) { answer = button; });
    EXPECT_TRUE(app::onKeyEvent(t.ctx(), {"back", eng::KeyPhase::Down}));
    t.advance(t.engine().frameMs());
    EXPECT_EQ(alerts.count(), 0);
    EXPECT_EQ(eng::testalerts::shown(t.engine()).size(), 1u);
    EXPECT_EQ(answer, 0) << "closed without a choice";
    // Closing the prompt uses up the press, so the same press must not also start a scene change.
    EXPECT_FALSE(t.ctx().switchscene);
}

struct PassCase {
    const char* key;
    eng::KeyPhase phase;
};

// "volumeUp_down"
void PrintTo(const PassCase& c, std::ostream* os) {
    *os << c.key << (c.phase == eng::KeyPhase::Down ? "_down" : "_up");
}

class KeysThatPass : public ::testing::TestWithParam<PassCase> {};

TEST_P(KeysThatPass, AreLeftToTheSystem) {
    // Both branches of the handler are tried, with the title loaded and before it is, because
    // either could wrongly take a key.
    for (bool onTitle : {false, true}) {
        TestGame t;
        if (onTitle) {
            t.launchToTitle();
        } else {
            t.launch();
        }
        // False means the key was not consumed. The back key's release belongs here too, as its
        // press alone does the work.
        EXPECT_FALSE(t.engine().key(GetParam().key, GetParam().phase));
        EXPECT_FALSE(t.ctx().switchscene);
        EXPECT_EQ(t.engine().alerts().count(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, KeysThatPass,
                         ::testing::Values(PassCase{"back", eng::KeyPhase::Up},
                                           PassCase{"volumeUp", eng::KeyPhase::Down},
                                           PassCase{"volumeDown", eng::KeyPhase::Down},
                                           PassCase{"volumeUp", eng::KeyPhase::Up},
                                           PassCase{"menu", eng::KeyPhase::Down}));

struct StoreBuild {
    const char* store;
};

void PrintTo(const StoreBuild& b, std::ostream* os) { *os << b.store; }

class BackKeyByStore : public ::testing::TestWithParam<StoreBuild> {};

TEST_P(BackKeyByStore, HandledOnEveryBuildButApples) {
    const std::string store = GetParam().store;
    // The store is part of the setup, so it is in place before the game is made and launched.
    TestGame t(testsupport::GameSetup().withStore(store));
    t.launch();
    // At 1000 ms the splash is still up, so a handled press raises the flag instead of opening the
    // alert. That lets one boolean serve both checks below.
    t.advanceTo(1000);
    const bool handled = store != "apple";
    EXPECT_EQ(t.back(), handled);
    EXPECT_EQ(t.ctx().switchscene, handled);
}

INSTANTIATE_TEST_SUITE_P(Stores, BackKeyByStore,
                         ::testing::Values(StoreBuild{"google"}, StoreBuild{"amazon"}, StoreBuild{"nook"},
                                           StoreBuild{"samsung"}, StoreBuild{"apple"}, StoreBuild{"windows"},
                                           StoreBuild{"other"}));

}  // namespace
