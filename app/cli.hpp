#pragma once
// The command line shared by the window program and the headless driver:
//   --assets DIR   where the artwork, sounds and fonts are read
//   --data DIR     where the settings box and "rating.data" are kept
//   --locale CODE  the device locale, e.g. "fr", "fr_CA", "zh_Hans_CN", "pt-BR"
// and, for the driver, the script file as its one plain argument.
#include <eng/engine.hpp>

#include <string>

namespace app {

struct CommandLine {
    eng::HostConfig host;
    std::string script;  // driver only
    bool help = false;
    std::string error;   // set when the command line cannot be used
};

// `acceptsScript`: whether one plain argument (the script) is expected.
CommandLine parseCommandLine(int argc, char** argv, bool acceptsScript);
std::string usage(const std::string& program, bool acceptsScript);

// The folder the game keeps its data in when --data is not given, created if need be.
std::string defaultDataDir();

}  // namespace app
