// Start-up from launch to the title: the settings box's start-up values over
// several launches, typed reads of damaged values, the language wiring, the
// silent music, the splash timeline and the hand-over.
#include "app/main.hpp"
#include "app/settings.hpp"
#include "support/game_fixture.hpp"
#include "support/param_names.hpp"

#include <eng/audio.hpp>

#include <cmath>
#include <limits>
#include <map>
#include <string_view>

namespace {

using testsupport::TestGame;
using Values = std::map<std::string, eng::BoxValue>;

// Turns a value into text that carries its type, so that a stored true and a stored 1 differ in a
// comparison: "true" against "number 1.000000". Numbers show six decimals, so smaller differences
// go unseen. The last branch takes the value for a string and would throw if the variant gained
// another type.
std::string show(const std::optional<eng::BoxValue>& v) {
    if (!v) return "missing";
    if (auto* d = std::get_if<double>(&*v)) return "number " + std::to_string(*d);
    if (auto* b = std::get_if<bool>(&*v)) return *b ? "true" : "false";
    return "text \"" + std::get<std::string>(*v) + "\"";
}

// Start-up counts the running launch too: pickedad reads as 0 when missing and is then raised,
// which makes 1 here. The remaining values are the plain defaults.
const Values kFirstLaunch = {
    {"numberofpieces", 9.0}, {"backhelp", true}, {"outline", true},     {"margin", 40.0},
    {"puzzleplace", 100.0},  {"started", true},  {"adsactive3", true},  {"pickedad", 1.0},
    {"starcount", 0.0}};

// Works on a copy of base, so kFirstLaunch can be the start of many rows. Changes win over base,
// and a key that base lacks is added.
Values with(Values base, const Values& changes) {
    for (const auto& [k, v] : changes) base[k] = v;
    return base;
}

struct LaunchCase {
    const char* name;
    Values before;  // saved by earlier launches; empty: a fresh device
    Values after;   // the box once start-up has run
};

void PrintTo(const LaunchCase& c, std::ostream* os) { *os << c.name; }

// Read each row as one launch on top of the saved box. In LaterLaunchKeepsChoices the piece count,
// help and outline survive, puzzleplace 312.5 goes back to 100, started goes back to true, and
// pickedad moves from 2 to 3. A damaged pickedad reads as 0 and so ends at 1, as on a first
// launch. The table must stay below kFirstLaunch and with, which it uses while being initialized.
const LaunchCase kLaunches[] = {
    {"FirstLaunch", {}, kFirstLaunch},
    {"LaterLaunchKeepsChoices",
     with(kFirstLaunch, {{"numberofpieces", 16.0}, {"backhelp", false}, {"outline", false},
                         {"puzzleplace", 312.5}, {"started", false}, {"pickedad", 2.0}}),
     with(kFirstLaunch, {{"numberofpieces", 16.0}, {"backhelp", false}, {"outline", false},
                         {"pickedad", 3.0}})},
    {"FifthLaunchReachesFive", with(kFirstLaunch, {{"pickedad", 4.0}, {"numberofpieces", 24.0}}),
     with(kFirstLaunch, {{"pickedad", 5.0}, {"numberofpieces", 24.0}})},
    {"LaterLaunchesStayAtFive", with(kFirstLaunch, {{"pickedad", 5.0}}),
     with(kFirstLaunch, {{"pickedad", 5.0}})},
    {"ClosedBannerKept", with(kFirstLaunch, {{"adsactive3", false}, {"pickedad", 3.0}}),
     with(kFirstLaunch, {{"adsactive3", false}, {"pickedad", 4.0}})},
    // Values an older or damaged box may hold: each takes its default.
    {"DamagedValuesTakeDefaults",
     {{"numberofpieces", 7.0}, {"backhelp", std::string("yes")}, {"outline", 1.0},
      {"margin", -5.0}, {"puzzleplace", std::string("left")}, {"started", 0.0},
      {"adsactive3", std::string("true")}, {"pickedad", std::string("two")},
      {"starcount", false}},
     kFirstLaunch},
    {"PieceCountAsTextTakesDefault", with(kFirstLaunch, {{"numberofpieces", std::string("12")}}),
     with(kFirstLaunch, {{"pickedad", 2.0}})},
    {"ZeroMarginTakesDefault", with(kFirstLaunch, {{"margin", 0.0}, {"numberofpieces", 12.5}}),
     with(kFirstLaunch, {{"pickedad", 2.0}})},
    // Numbers far out of range (an overflowing conversion, every drop snapping)
    // count as missing and take their defaults.
    {"HugeNumbersTakeDefaults",
     with(kFirstLaunch, {{"margin", 1e300}, {"pickedad", 1e300}, {"starcount", -1e300}}), kFirstLaunch},
};

class LaunchSequence : public ::testing::TestWithParam<LaunchCase> {};

// The earlier launches are imitated by writing the box and closing. make() alone does not run
// start-up, so the values reach launch() exactly as the case lists them.
TEST_P(LaunchSequence, SettingsBoxAfterStartUp) {
    const LaunchCase& c = GetParam();
    TestGame t;
    if (!c.before.empty()) {
        eng::Box& box = t.make().context().settings();
        for (const auto& [k, v] : c.before) box.set(k, v);
        // Without a successful save the next run would find a fresh device and the case would test
        // the wrong thing.
        ASSERT_TRUE(box.save());
        t.close();
    }
    t.launch();
    // Walks the expected keys only, so an additional key in the box goes unnoticed.
    for (const auto& [key, value] : c.after)
        EXPECT_EQ(show(t.settings().get(key)), show(value)) << key << " right after start-up";

    // Saved at once: a run closed during the splash leaves the same values behind
    // (the title, later, changes some of them).
    t.advanceTo(1000);
    t.close();
    // Opened with make() and not launch(): another start-up would raise pickedad again and hide
    // what was saved.
    eng::Box& reopened = t.make().context().settings();
    for (const auto& [key, value] : c.after)
        EXPECT_EQ(show(reopened.get(key)), show(value)) << key << " in the next run";
}

INSTANTIATE_TEST_SUITE_P(Settings, LaunchSequence, ::testing::ValuesIn(kLaunches));

// Runs six launches, one more than the name says, because the last one shows that the count stays
// at 5. Each launch is closed before the next, so the count travels through the saved box.
TEST(StartupSettings, FiveLaunchesInARowCountPickedAdToFive) {
    TestGame t;
    std::vector<double> seen;
    for (int launch = 1; launch <= 6; ++launch) {
        t.launchToTitle();
        seen.push_back(app::settings::pickedAd(t.settings()));
        t.close();
    }
    EXPECT_EQ(seen, (std::vector<double>{1, 2, 3, 4, 5, 5}));
}

// Typed reads of a box holding anything: a value missing, of the wrong type or
// out of range reads as the default.
struct ReadCase {
    const char* key;
    // Empty means that nothing is put in the box, which differs from storing an empty text or a
    // zero.
    std::optional<eng::BoxValue> stored;
    double expected;  // booleans as 0 / 1
};

// "margin_12_5", "numberofpieces_text_16", "backhelp_missing"
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.key << '_';
    if (!c.stored) *os << "missing";
    else if (auto* d = std::get_if<double>(&*c.stored)) *os << testsupport::numberName(*d);
    else if (auto* b = std::get_if<bool>(&*c.stored)) *os << (*b ? "true" : "false");
    else {
        const std::string& text = std::get<std::string>(*c.stored);
        *os << (text.empty() ? "text_empty" : "text_" + testsupport::textName(text));
    }
}

