// The game in a resizable window.
#include "app/cli.hpp"
#include "game/game.hpp"
#include "scenes/puzzle/register.hpp"

#include <iostream>

// Runs one game in a window until the engine's loop returns, after the command line and the asset
// folder have passed their checks. Empty folders get defaults first, the documents folder falling
// back on the data folder, because the game takes its host settings when it is made. Bad arguments
// exit with 2, a failed start with 1.
int main(int argc, char** argv) {
    app::CommandLine cl = app::parseCommandLine(argc, argv, false);
    if (cl.help) {
        std::cout << app::usage(argv[0], false);
        return 0;
    }
    if (!cl.error.empty()) {
        std::cerr << cl.error << "\n" << app::usage(argv[0], false);
        return 2;
    }
    if (const std::string problem = app::assetFolderProblem(cl.host.assetDir); !problem.empty()) {
        std::cerr << "cannot start: " << problem << "\n";
        return 1;
    }
    cl.host.headless = false;
    if (cl.host.dataDir.empty()) cl.host.dataDir = app::defaultDataDir();
    if (cl.host.documentsDir.empty()) cl.host.documentsDir = cl.host.dataDir;

    try {
        game::Game game({.host = cl.host, .store = std::nullopt});
        game.start();
        game.engine().run();
    } catch (const puzzle::baddefinition& e) {
        std::cerr << "cannot start: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
