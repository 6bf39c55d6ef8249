// The scripted session driver: each command's effect on the engine, and errors.
#include "support/engine_fixture.hpp"

#include <eng/audio.hpp>
#include <eng/device.hpp>
#include <eng/driver.hpp>
#include <eng/events.hpp>
#include <eng/storage.hpp>

#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

namespace {

using enginetest::EngineTest;

// Reads the file byte for byte, with no newline translation. A file that can't be opened gives an
// empty string, so comparing the result with non-empty text also fails when the file is missing.
std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Runs scripts against the fixture's engine and collects touches as text in `log`. A test that
// calls `run` twice keeps the same engine, so the clock, the objects and `log` carry over from one
// script to the next.
class DriverTest : public EngineTest {
protected:
    std::vector<std::string> log;
    eng::ScriptOptions options() {
        eng::ScriptOptions o;
        // Relative file names in a script resolve against this folder, so "dump tree.txt" lands in
        // `host.folder() / "tree.txt"`, where the tests look for it.
        o.outputDir = host.folder().string();
        return o;
    }
    eng::ScriptResult run(const std::string& script) { return run(script, options()); }
    // The script reaches the driver as a bare stream with no path of its own. A test in which the
    // script's own file matters calls `eng::runScriptFile` instead.
    eng::ScriptResult run(const std::string& script, const eng::ScriptOptions& o) {
        std::istringstream in(script);
        return eng::runScript(engine(), in, o);
    }
    // `name` is captured by value because the listener outlives this call. Each entry ends with
    // the frame count, so a test checks the tick on which a touch arrived as well as its place: "a
    // began 10,20 @0".
    void watch(eng::Node* n, const std::string& name) {
        n->addTouch([this, name](eng::TouchEvent& e) {
            std::ostringstream s;
            s << name << " " << eng::phaseName(e.phase) << " " << e.x << "," << e.y << " @" << engine().frameCount();
            log.push_back(s.str());
            return true;
        });
    }
};

TEST_F(DriverTest, WaitsMoveTheVirtualClock) {
    auto r = run("# a comment\n\nwait 500ms\nwait 2 ticks\nwait 1.5s\nwait 100 ms  # trailing comment\n");
    ASSERT_TRUE(r.ok) << r.line << ": " << r.error;
    // At 30 frames a second, 500 ms is 15 ticks, 1.5 s is 45 and 100 ms is 3. The comment lines
    // and the blank line add nothing, and the unit may follow its number with or without a space.
    EXPECT_EQ(engine().frameCount(), 15u + 2 + 45 + 3);
}

TEST_F(DriverTest, TouchesTapsAndDragsReachTheObjects) {
    watch(host.rect(nullptr, 0, 0, 100, 100), "a");
    eng::Rect* b = host.rect(nullptr, 200, 0, 100, 100);
    b->addTouch([&](eng::TouchEvent& e) {
        // The drag starts on `b`, which spans x 200 to 300, and then leaves it, ending over `a`.
        // With the focus set, the moves at 150 and 50 and the end still go to `b`, and `a` logs
        // nothing for them.
        if (e.phase == eng::TouchPhase::Began) engine().setFocus(b);
        log.push_back(std::string("b ") + eng::phaseName(e.phase) + " " + std::to_string(int(e.x)));
        return true;
    });
    auto r = run("tap 10 20\ntouch began 50 50\ntouch cancelled 60 60\ndrag 250 50 50 50 2\n");
    ASSERT_TRUE(r.ok) << r.line << ": " << r.error;
    // A tap spans one tick: it begins at frame 0 and ends at frame 1. The bare touch commands take
    // no tick, so began and cancelled both show @1. The drag from 250 to 50 in 2 steps moves 100
    // at a time, to 150 and 50, then ends where the last move left it.
    EXPECT_EQ(log, (std::vector<std::string>{"a began 10,20 @0", "a ended 10,20 @1", "a began 50,50 @1",
                                             "a cancelled 60,60 @1", "b began 250", "b moved 150", "b moved 50",
                                             "b ended 50"}));
}

TEST_F(DriverTest, KeyGoesDownAndUp) {
    std::vector<std::string> keys;
    engine().addKeyListener([&](const eng::KeyEvent& k) {
        keys.push_back(k.keyName + (k.phase == eng::KeyPhase::Down ? " down" : " up"));
        return true;
    });
    ASSERT_TRUE(run("key back\nkey volumeUp\n").ok);
    EXPECT_EQ(keys, (std::vector<std::string>{"back down", "back up", "volumeUp down", "volumeUp up"}));
    // A name no device key has is an error, not a key nobody hears.
    auto r = run("key Back\n");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("unknown key \"Back\""), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("back, menu, search, volumeUp, volumeDown"), std::string::npos) << r.error;
    // Still the two valid commands times two phases: the rejected name reached no listener.
    EXPECT_EQ(keys.size(), 4u);
}