// Brings the typed reads to one return type, so that a single table can hold them; true becomes 1
// and false 0. A new setting needs a line here before it can appear in kReads.
double readAs(const eng::Box& box, const std::string& key) {
    using namespace app::settings;
    if (key == "numberofpieces") return numberOfPieces(box);
    if (key == "backhelp") return backHelp(box);
    if (key == "outline") return outline(box);
    if (key == "margin") return margin(box);
    if (key == "puzzleplace") return puzzlePlace(box);
    if (key == "started") return started(box);
    if (key == "adsactive3") return adsActive(box);
    if (key == "pickedad") return pickedAd(box);
    // Reports the failure without leaving the function, so a value still has to be returned.
    ADD_FAILURE() << "no read for " << key;
    return 0;
}

// NaN is false in every ordering comparison, so a range check written as "too small or too large"
// would let it through. These rows catch that.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

const ReadCase kReads[] = {
    {"numberofpieces", std::nullopt, 9}, {"numberofpieces", 20.0, 20},
    {"numberofpieces", 24.0, 24},        {"numberofpieces", 25.0, 9},
    {"numberofpieces", 0.0, 9},          {"numberofpieces", -12.0, 9},
    {"numberofpieces", 16.0000001, 9},   {"numberofpieces", kNaN, 9},
    {"numberofpieces", std::string("16"), 9}, {"numberofpieces", true, 9},
    {"backhelp", std::nullopt, 1},       {"backhelp", false, 0},
    {"backhelp", 0.0, 1},                {"backhelp", std::string("false"), 1},
    {"outline", false, 0},               {"outline", std::string(""), 1},
    {"margin", std::nullopt, 40},        {"margin", 12.5, 12.5},
    {"margin", 0.0, 40},                 {"margin", -40.0, 40},
    {"margin", kNaN, 40},                {"margin", kInf, 40},
    {"margin", std::string("40"), 40},  {"margin", 480.0, 480},
    {"margin", 480.5, 40},               {"margin", 1e300, 40},
    {"puzzleplace", std::nullopt, 100},  {"puzzleplace", -1234.75, -1234.75},
    {"puzzleplace", kNaN, 100},          {"puzzleplace", -kInf, 100},
    {"puzzleplace", false, 100},         {"puzzleplace", -1815.0, -1815},
    {"puzzleplace", -1815.5, 100},       {"puzzleplace", 100.5, 100},
    {"puzzleplace", 1e300, 100},
    {"started", std::nullopt, 1},        {"started", false, 0},
    {"started", std::string("no"), 1},
    {"adsactive3", false, 0},            {"adsactive3", 0.0, 1},
    {"pickedad", std::nullopt, 0},       {"pickedad", 3.0, 3},
    {"pickedad", kInf, 0},               {"pickedad", 5.0, 5},
    {"pickedad", 6.0, 0},                {"pickedad", -1.0, 0},
    {"pickedad", 1e300, 0},
};

