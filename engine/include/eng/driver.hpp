#pragma once
// Replays a scripted session against an engine (normally the headless host).
// One command a line; blank lines and lines starting with '#' are skipped:
//   wait 500ms | wait 2.5s | wait 10 ticks
//   touch began|moved|ended|cancelled X Y     (stage content units)
//   tap X Y                                   (began, one tick, ended)
//   drag X1 Y1 X2 Y2 [steps]                  (began, steps moves a tick apart, ended)
//   key NAME                                  (down, one tick, up; e.g. "key back")
//   screenshot FILE.png
//   dump FILE.txt                             (the display tree)
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace eng {

class Engine;

struct ScriptOptions {
    std::string outputDir;                         // relative file names are taken from here
    std::function<void(const std::string&)> log;  // told each command as it runs
};

struct ScriptResult {
    bool ok = true;
    int line = 0;                      // the line that failed (1-based)
    std::string error;                 // what was wrong with it
    std::vector<std::string> written;  // screenshots and dumps, as paths
};

// Runs one command line; on failure returns false and says why in *error.
bool runScriptCommand(Engine& engine, const std::string& line, const ScriptOptions& options,
                      std::string* error, std::vector<std::string>* written = nullptr);
// Runs every line; stops at the first that fails.
ScriptResult runScript(Engine& engine, std::istream& script, const ScriptOptions& options = {});
ScriptResult runScriptFile(Engine& engine, const std::string& path, const ScriptOptions& options = {});

}  // namespace eng
