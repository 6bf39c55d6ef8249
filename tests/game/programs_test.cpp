// The two programs as a user runs them: the driver's session log of a whole
// game, the driver stopped by a signal in the middle of a long wait, and both
// programs started on an assets folder that holds nothing.
#include "app/cli.hpp"
#include "support/game_fixture.hpp"

#include <eng/driver.hpp>

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Whether each of `wanted` is found in `text`, in this order.
::testing::AssertionResult inOrder(const std::string& text, const std::vector<std::string>& wanted) {
    size_t at = 0;
    for (const std::string& w : wanted) {
        size_t found = text.find(w, at);
        if (found == std::string::npos)
            return ::testing::AssertionFailure() << "no \"" << w << "\" after offset " << at << " in:\n" << text;
        at = found + w.size();
    }
    return ::testing::AssertionSuccess();
}

// From launch to the title, a completed banner hold and a tap on scene 1: the
// music's start and fades, the link opened and the scenes asked for, each with
// the save that goes with it.
TEST(DriverSession, TheLogFollowsAGameFromLaunchThroughTheTitle) {
    testsupport::TestGame t(testsupport::GameSetup().withStore("google"));
    game::Game& g = t.make();
    eng::EventLog log(g.engine());
    const fs::path path = t.dataDir() / "session.log";
    ASSERT_TRUE(log.open(path.string()));
    g.start();
    std::istringstream script(
        "wait 6s\n"
        "touch began 253 275\n"  // the banner's picture, held for 101 ticks
        "wait 101 ticks\n"
        "touch ended 253 275\n"
        "tap 100 161\n"  // scene 1's thumbnail
        "wait 2s\n");
    eng::ScriptOptions options;
    options.eventLog = &log;
    const eng::ScriptResult r = eng::runScript(g.engine(), script, options);
    ASSERT_TRUE(r.ok) << r.line << ": " << r.error;
    const std::string text = slurp(path);
    EXPECT_TRUE(inOrder(text, {
                                  "      0.0ms volume channel=11 volume=0",
                                  "      0.0ms sound-start channel=11 file=\"ocean.mp3\" loops=-1 volume=0",
                                  "ms settings-save \"settings\" saved",  // start-up's, during the splash
                                  "   4500.0ms sound-end channel=11 file=\"ocean.mp3\" stopped",
                                  "   4500.0ms scene-request \"title\" ms=1000",
                                  "   4600.0ms sound-start channel=11 file=\"ocean.mp3\" loops=-1",
                                  "   4600.0ms fade channel=11 to=0.3 ms=1000",
                                  "   4600.0ms settings-save \"settings\" saved",
                                  "   6000.0ms > touch began 253 275",
                                  "open-url \"market://details?id=",
                                  "> tap 100 161",
                                  "fade-out channel=11 ms=1000",
                                  "settings-save \"settings\" saved",
                                  "scene-request \"puzzle1\"",
                              }));
    EXPECT_EQ(text.find("dropped"), std::string::npos) << "no request was dropped";
}

#ifdef DRIVER_PROGRAM

// A program run with its output read through a pipe.
class Program {
public:
    Program(const std::vector<std::string>& args, const std::vector<std::string>& env) {
        int out[2];
        if (::pipe(out) != 0) throw std::runtime_error("pipe");
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], 1);
            ::close(out[0]);
            ::close(out[1]);
            for (const std::string& e : env) {
                if (e.rfind("STDERR_TO=", 0) == 0) {
                    int fd = ::open(e.c_str() + 10, O_WRONLY | O_CREAT | O_TRUNC, 0644);
                    ::dup2(fd, 2);
                    continue;
                }
                if (e.rfind("FILE_SIZE_LIMIT=", 0) == 0) {  // a full disk: no file grows past it
                    rlimit limit{};
                    ::getrlimit(RLIMIT_FSIZE, &limit);
                    limit.rlim_cur = std::stoul(e.substr(16));
                    ::setrlimit(RLIMIT_FSIZE, &limit);
                    ::signal(SIGXFSZ, SIG_IGN);
                    continue;
                }
                ::putenv(const_cast<char*>(e.c_str()));
            }
            std::vector<char*> argv;
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        out_ = out[0];
    }
    ~Program() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) ::close(out_);
    }

    // Reads what it prints until a line equal to `line`; false when it ends first.
    bool waitForLine(const std::string& line) {
        char c;
        std::string current;
        while (::read(out_, &c, 1) == 1) {
            if (c != '\n') {
                current += c;
                continue;
            }
            printed_ += current + "\n";
            if (current == line) return true;
            current.clear();
        }
        return false;
    }

    void signal(int sig) { ::kill(pid_, sig); }

    // Everything it prints until it ends.
    const std::string& printedToTheEnd() {
        char buf[4096];
        for (ssize_t n; (n = ::read(out_, buf, sizeof buf)) > 0;) printed_.append(buf, static_cast<size_t>(n));
        return printed_;
    }

    // Its exit status; -1 when it has not ended within a minute (then it is killed).
    int exitStatus() {
        int status = 0;
        for (int i = 0; i < 6000; ++i) {
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }

    const std::string& printed() const { return printed_; }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string printed_;
};