TEST_F(DriverTest, DumpWritesTheTreeIntoTheOutputFolder) {
    host.rect(nullptr, 0, 0, 10, 10, "marker");
    auto r = run("dump tree.txt\n");
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.written.size(), 1u);
    std::ifstream in(host.folder() / "tree.txt");
    std::stringstream text;
    text << in.rdbuf();
    // No tick runs between the script's end and this call, so the tree is unchanged and the file
    // must match it exactly.
    EXPECT_EQ(text.str(), engine().dumpTree());
    EXPECT_NE(text.str().find("marker"), std::string::npos);
}

// A shown object's box on the stage, a text's letters too; nothing for what
// is hidden or fully transparent.
TEST_F(DriverTest, DumpGivesEachShownObjectsBoxOnTheStage) {
    eng::Group* g = engine().newGroup();
    g->x = 100;
    g->y = 50;
    eng::Rect* r = host.rect(g, 10, 20, 40, 30, "box");
    // The scale widens the box from its left edge: x runs from 100 + 10 = 110 to 110 + 40 * 2 =
    // 190, while y, unscaled, runs from 50 + 20 = 70 to 100.
    r->xScale = 2;
    eng::TextStyle style;
    style.size = 20;
    eng::Text* t = engine().newText(g, "Hk", style);
    t->name = "words";
    host.rect(g, 0, 0, 5, 5, "faded")->alpha = 0;
    host.rect(g, 0, 0, 5, 5, "hidden")->isVisible = false;
    const std::string tree = engine().dumpTree();
    // Returns the dump from the first place where the name is followed by a space up to the end of
    // that line, or an empty string if the name isn't there. On a last line with no newline the
    // length is huge, and `substr` cuts it at the end of the text.
    auto line = [&](const std::string& name) {
        const size_t at = tree.find(name + " ");
        return at == std::string::npos ? std::string() : tree.substr(at, tree.find('\n', at) - at);
    };
    EXPECT_NE(line("box").find(" bounds=110,70,190,100"), std::string::npos) << line("box");
    const std::string words = line("words");
    const size_t ink = words.find(" ink=");
    ASSERT_NE(words.find(" bounds="), std::string::npos) << words;
    ASSERT_NE(ink, std::string::npos) << words;
    float x0, y0, x1, y1;
    // Asserted rather than expected, because the four floats are uninitialised until all of them
    // have been read.
    ASSERT_EQ(std::sscanf(words.c_str() + ink, " ink=%f,%f,%f,%f", &x0, &y0, &x1, &y1), 4);
    // The text sits at the group's origin and its box is centred there, so the letters must lie
    // within half the content width of x = 100. Across they may touch the box's edges. Down, the
    // checks are strict, since "Hk" has no part below the baseline and the font leaves room above.
    EXPECT_GE(x0, 100 - t->contentWidth() / 2);
    EXPECT_LE(x1, 100 + t->contentWidth() / 2);
    EXPECT_GT(y0, 50 - t->contentHeight() / 2) << "the font's room above the letters";
    EXPECT_LT(y1, 50 + t->contentHeight() / 2);
    EXPECT_EQ(line("faded").find("bounds="), std::string::npos);
    EXPECT_EQ(line("hidden").find("bounds="), std::string::npos);
}

