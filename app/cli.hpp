#pragma once
// The command line shared by the window program and the headless driver:
//   --assets DIR   where the artwork, sounds and fonts are read
//   --data DIR     where the settings box and "rating.data" are kept
//   --locale CODE  the device locale, e.g. "fr", "fr_CA", "zh_Hans_CN", "pt-BR"
// and, for the driver, the script file as its one plain argument.
#include <eng/engine.hpp>

#include <string>
#include <string_view>

namespace app {

// The locale a device reports, from one code such as "fr_CA", "zh_Hans_CN" or
// "pt-BR": the identifier is the code, the language what comes before the
// first "_".
struct Locale {
    std::string language;
    std::string identifier;
};
Locale localeFromCode(std::string_view code);

struct CommandLine {
    eng::HostConfig host;
    std::string script;    // driver only
    std::string eventLog;  // driver only: --log FILE
    bool help = false;
    std::string error;   // set when the command line cannot be used
};

// `acceptsScript`: whether one plain argument (the script) is expected.
CommandLine parseCommandLine(int argc, char** argv, bool acceptsScript);
std::string usage(const std::string& program, bool acceptsScript);

// Why the assets folder cannot serve the game ("" when it can): missing, not a
// folder, or holding no file. The one line names the folder and how to build the
// assets, so that the programs can say it once and stop instead of starting on a
// black screen.
std::string assetFolderProblem(const std::string& dir);

// The folder the game keeps its data in when --data is not given, created if need be.
std::string defaultDataDir();

}  // namespace app