class DriverProgramSignal : public ::testing::TestWithParam<int> {};

// Ctrl-C or SIGTERM in the middle of a wait of a day ends the program at once
// and in order: its temporary data folder is gone, its log holds the session so
// far, and the exit status tells which signal it was.
TEST_P(DriverProgramSignal, EndsALongWaitInOrder) {
    const int sig = GetParam();
    testsupport::TempDir dir;
    const fs::path tmp = dir.path() / "tmp";
    fs::create_directories(tmp);
    const fs::path script = dir.path() / "long.txt";
    std::ofstream(script) << "wait 5s\nwait 86400s\nscreenshot never.png\n";
    const fs::path log = dir.path() / "session.log";

    Program driver({DRIVER_PROGRAM, "--log", log.string(), script.string()},
                   {"TMPDIR=" + tmp.string(), "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
    ASSERT_TRUE(driver.waitForLine("wait 86400s")) << driver.printed();
    driver.signal(sig);
    EXPECT_EQ(driver.exitStatus(), 128 + sig) << "a status of -1: the signal was not heeded";
    EXPECT_TRUE(fs::is_empty(tmp)) << "the session's data folder is removed";
    EXPECT_FALSE(fs::exists(dir.path() / "never.png"));
    EXPECT_TRUE(inOrder(slurp(log), {"settings-save \"settings\" saved", "scene-request \"title\"", "> wait 86400s"}));
}

INSTANTIATE_TEST_SUITE_P(Driver, DriverProgramSignal, ::testing::Values(SIGINT, SIGTERM),
                         [](const auto& info) { return info.param == SIGINT ? "SIGINT" : "SIGTERM"; });

// A script that cannot be played, or a picture that cannot be written: one line
// that says what and where, a failure status, no "wrote", and no file written
// (the lines before the bad one never ran).
struct BadScriptCase {
    const char* name;
    std::function<std::string(const fs::path& dir)> make;  // the script to give
    const char* says;                                       // in its one line
    const char* fileSizeLimit = nullptr;                    // a full disk
};

void PrintTo(const BadScriptCase& c, std::ostream* os) { *os << c.name; }

std::string scriptIn(const fs::path& dir, const std::string& text) {
    std::ofstream(dir / "s.txt") << text;
    return (dir / "s.txt").string();
}

const BadScriptCase kBadScripts[] = {
    {"AFolder",
     [](const fs::path& dir) {
         fs::create_directories(dir / "scripts");
         return (dir / "scripts").string();
     },
     "scripts: it is a folder"},
    {"ADevice", [](const fs::path&) { return std::string("/dev/zero"); }, "cannot read script /dev/zero: it is not a file"},
    {"ATypoOnTheThirdLine",
     [](const fs::path& dir) { return scriptIn(dir, "wait 6s\nscreenshot " + (dir / "one.png").string() + "\nwat 3\n"); },
     "s.txt:3: unknown command \"wat\""},
    {"ADragOfAMillionMillionSteps", [](const fs::path& dir) { return scriptIn(dir, "drag 0 0 10 10 1e12\n"); },
     "s.txt:1: drag: steps must be a whole number"},
    {"AJpegName",
     [](const fs::path& dir) { return scriptIn(dir, "wait 1s\nscreenshot " + (dir / "x.jpg").string() + "\n"); },
     "s.txt:2: screenshot: \"" },
    {"APictureTheSystemTakesNoWritingOf",
     [](const fs::path& dir) {
         fs::create_symlink("/proc/version", dir / "version.png");
         return scriptIn(dir, "wait 6s\nscreenshot " + (dir / "version.png").string() + "\n");
     },
     "s.txt:2: screenshot: could not write"},
    {"AFullDisk",
     [](const fs::path& dir) { return scriptIn(dir, "wait 6s\nscreenshot " + (dir / "shot.png").string() + "\n"); },
     "s.txt:2: screenshot: could not write", "2000"},
};

class BadScript : public ::testing::TestWithParam<BadScriptCase> {};

TEST_P(BadScript, OneLineAFailureAndNothingWritten) {
    const BadScriptCase& c = GetParam();
    testsupport::TempDir dir;
    const std::string script = c.make(dir.path());
    const fs::path err = dir.path() / "stderr.txt";
    std::ofstream{err};
    std::vector<fs::path> before;
    for (const auto& entry : fs::recursive_directory_iterator(dir.path())) before.push_back(entry.path());
    std::vector<std::string> env = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "STDERR_TO=" + err.string()};
    if (c.fileSizeLimit) env.push_back(std::string("FILE_SIZE_LIMIT=") + c.fileSizeLimit);
    std::string printed;
    int status;
    {
        Program driver({DRIVER_PROGRAM, "--data", (dir.path() / "data").string(), script}, env);
        printed = driver.printedToTheEnd();
        status = driver.exitStatus();
    }
    const std::string said = slurp(err);
    EXPECT_EQ(status, 1) << said;
    EXPECT_EQ(printed.find("wrote"), std::string::npos) << printed;
    std::vector<std::string> errors;  // what is not a warning
    std::istringstream lines(said);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("warning: ", 0) != 0) errors.push_back(line);
    ASSERT_EQ(errors.size(), 1u) << said;
    EXPECT_NE(errors[0].find(c.says), std::string::npos) << errors[0];
    std::vector<fs::path> after;
    for (const auto& entry : fs::recursive_directory_iterator(dir.path()))
        if (entry.path().parent_path() != dir.path() / "data" && entry.path() != dir.path() / "data")
            after.push_back(entry.path());
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before) << "no file written";
}