TEST_F(DriverTest, ScreenshotWritesAPng) {
    eng::Rect* r = host.rect(nullptr, 100, 60, 280, 200);
    r->fill = eng::Color{0.9f, 0.3f, 0.1f, 1};
    // The screenshot doesn't create missing folders. The same command succeeds below once the
    // folder exists.
    auto res = run("wait 1 ticks\nscreenshot shots/frame.png\n");
    EXPECT_FALSE(res.ok) << "a missing folder is an error, not a crash";
    std::filesystem::create_directories(host.folder() / "shots");
    res = run("screenshot shots/frame.png\n");
    ASSERT_TRUE(res.ok) << res.error;
    std::ifstream in(host.folder() / "shots" / "frame.png", std::ios::binary);
    char sig[8] = {};
    in.read(sig, 8);
    // A PNG file starts with a non-ASCII byte followed by the letters "PNG", hence the offset of
    // 1. The zeroed buffer keeps a file that is too short from matching.
    EXPECT_EQ(std::string(sig + 1, 3), "PNG");
}

// A screenshot that cannot be written whole is an error, and no part of a file is
// left: what stood under that name stays as it was.
TEST_F(DriverTest, AScreenshotThatCannotBeWrittenLeavesNoPartOfAFile) {
    namespace fs = std::filesystem;
    host.rect(nullptr, 100, 60, 280, 200)->fill = eng::Color{0.9f, 0.3f, 0.1f, 1};
    const fs::path shot = host.folder() / "shot.png";
    const std::string older = "the picture taken before";
    // `make` puts something under the screenshot's name before the script runs, and `says` is the
    // part of the error that tells this case from the others.
    struct Case {
        const char* name;
        std::function<void()> make;
        bool fullDisk;
        const char* says;
    } cases[] = {
        {"a folder in its place", [&] { fs::create_directory(shot); }, false, "a folder is in its place"},
        {"a device behind the name", [&] { fs::create_symlink("/dev/null", shot); }, false, "not a plain file"},
        {"a file of the system that takes no writing", [&] { fs::create_symlink("/proc/version", shot); }, false,
         "could not write"},
        {"a full disk", [&] { std::ofstream(shot, std::ios::binary) << older; }, true, "File too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the last case left. On a symbolic link this removes the link and not its
        // target, and on the first pass there is nothing to remove, which is no error.
        fs::remove_all(shot);
        c.make();
        // Looks at the name itself without following a link, so the same query after the run shows
        // whether a link was replaced by a plain file.
        const fs::file_type type = fs::symlink_status(shot).type();
        eng::ScriptResult r;
        // GoogleTest allows one stderr capture at a time, so each pass must end its own with
        // `GetCapturedStderr` before the next begins. The captured text is discarded.
        testing::internal::CaptureStderr();
        {
            // Room for a part of the picture, not for all of it.
            std::optional<enginetest::FullDisk> full;
            // The `optional` applies the limit in one case only, and the block's end lifts it
            // before the checks and the next case's setup touch any files.
            if (c.fullDisk) full.emplace(100);
            r = run("screenshot shot.png\n");
        }
        testing::internal::GetCapturedStderr();
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.line, 1);
        EXPECT_NE(r.error.find("screenshot: could not write " + shot.string()), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
        EXPECT_TRUE(r.written.empty());
        EXPECT_EQ(fs::symlink_status(shot).type(), type) << "the name leads where it led";
        if (c.fullDisk) {
            // This is the one case with earlier contents to keep: the old text must still be there
            // in full, neither truncated nor partly overwritten.
            EXPECT_EQ(slurp(shot), older);
        }
        // Collects each entry whose name starts with "shot", so a partial or temporary file named
        // after the screenshot would show up next to shot.png.
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(host.folder()))
            if (entry.path().filename().string().rfind("shot", 0) == 0) left.push_back(entry.path().filename());
        EXPECT_EQ(left, std::vector<std::string>{"shot.png"}) << "nothing written beside it";
    }
    // The second case pointed the name at this device, which must still be a device and not a file
    // put in its place.
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// A bad line stops the script before any of it runs and says which line and why.
TEST_F(DriverTest, MalformedLinesAreReportedWithTheirNumber) {
    // `line` counts from 1. The limits on waiting agree with each other: a week is 604800 seconds,
    // which at 30 ticks a second makes 18144000 ticks, so 604801s and 18144001 ticks are each one
    // too many.
    struct Case {
        const char* script;
        int line;
        const char* says;
    } cases[] = {
        {"wait 10ms\njump 1 2\n", 2, "unknown command"},
        {"wait\n", 1, "wait takes a time"},
        {"wait 5 hours\n", 1, "unknown unit"},
        {"wait -5ms\n", 1, "not a time"},
        {"wait 1.5 ticks\n", 1, "whole"},
        {"touch pressed 1 2\n", 1, "unknown phase"},
        {"tap 1\n", 1, "usage: tap X Y"},
        {"tap 1 y\n", 1, "expected a number"},
        {"drag 1 2 3 4 0\n", 1, "steps"},
        {"dump\n", 1, "usage: dump"},
        {"dump no/such/folder/t.txt\n", 1, "could not write"},
        {"key escape\n", 1, "unknown key"},
        {"log\n", 1, "usage: log FILE"},
        {"log no/such/folder/s.log\n", 1, "log: could not write"},
        // Counts and places past any session's need, each bounded before it runs.
        {"wait 1 ticks\ndrag 0 0 10 10 1e12\n", 2, "steps must be a whole number from 1 to 18144000"},
        {"wait 1e300s\n", 1, "at most a week"},
        {"wait 604801s\n", 1, "at most a week"},
        {"wait 18144001 ticks\n", 1, "at most 18144000 ticks"},
        {"tap -1e30 5\n", 1, "from -10000 to 10000"},
        {"drag 0 0 10 1e300\n", 1, "from -10000 to 10000"},
        {"touch began 5 10001\n", 1, "from -10000 to 10000"},
        {"screenshot shot.jpg\n", 1, "does not end in .png"},
        {"screenshot png\n", 1, "does not end in .png"},
        // A typo on the third line: the first two never run, nothing is written.
        {"wait 1s\nscreenshot one.png\nwat 3\n", 3, "unknown command \"wat\""},
    };
    for (const Case& c : cases) {
        auto r = run(c.script);
        EXPECT_FALSE(r.ok) << c.script;
        EXPECT_EQ(r.line, c.line) << c.script;
        EXPECT_NE(r.error.find(c.says), std::string::npos) << c.script << " -> " << r.error;
    }
    // The cases share one engine, so a single tick run by any of them would show here.
    EXPECT_EQ(engine().frameCount(), 0u) << "no script ran any of its lines";
    // In the last case the screenshot line is well formed by itself and comes before the typo, so
    // this file would exist had the lines been run as they were read.
    EXPECT_FALSE(std::filesystem::exists(host.folder() / "one.png"));
    // What the bounds let through still runs.
    auto r = run("drag 0 0 10000 -10000 2\nwait 0.5 s\n");
    EXPECT_TRUE(r.ok) << r.error;
    // Both 10000 and -10000 are inside the permitted range. A drag of 2 steps takes 3 ticks, and
    // half a second takes 15.
    EXPECT_EQ(engine().frameCount(), 3u + 15);
}

// Bytes that are not text, or a line of ten million letters, come back as a short
// excerpt that a terminal shows as it is.
TEST_F(DriverTest, ABadLineIsQuotedShortAndPrintable) {
    // The literal is split after \x7f because a hex escape takes in every hex digit that follows,
    // and the E of "ELF" is one.
    std::string binary = "\x7f" "ELF\x02\x01\x01";
    // The explicit length of 10 keeps the two leading zero bytes, at which a plain C string would
    // end. The bytes \xe2\x82 open a three-byte UTF-8 character that the newline cuts short.
    binary += std::string("\0\0\x1b[2J\xff\xfe\r\t", 10) + "\xe2\x82" + "\n";
    struct Case {
        const char* name;
        std::string script;
        const char* shows;  // the start of the excerpt
    } cases[] = {
        {"a program", binary, "unknown command \"\\x7FELF\\x02\\x01\\x01\\x00\\x00\\x1B[2J\\xFF\\xFE"},
        {"a long line", std::string(10'000'000, 'x') + "\n", "unknown command \"xxxxxxxxxx"},
        {"a long key", "key " + std::string(100'000, 'k') + "\n", "key: unknown key \"kkkkk"},
        {"a long file name", "screenshot " + std::string(100'000, 'n') + ".jpg\n", "screenshot: \"nnnnn"},
        {"UTF-8 kept, a stray byte not", "\xc3\xa9" "couter\xc3\n", "unknown command \"\xc3\xa9" "couter\\xC3\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = run(c.script);
        ASSERT_FALSE(r.ok);
        EXPECT_EQ(r.line, 1);
        // `rfind` with position 0 matches only at the start, so the message must begin with the
        // expected excerpt.
        EXPECT_EQ(r.error.rfind(c.shows, 0), 0u) << r.error;
        EXPECT_LT(r.error.size(), 200u);
        // `unsigned char` matters here: where `char` is signed, the bytes of a kept UTF-8 letter
        // would be negative and fail the comparison. DEL, 0x7F, lies above 0x20 and so has its own
        // check below.
        for (unsigned char ch : r.error) EXPECT_GE(ch, 0x20) << "a control character in: " << r.error;
        EXPECT_EQ(r.error.find('\x7f'), std::string::npos) << r.error;
    }
    EXPECT_EQ(engine().frameCount(), 0u);
}

// A signal stops a script in the middle of a long wait, at the next tick, and
// what comes after is not run.
class DriverSignal : public DriverTest, public ::testing::WithParamInterface<int> {};

// The handler in place beforehand is read first, with a null new action that changes nothing.
// `stop` then lives only in the inner block, so that its destructor has run by the time the
// handler is read again.
TEST_P(DriverSignal, StopsALongWaitAtTheNextTick) {
    const int signal = GetParam();
    struct sigaction before{};
    ::sigaction(signal, nullptr, &before);
    {
        eng::StopOnSignals stop;
        engine().after(1000, [signal] { ::raise(signal); });
        eng::ScriptOptions o = options();
        // The driver learns of the signal only through this callback. It holds `stop` by
        // reference, so `stop` must outlive the run.
        o.stopRequested = [&stop] { return stop.requested(); };
        // 100000 s is 3000000 ticks, within the week's limit, so the line is accepted and nothing
        // but the signal ends the wait early.
        auto r = run("wait 2 ticks\nwait 100000s\ndump after.txt\n", o);
        EXPECT_FALSE(r.ok);
        // `ok` is false for errors as well. `stopped` is what marks a run that was interrupted.
        EXPECT_TRUE(r.stopped);
        EXPECT_EQ(r.line, 2);
        EXPECT_EQ(stop.signal(), signal);
        EXPECT_EQ(engine().frameCount(), 30u) << "the tick that raised it was the last";
        EXPECT_FALSE(std::filesystem::exists(host.folder() / "after.txt"));
    }
    struct sigaction after{};
    ::sigaction(signal, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler) << "the handler found is put back";
}

INSTANTIATE_TEST_SUITE_P(Driver, DriverSignal, ::testing::Values(SIGINT, SIGTERM),
                         [](const auto& info) { return info.param == SIGINT ? "SIGINT" : "SIGTERM"; });

// The script is never written over, whatever name leads to it; nor is the open log.
TEST_F(DriverTest, NoCommandWritesOverTheScriptOrTheOpenLog) {
    namespace fs = std::filesystem;
    const fs::path dir = host.folder() / "shots";
    fs::create_directories(dir);
    // Named as a screenshot may be named, so that each command gets as far as the file.
    const fs::path script = dir / "script.png";
    // Four ways to the same file: relative, absolute, through "..", and by a hard link. Tidying up
    // the path can't unmask the hard link, whose name has nothing in common with the script's.
    const std::vector<std::string> names = {"shots/script.png", (dir / "script.png").string(),
                                            "shots/../shots/./script.png", "linked.png"};
    for (std::string command : {"dump", "screenshot", "log"}) {
        for (const std::string& name : names) {
            SCOPED_TRACE(command + " " + name);
            const std::string text = "wait 1 ticks\n" + command + " " + name + "\nwait 1 ticks\n";
            { std::ofstream(script, std::ios::binary) << text; }
            // `create_hard_link` throws if the name is taken, so the link from the previous pass
            // has to go first.
            fs::remove(host.folder() / "linked.png");
            fs::create_hard_link(script, host.folder() / "linked.png");
            eng::ScriptOptions o = options();
            // Run by path, so that the driver has a file to compare each output name with.
            auto r = eng::runScriptFile(engine(), script.string(), o);
            EXPECT_FALSE(r.ok);
            EXPECT_EQ(r.line, 2);
            EXPECT_NE(r.error.find("is the script being run"), std::string::npos) << r.error;
            EXPECT_EQ(slurp(script), text);
        }
    }
    auto r = run("log session.log\ndump session.log\n");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("is the open log"), std::string::npos) << r.error;
    // The refused command is in the log all the same, which also shows that the dump didn't
    // replace the log's contents.
    EXPECT_NE(slurp(host.folder() / "session.log").find("> dump session.log"), std::string::npos);
}

// Each kind of event in its one line.
struct EventLine {
    const char* name;
    eng::EngineEvent event;
    const char* line;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// `EventLine`. Without it, a failure would print the struct's raw bytes.
void PrintTo(const EventLine& e, std::ostream* os) { *os << e.name; }

class EventLines : public ::testing::TestWithParam<EventLine> {};

TEST_P(EventLines, DescribeSaysWhatHappened) { EXPECT_EQ(eng::describe(GetParam().event), GetParam().line); }

using K = eng::EventKind;
// The events are filled by position: kind, name, channel, loops, volume, milliseconds, flag,
// reason, and those left out take their defaults. The flag's meaning depends on the kind:
// completed or stopped, saved or failed, accepted or dropped. Fields a kind doesn't print may
// still be set, as with the file name in FadeOut. Quotes inside a value come out with a backslash.
INSTANTIATE_TEST_SUITE_P(
    Driver, EventLines,
    ::testing::Values(
        EventLine{"SoundStarted", {K::SoundStarted, "ocean.mp3", 11, -1, 0.3f}, "sound-start channel=11 file=\"ocean.mp3\" loops=-1 volume=0.3"},
        EventLine{"SoundCompleted", {K::SoundEnded, "chime.wav", 2, 0, 0, 0, true}, "sound-end channel=2 file=\"chime.wav\" completed"},
        EventLine{"SoundStopped", {K::SoundEnded, "chime.wav", 2, 0, 0, 0, false}, "sound-end channel=2 file=\"chime.wav\" stopped"},
        EventLine{"SoundDropped", {K::SoundDropped, "chime.wav", 0, 0, 0, 0, false, "every channel is busy"}, "sound-drop channel=0 file=\"chime.wav\" reason=\"every channel is busy\""},
        EventLine{"MasterVolume", {K::Volume, "", 0, 0, 0.5f}, "volume channel=0 volume=0.5"},
        EventLine{"Fade", {K::Fade, "", 11, 0, 0.3f, 1000}, "fade channel=11 to=0.3 ms=1000"},
        EventLine{"FadeOut", {K::FadeOut, "ocean.mp3", 11, 0, 0, 1000}, "fade-out channel=11 ms=1000"},
        EventLine{"UrlQuoted", {K::UrlOpened, "market://details?id=\"x\""}, "open-url \"market://details?id=\\\"x\\\"\""},
        EventLine{"StorePopup", {K::StorePopup, "2940147"}, "store-popup \"2940147\""},
        EventLine{"SceneRequested", {K::SceneRequested, "title", 0, 0, 0, 1000, true}, "scene-request \"title\" ms=1000"},
        EventLine{"SceneDropped", {K::SceneRequested, "title", 0, 0, 0, 0, false}, "scene-request \"title\" ms=0 dropped"},
        EventLine{"Saved", {K::SettingsSaved, "settings", 0, 0, 0, 0, true}, "settings-save \"settings\" saved"},
        EventLine{"SaveFailed", {K::SettingsSaved, "settings", 0, 0, 0, 0, false}, "settings-save \"settings\" failed"}),
    [](const auto& info) { return std::string(info.param.name); });

// "log FILE" writes, from where it stands, what the services did and the commands,
// each at the engine's clock; what came before it is not in the file.
TEST_F(DriverTest, TheLogTellsWhatTheGameDidThatADumpCannotShow) {
    eng::Audio& audio = engine().audio();
    eng::SoundRef chime = audio.loadSound("splashblink.wav");
    ASSERT_TRUE(chime) << "the test assets have the blink sound";
    // The scene change needs a registered target. Its `create` returns null, so the scene has no
    // objects of its own.
    engine().scenes().registerScene("next", [] {
        struct Empty : eng::Scene {
            eng::Group* create() override { return nullptr; }
        };
        return std::make_unique<Empty>();
    });
    // The call isn't logged, but its effect is: the sound later starts with volume=0.2.
    audio.setVolume(3, 0.2f);  // before the log: not in it
    // All these calls happen in one timer on tick 3, so their log lines share the time 100.0ms and
    // keep the order of the calls.
    engine().after(100, [&] {
        eng::PlayOptions on3;
        // The channel is fixed so that both fades act on this sound and the expected lines can
        // name it.
        on3.channel = 3;
        audio.play(chime, on3);
        audio.fade(3, 0.8f, 500);
        audio.fadeOut(3, 200);
        engine().device().openURL("market://details?id=skallowin");
        engine().device().showStorePopup("2940147");
        engine().scenes().gotoScene("next");
        engine().scenes().gotoScene("next");  // dropped: a change is running
        engine().storage().open("settings").save();
    });
    auto r = run("log session.log\nwait 1s\n");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.written, std::vector<std::string>{(host.folder() / "session.log").string()});
    std::istringstream in(slurp(host.folder() / "session.log"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // The log command itself has no line: the first entry is the wait that follows it, at time 0.
    const std::vector<std::string> expected = {
        "      0.0ms > wait 1s",
        "    100.0ms sound-start channel=3 file=\"splashblink.wav\" loops=0 volume=0.2",
        "    100.0ms fade channel=3 to=0.8 ms=500",
        "    100.0ms fade-out channel=3 ms=200",
        "    100.0ms open-url \"market://details?id=skallowin\"",
        "    100.0ms store-popup \"2940147\"",
        "    100.0ms scene-request \"next\" ms=1000",
        "    100.0ms scene-request \"next\" ms=1000 dropped",
        "    100.0ms settings-save \"settings\" saved",
    };
    // This must be an assertion, since the slice below would run past the end of a shorter list.
    // Only the opening lines are compared because later events, such as the sound's end, follow
    // them.
    ASSERT_GE(lines.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + expected.size()), expected);
    // The fade-out stops the 300 ms sound before its end, on the engine's clock.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "    300.0ms sound-end channel=3 file=\"splashblink.wav\" stopped"),
              lines.end());
}

}  // namespace
