// The headless driver: runs the game on the virtual clock with no window and
// replays a script of waits, touches, keys, screenshots and tree dumps.
#include "app/cli.hpp"
#include "game/game.hpp"
#include "scenes/puzzle/register.hpp"

#include <eng/driver.hpp>

#include <cstdlib>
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
    "  key NAME                                (e.g. key back)\n"
    "  screenshot FILE.png\n"
    "  dump FILE.txt                           (the display tree)\n"
    "Relative file names are written to the current folder.\n";

// A fresh data folder for one session, so every run starts as a first launch.
std::string freshDataDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "skallowin-driver-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return {};
    return pattern;
}

}  // namespace

int main(int argc, char** argv) {
    app::CommandLine cl = app::parseCommandLine(argc, argv, true);
    if (cl.help) {
        std::cout << app::usage(argv[0], true) << kScriptHelp;
        return 0;
    }
    if (!cl.error.empty()) {
        std::cerr << cl.error << "\n" << app::usage(argv[0], true);
        return 2;
    }
    cl.host.headless = true;
    bool ownDataDir = false;
    if (cl.host.dataDir.empty()) {
        cl.host.dataDir = freshDataDir();
        ownDataDir = true;
        if (cl.host.dataDir.empty()) {
            std::cerr << "cannot make a temporary data folder\n";
            return 1;
        }
    }
    if (cl.host.documentsDir.empty()) cl.host.documentsDir = cl.host.dataDir;

    int status = 0;
    try {
        game::Game game({.host = cl.host, .store = std::nullopt});
        game.start();
        eng::ScriptOptions options;
        options.log = [](const std::string& line) { std::cout << line << "\n"; };
        const eng::ScriptResult result = eng::runScriptFile(game.engine(), cl.script, options);
        for (const std::string& path : result.written) std::cout << "wrote " << path << "\n";
        if (!result.ok) {
            std::cerr << cl.script << ":" << result.line << ": " << result.error << "\n";
            status = 1;
        }
    } catch (const puzzle::baddefinition& e) {
        std::cerr << "cannot start: " << e.what() << "\n";
        status = 1;
    }
    if (ownDataDir) {
        std::error_code ec;
        std::filesystem::remove_all(cl.host.dataDir, ec);
    }
    return status;
}
