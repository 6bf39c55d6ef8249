// The headless driver: runs the game on the virtual clock with no window and
// replays a script of waits, touches, keys, screenshots and tree dumps.
#include "app/cli.hpp"
#include "game/game.hpp"
#include "scenes/puzzle/register.hpp"

#include <eng/driver.hpp>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <system_error>

namespace {

const char* kScriptHelp =
    "\nScript, one command a line ('#' starts a comment):\n"
    "  wait 500ms | wait 2.5s | wait 10 ticks\n"
    "  touch began|moved|ended|cancelled X Y   (stage units, 480 x 320)\n"
    "  tap X Y\n"
    "  drag X1 Y1 X2 Y2 [steps]\n"
    "  key NAME                                (back, menu, search, volumeUp, volumeDown)\n"
    "  screenshot FILE.png                     (written whole, or not at all)\n"
    "  dump FILE.txt                           (the display tree)\n"
    "  log FILE                                (from here on: sounds, volumes, links, store\n"
    "                                           pop-ups, scene requests and settings saves)\n"
    "The whole script is checked before it runs: a wrong line runs none of it. Each\n"
    "command is printed as it runs. Waits and drags take at most a week of ticks.\n"
    "Relative file names are written to the current folder; none is written over the\n"
    "script. Ctrl-C or SIGTERM stops the session at once and in order.\n";

// A fresh data folder for one session, so every run starts as a first launch.
std::string freshDataDir() {
    // mkdtemp swaps the six X's for a unique suffix inside this very buffer, so the string must be
    // writable and afterwards holds the real path. A failure comes back as an empty string, which
    // main turns into exit status 1.
    std::string pattern = (std::filesystem::temp_directory_path() / "skallowin-driver-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return {};
    return pattern;
}

// Plays the script on a game made on the host settings; the program's exit status.
int runSession(const app::CommandLine& cl, const eng::HostConfig& host) {
    // Before the engine starts, so that its own signal handling stays out of the way.
    eng::StopOnSignals signals;
    // The log below refers to this game's engine. Locals are destroyed in reverse order, so the
    // log goes first, then the game, and the signal handling last.
    game::Game game({.host = host, .store = std::nullopt});
    eng::EventLog log(game.engine());
    // Opened before the entry script runs, so that the log can cover the start of the game too.
    if (!cl.eventLog.empty() && !log.open(cl.eventLog)) {
        std::cerr << "cannot write the log " << cl.eventLog << "\n";
        return 1;
    }
    game.start();
    eng::ScriptOptions options;
    options.eventLog = &log;
    options.log = [](const std::string& line) { std::cout << line << std::endl; };
    options.stopRequested = [&signals] { return signals.requested(); };
    const eng::ScriptResult result = eng::runScriptFile(game.engine(), cl.script, options);
    // Listed before the outcome is looked at, so a stopped or failed script still reports the
    // files it had written.
    for (const std::string& path : result.written) std::cout << "wrote " << path << "\n";
    if (result.stopped) {
        const int sig = signals.signal();
        std::cerr << cl.script << ":" << result.line << ": stopped by "
                  << (sig == SIGINT ? "SIGINT" : sig == SIGTERM ? "SIGTERM" : ::strsignal(sig)) << "\n";
        // The shell's convention for a death by signal: SIGINT (2) gives 130 and SIGTERM (15)
        // gives 143.
        return 128 + sig;
    }
    if (!result.ok) {
        if (result.line > 0) std::cerr << cl.script << ":" << result.line << ": ";
        std::cerr << result.error << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    app::CommandLine cl = app::parseCommandLine(argc, argv, true);
    if (cl.help) {
        std::cout << app::usage(argv[0], true) << kScriptHelp;
        return 0;
    }
    // Status 2 is kept for a wrong command line; a failure to start or to run gives 1.
    if (!cl.error.empty()) {
        std::cerr << cl.error << "\n" << app::usage(argv[0], true);
        return 2;
    }
    if (const std::string problem = app::assetFolderProblem(cl.host.assetDir); !problem.empty()) {
        std::cerr << "cannot start: " << problem << "\n";
        return 1;
    }
    std::error_code ec;
    // Compares the files themselves, not their spelling, so "a.txt" and "./a.txt" count as one.
    // With the error code, a log that does not exist yet gives false instead of throwing. This
    // must come before runSession opens the log.
    if (!cl.eventLog.empty() && std::filesystem::equivalent(cl.eventLog, cl.script, ec)) {
        std::cerr << "--log " << cl.eventLog << " is the script; it is not written over\n";
        return 2;
    }
    cl.host.headless = true;
    // Remembers who made the folder: only one made here is removed at the end, never one given on
    // the command line.
    bool ownDataDir = false;
    if (cl.host.dataDir.empty()) {
        cl.host.dataDir = freshDataDir();
        ownDataDir = true;
        if (cl.host.dataDir.empty()) {
            std::cerr << "cannot make a temporary data folder\n";
            return 1;
        }
    }
    // Without a folder of their own, documents share the data folder, and so vanish with it when
    // it is the temporary one.
    if (cl.host.documentsDir.empty()) cl.host.documentsDir = cl.host.dataDir;

    int status = 0;
    try {
        status = runSession(cl, cl.host);
    } catch (const puzzle::baddefinition& e) {
        std::cerr << "cannot start: " << e.what() << "\n";
        status = 1;
    }
    // By now runSession has returned or thrown, so the game is destroyed and no longer uses the
    // folder. A failed removal only sets ec and leaves the exit status alone.
    if (ownDataDir) std::filesystem::remove_all(cl.host.dataDir, ec);
    return status;
}