class TypedRead : public ::testing::TestWithParam<ReadCase> {};

// The missing rows rely on make() leaving the box without start-up values; after a launch pickedad
// would read 1 and not 0. The comparison is exact, which suits these numbers but means that NaN
// can never be an expected value.
TEST_P(TypedRead, ReadsStoredValueOrDefault) {
    const ReadCase& c = GetParam();
    TestGame t;
    eng::Box& box = t.make().context().settings();
    if (c.stored) box.set(c.key, *c.stored);
    EXPECT_EQ(readAs(box, c.key), c.expected) << c.key << " holding " << show(c.stored);
}

INSTANTIATE_TEST_SUITE_P(Settings, TypedRead, ::testing::ValuesIn(kReads));

// ---- language ----

struct LocaleCase {
    const char* locale;  // as the device reports it
    const char* platform;
    // The language start-up must settle on, which may be a script form such as "zh-Hans" or the
    // fallback "en".
    const char* language;
};

// "zh_Hans_CN", "pt_hyphen_BR", "zh_CN_on_iPhoneOS": the platform when it is not Android.
void PrintTo(const LocaleCase& c, std::ostream* os) {
    *os << testsupport::textName(c.locale);
    if (std::string_view(c.platform) != "Android") *os << "_on_" << testsupport::textName(c.platform);
}

// Chinese with a script in the code works on both platforms, but by country only on Android and
// only for CN and TW: zh_CN on iPhone OS and zh_HK on Android fall back to "en". Portuguese is
// recognised with a hyphen or an underscore, whereas "fr-CA" is not cut at the hyphen and gives
// "en". "no" is not taken for "nb", and an unknown code gives "en".
const LocaleCase kLocales[] = {
    {"zh_Hans_CN", "Android", "zh-Hans"}, {"zh_Hant_TW", "iPhone OS", "zh-Hant"},
    {"zh_CN", "Android", "zh-Hans"},      {"zh_TW", "Android", "zh-Hant"},
    {"zh_CN", "iPhone OS", "en"},         {"zh_HK", "Android", "en"},
    {"zh", "Android", "en"},              {"pt-BR", "Android", "pt"},
    {"pt-PT", "Android", "pt"},           {"pt_BR", "Android", "pt"},
    {"fr-CA", "Android", "en"},           {"fr_CA", "Android", "fr"},
    {"no", "Android", "en"},              {"nb_NO", "Android", "nb"},
    {"ar_EG", "Android", "ar"},           {"xx", "Android", "en"},
};