INSTANTIATE_TEST_SUITE_P(Driver, BadScript, ::testing::ValuesIn(kBadScripts),
                         [](const auto& info) { return std::string(info.param.name); });

#endif

// ---- an assets folder that cannot serve ----

struct AssetFolderCase {
    const char* name;
    std::function<std::string(const fs::path& root)> make;  // the folder to give
    const char* says;                                       // "" when it serves
};

void PrintTo(const AssetFolderCase& c, std::ostream* os) { *os << c.name; }

const AssetFolderCase kAssetFolders[] = {
    {"Missing", [](const fs::path& root) { return (root / "assets").string(); }, "does not exist"},
    {"Empty",
     [](const fs::path& root) {
         fs::create_directories(root / "assets");
         return (root / "assets").string();
     },
     "has no assets"},
    {"OnlyEmptyFolders",
     [](const fs::path& root) {
         fs::create_directories(root / "assets" / "skerrowsprites");
         fs::create_directories(root / "assets" / "fonts" / "licences");
         return (root / "assets").string();
     },
     "has no assets"},
    {"AFileInItsPlace",
     [](const fs::path& root) {
         std::ofstream(root / "assets") << "x";
         return (root / "assets").string();
     },
     "is not a folder"},
    {"TheBuildsAssets", [](const fs::path&) { return std::string(TEST_ASSET_DIR); }, ""},
};

class AssetFolder : public ::testing::TestWithParam<AssetFolderCase> {};

TEST_P(AssetFolder, SaysOnceWhatIsWrongNamingTheFolderAndHowToBuildIt) {
    const AssetFolderCase& c = GetParam();
    testsupport::TempDir dir;
    const std::string folder = c.make(dir.path());
    const std::string problem = app::assetFolderProblem(folder);
    if (*c.says == '\0') {
        EXPECT_EQ(problem, "");
        return;
    }
    EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
    EXPECT_NE(problem.find(folder), std::string::npos) << "names the folder: " << problem;
    EXPECT_NE(problem.find("make build"), std::string::npos) << "says how to build them: " << problem;
}

INSTANTIATE_TEST_SUITE_P(Startup, AssetFolder, ::testing::ValuesIn(kAssetFolders));

#if defined(DRIVER_PROGRAM) && defined(WINDOW_PROGRAM)

// Both programs stop at once, with one line and a failure status, instead of a
// black screen, a warning per missing file and success.
class EmptyAssetsProgram : public ::testing::TestWithParam<const char*> {};

TEST_P(EmptyAssetsProgram, StopsWithOneLineAndAFailure) {
    testsupport::TempDir dir;
    const fs::path assets = dir.path() / "assets";
    fs::create_directories(assets);
    const fs::path script = dir.path() / "s.txt";
    std::ofstream(script) << "wait 6s\nscreenshot shot.png\n";
    const fs::path err = dir.path() / "stderr.txt";
    std::vector<std::string> args = {GetParam(), "--assets", assets.string(), "--data", (dir.path() / "data").string()};
    if (std::string(GetParam()) == DRIVER_PROGRAM) args.push_back(script.string());
    int status;
    {
        Program program(args, {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "STDERR_TO=" + err.string()});
        status = program.exitStatus();
    }
    EXPECT_EQ(status, 1);
    const std::string said = slurp(err);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("has no assets"), std::string::npos) << said;
    EXPECT_NE(said.find(assets.string()), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(dir.path() / "shot.png"));
}

INSTANTIATE_TEST_SUITE_P(Startup, EmptyAssetsProgram, ::testing::Values(DRIVER_PROGRAM, WINDOW_PROGRAM),
                         [](const auto& info) {
                             return std::string(info.param) == DRIVER_PROGRAM ? "Driver" : "Window";
                         });

#endif

}  // namespace
