#pragma once
// Replays a scripted session against an engine (normally the headless host).
// One command a line; blank lines and lines starting with '#' are skipped:
//   wait 500ms | wait 2.5s | wait 10 ticks
//   touch began|moved|ended|cancelled X Y     (stage content units)
//   tap X Y                                   (began, one tick, ended)
//   drag X1 Y1 X2 Y2 [steps]                  (began, steps moves a tick apart, ended)
//   key NAME                                  (down, one tick, up; the device's keys:
//                                              back, menu, search, volumeUp, volumeDown)
//   screenshot FILE.png                       (written whole or not at all)
//   dump FILE.txt                             (the display tree)
//   log FILE                                  (from here on, what the game did that the
//                                              tree does not show: sounds, volumes, links,
//                                              store pop-ups, scene requests, settings saves)
// No command writes over the script being run or the open log.
#include <eng/events.hpp>

#include <signal.h>
#include <fstream>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace eng {

class Engine;

// The session log: one line per event the engine tells (eng/events.hpp) and per
// script command, each with the engine's clock, flushed as it is written.
class EventLog : public EventObserver {
public:
    explicit EventLog(Engine& engine) : engine_(engine) {}
    ~EventLog() override { close(); }
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    bool open(const std::string& path);  // replaces any file there; false when it cannot
    void close();
    bool isOpen() const { return out_.is_open(); }
    const std::string& path() const { return path_; }
    void note(const std::string& text);  // a line of the log's own, at the engine's clock
    void onEvent(const EngineEvent& event, double atMs) override;

private:
    void write(double atMs, const std::string& text);
    Engine& engine_;
    std::ofstream out_;
    std::string path_;
};

struct ScriptOptions {
    std::string outputDir;                         // relative file names are taken from here
    std::function<void(const std::string&)> log;  // told each command as it runs
    // Asked before every tick; true stops the script there (a signal, say).
    std::function<bool()> stopRequested;
    // The session log that "log FILE" opens, or one opened before the game
    // started (so that start-up is in it too); without one the script has its own.
    EventLog* eventLog = nullptr;
};

struct ScriptResult {
    bool ok = true;
    bool stopped = false;              // stopRequested said so (ok is false then)
    int line = 0;                      // the line that failed or was stopped (1-based; 0: the file)
    std::string error;                 // what was wrong with it
    std::vector<std::string> written;  // screenshots, dumps and logs, as paths
};

// Checks every line first and runs none of them when one is wrong (result.line
// names it); then runs them in order and stops at the first that fails. Waits and
// drags take at most a week of ticks; a screenshot's name ends in ".png".
ScriptResult runScript(Engine& engine, std::istream& script, const ScriptOptions& options = {});
// A folder, a device or a file over 16 MiB is refused with line 0.
ScriptResult runScriptFile(Engine& engine, const std::string& path, const ScriptOptions& options = {});

// While one lives, SIGINT and SIGTERM only raise a flag (the script then stops at
// its next tick and the program ends in order); the handlers found are put back
// when it goes.
class StopOnSignals {
public:
    StopOnSignals();
    ~StopOnSignals();
    StopOnSignals(const StopOnSignals&) = delete;
    StopOnSignals& operator=(const StopOnSignals&) = delete;
    bool requested() const;
    int signal() const;  // the signal that came, 0 while none has

private:
    struct sigaction oldInt_{}, oldTerm_{};
};

}  // namespace eng