class LanguageAtStartUp : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(LanguageAtStartUp, ChosenFromTheDeviceLocale) {
    const LocaleCase& c = GetParam();
    // Locale and platform have to be set before launch(), because start-up picks the language
    // there.
    TestGame t(testsupport::GameSetup().withLocale(c.locale).withPlatform(c.platform));
    t.launch();
    EXPECT_EQ(t.ctx().language, c.language);
    EXPECT_EQ(t.ctx().theLang, c.language);
}

INSTANTIATE_TEST_SUITE_P(Locales, LanguageAtStartUp, ::testing::ValuesIn(kLocales));

TEST(StartupLanguage, TranslationsAreLoadedForTheChosenLanguage) {
    TestGame t(testsupport::GameSetup().withLocale("de_DE"));
    t.launch();
    ASSERT_NE(t.ctx().translations, nullptr);
    EXPECT_EQ(t.ctx().language, "de");
    // Shows that a German text was really found; the comparison below would also hold if both
    // sides returned the key untranslated.
    EXPECT_NE(t.ctx().tr("Remind Me Later"), "Remind Me Later");
    EXPECT_EQ(t.ctx().tr("Remind Me Later"),
              text::translate(*t.ctx().translations, "Remind Me Later", "de"));
}

// ---- globals, music and the splash ----

TEST(StartupGlobals, SetBeforeAnySceneIsBuilt) {
    // A store other than the default one, so that the flags checked below must come from the
    // setup.
    TestGame t(testsupport::GameSetup().withStore("samsung"));
    t.launch();
    const app::AppContext& ctx = t.ctx();
    EXPECT_TRUE(ctx.store.samsungapp);
    EXPECT_FALSE(ctx.store.googleapp);
    EXPECT_FALSE(ctx.googleplus);
    EXPECT_EQ(ctx.textfactor, 5);
    EXPECT_FALSE(ctx.switchscene);
    EXPECT_NE(ctx.backgroundMusic, nullptr);
    EXPECT_EQ(ctx.playBackgroundMusic, app::AppContext::musicchannel);
    // No scene is current yet, which proves that everything checked above was set before a scene
    // could read it.
    EXPECT_EQ(t.engine().scenes().currentName(), "");
}

TEST(StartupGlobals, DefaultBuildServesGooglePlay) {
    TestGame t;
    t.launch();
    EXPECT_TRUE(t.ctx().store.googleapp);
    // One expression over the remaining flags, so a second store switched on beside Google Play
    // fails.
    EXPECT_FALSE(t.ctx().store.amazonapp || t.ctx().store.nookapp || t.ctx().store.samsungapp ||
                 t.ctx().store.appleapp || t.ctx().store.windowsapp || t.ctx().store.otherapp);
}

TEST(StartupMusic, RunsSilentlyOnItsChannelUntilTheHandOver) {
    TestGame t;
    t.launch();
    eng::Audio& audio = t.engine().audio();
    // The channel is at volume 0 before the music starts, and stays there.
    float volumeAtStart = -1;
    // Guards the checks inside the loop, which would all be skipped if the music never started.
    bool played = false;
    for (const eng::testaudio::Call& call : eng::testaudio::calls(audio)) {
        // The calls come in the order they were made, so at the play call this holds the latest
        // volume set before it. It starts at -1 so that a missing volume call is not mistaken for
        // silence.
        if (call.what == "volume" && call.channel == 11) volumeAtStart = call.value;
        if (call.what == "play" && call.file == "ocean.mp3") {
            played = true;
            EXPECT_EQ(call.channel, 11);
            EXPECT_EQ(call.loops, -1);
            EXPECT_EQ(volumeAtStart, 0) << "the music must not start audible";
        }
    }
    EXPECT_TRUE(played);
    EXPECT_EQ(audio.volume(11), 0);

    // Fifty ms on either side is more than one frame of 33.3 ms, so rounding to frames cannot move
    // the hand-over across a check.
    t.advanceTo(app::finishSplashAt - 50);
    EXPECT_EQ(audio.volume(11), 0);
    t.advanceTo(app::finishSplashAt + 50);
    EXPECT_FALSE(audio.isPlaying(11));
    bool stopped = false;
    // Looks for the stop call itself, because a channel that is not playing does not tell how it
    // came to rest.
    for (const eng::testaudio::Call& call : eng::testaudio::calls(audio)) stopped = stopped || call.what == "stopall";
    EXPECT_TRUE(stopped);
}

// Counts over the whole call log, so the number is a running total since launch and never falls.
int blinksPlayed(eng::Engine& engine) {
    int n = 0;
    for (const eng::testaudio::Call& call : eng::testaudio::calls(engine.audio()))
        if (call.what == "play" && call.file == "splashblink.wav") ++n;
    return n;
}

// The clock moves in frames of 33.3 ms, so each moment stands a frame clear of
// the events around it.
struct SplashMoment {
    double at;          // ms since launch
    float faceAlpha;    // the open eyes and the mouth
    bool eyesOpen;      // open eyes shown, closed eyes hidden
    int blinks;         // blink sounds played so far
};

TEST(StartupSplash, FollowsItsTimelineOnTheVirtualClock) {
    // The face is invisible at 460 ms, half faded in at 1250 and full by 2050. Then come two
    // blinks, the eyes shut from between 2660 and 2720 until 2820 at the latest, and again from
    // between 3060 and 3120 until 3270. Each one plays one sound as the eyes close. Keep the rows
    // in rising time, since the loop only moves the clock forward.
    const SplashMoment moments[] = {
        {0, 0, true, 0},       {460, 0, true, 0},      {1250, 0.5f, true, 0},
        {2050, 1, true, 0},    {2660, 1, true, 0},     {2720, 1, false, 1},
        {2760, 1, false, 1},   {2820, 1, true, 1},     {3060, 1, true, 1},
        {3120, 1, false, 2},   {3210, 1, false, 2},    {3270, 1, true, 2},
        {4460, 1, true, 2},
    };
    TestGame t;
    t.launch();
    eng::Node* screen = t.find("splashscreen");
    ASSERT_NE(screen, nullptr);
    // The picture is larger than the 480 x 320 stage and centred on it: -106.5 + 693 / 2 = 240 and
    // -20 + 360 / 2 = 160.
    EXPECT_FLOAT_EQ(screen->x, -106.5f);
    EXPECT_FLOAT_EQ(screen->y, -20);
    EXPECT_FLOAT_EQ(screen->contentWidth(), 693);
    EXPECT_FLOAT_EQ(screen->contentHeight(), 360);
    for (const SplashMoment& m : moments) {
        t.advanceTo(m.at);
        SCOPED_TRACE("at " + std::to_string(m.at) + " ms");
        // Looked up afresh at each moment, so the test holds no pointer to a node that may have
        // been removed while the clock moved.
        eng::Node* eyes = t.find("splasheyes");
        eng::Node* closed = t.find("splasheyesclosed");
        eng::Node* mouth = t.find("splashmouth");
        ASSERT_TRUE(eyes && closed && mouth);
        // The tolerance allows for the fade moving in steps of a frame, so that the half-way row
        // need not hit 0.5 exactly.
        EXPECT_NEAR(eyes->alpha, m.faceAlpha, 0.04);
        EXPECT_NEAR(mouth->alpha, m.faceAlpha, 0.04);
        EXPECT_EQ(eyes->isVisible, m.eyesOpen);
        EXPECT_EQ(closed->isVisible, !m.eyesOpen);
        EXPECT_EQ(blinksPlayed(t.engine()), m.blinks);
        // Holds for every row, the last at 4460 ms included: the title must not be loaded while
        // the splash runs.
        EXPECT_FALSE(t.engine().scenes().isLoaded("title"));
    }
}

TEST(StartupSplash, FaceIsPlacedOnTheSplashScreen) {
    TestGame t;
    t.launch();
    struct Expect { const char* name; float x, y, w, h; };
    // The closed eyes sit one unit lower than the open ones, 70 against 69, with the same size.
    for (const Expect& e : {Expect{"splasheyes", 65, 69, 41, 14}, Expect{"splasheyesclosed", 65, 70, 41, 14},
                            Expect{"splashmouth", 64, 91, 43, 20}}) {
        eng::Node* n = t.find(e.name);
        ASSERT_NE(n, nullptr) << e.name;
        EXPECT_FLOAT_EQ(n->x, e.x) << e.name;
        EXPECT_FLOAT_EQ(n->y, e.y) << e.name;
        EXPECT_FLOAT_EQ(n->contentWidth(), e.w) << e.name;
        EXPECT_FLOAT_EQ(n->contentHeight(), e.h) << e.name;
        EXPECT_FLOAT_EQ(n->anchorX, 0.5f) << e.name;  // centred
    }
}

TEST(StartupHandOver, SplashMakesWayForTheTitle) {
    TestGame t;
    t.launch();
    eng::Node* splash = t.find("splash");
    ASSERT_NE(splash, nullptr);
    // The cast to Group further down is valid only if this holds, so the test stops here
    // otherwise.
    ASSERT_TRUE(splash->isGroup());
    // Forty ms is a little over one frame, enough for the tick that runs the hand-over but short
    // of the end of the transition.
    t.advanceTo(app::finishSplashAt + 40);
    eng::SceneManager& scenes = t.engine().scenes();
    EXPECT_TRUE(scenes.isLoaded("title"));
    EXPECT_EQ(scenes.currentName(), "title");
    // Only the scene manager's view is left in the splash group.
    auto* group = static_cast<eng::Group*>(splash);
    // Must stop the test on a wrong count, since the next line reads child 0.
    ASSERT_EQ(group->numChildren(), 1u);
    EXPECT_EQ(group->child(0), scenes.view());
    for (const char* name : {"splashscreen", "splasheyes", "splasheyesclosed", "splashmouth"})
        EXPECT_EQ(t.find(name), nullptr) << name;
    // The blink sound has to be released with the splash; the audio call log is where this can be
    // seen.
    bool blinkDisposed = false;
    for (const eng::testaudio::Call& call : eng::testaudio::calls(t.engine().audio()))
        blinkDisposed = blinkDisposed || (call.what == "dispose" && call.file == "splashblink.wav");
    EXPECT_TRUE(blinkDisposed);

    // By now the transition is over too, and the group found by name is still the same node as at
    // launch.
    t.advanceTo(TestGame::titleShownAt);
    EXPECT_FALSE(scenes.isChanging());
    EXPECT_EQ(t.find("splash"), splash);
}

TEST(StartupHandOver, SplashGroupOutlivesLaterSceneChanges) {
    TestGame t;
    int teardowns = 0;
    t.launchToTitle();
    testsupport::registerBackListeningScene(t.ctx(), "testscene", teardowns);
    eng::Node* splash = t.find("splash");
    ASSERT_TRUE(t.engine().scenes().gotoScene("testscene"));
    // Long enough for the change to finish, so the checks see the settled scene and not the one
    // being left.
    t.advance(1200);
    EXPECT_EQ(t.engine().scenes().currentName(), "testscene");
    EXPECT_EQ(t.find("splash"), splash);
    // The view that holds the scenes hangs in the splash group, so removing that group would take
    // every later scene off the stage.
    EXPECT_EQ(t.engine().scenes().view()->parent(), splash);
    EXPECT_EQ(splash->parent(), t.engine().stage());
}

TEST(StartupRandom, SeededFromTheClockInWholeSeconds) {
    TestGame t;
    t.launch();
    // The headless clock starts at a fixed second, so the seed is known; the
    // generator stands where a clock-seeded one does after two discarded draws.
    std::mt19937 expected(static_cast<std::mt19937::result_type>(t.engine().config().headlessEpochSeconds));
    expected();
    expected();
    // Drawing from a copy leaves the game's own generator where it stands. The value compared is
    // the third one after seeding, since two were discarded on the expected side.
    std::mt19937 copy = t.ctx().random;
    EXPECT_EQ(copy(), expected());
}

}  // namespace
