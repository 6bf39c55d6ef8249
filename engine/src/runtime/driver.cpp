// The scripted session driver.
#include <eng/driver.hpp>
#include <eng/engine.hpp>
#include <eng/events.hpp>

#include "runtime.hpp"

#include <array>
#include <csignal>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

namespace eng {

namespace {

namespace fs = std::filesystem;

// The hardware keys of the devices the engine stands in for.
constexpr std::array<std::string_view, 5> kKeyNames = {"back", "menu", "search", "volumeUp", "volumeDown"};

// The whole word must be a finite number: "12x" leaves a rest, "1e999" sets errno, and "inf" and
// "nan", which strtod accepts, fail the last test. errno is cleared first because strtod sets it
// only on failure. out may be changed even when the result is false.
bool parseNumber(const std::string& word, double& out) {
    if (word.empty()) return false;
    errno = 0;
    char* end = nullptr;
    out = std::strtod(word.c_str(), &end);
    return errno == 0 && end == word.c_str() + word.size() && std::isfinite(out);
}

// Relative names go under outputDir when there is one: "a.png" with "out" gives "out/a.png".
// Absolute names are kept.
std::string pathFor(const ScriptOptions& options, const std::string& file) {
    fs::path p(file);
    if (p.is_absolute() || options.outputDir.empty()) return p.string();
    return (fs::path(options.outputDir) / p).string();
}

// Whether two names lead to one file (false when either does not exist).
bool sameFile(const std::string& a, const std::string& b) {
    // Empty names stand for no script file or no open log. The comparison is of the files
    // themselves, so "a.txt" and "./a.txt" match, and the error code keeps a missing file from
    // throwing.
    if (a.empty() || b.empty()) return false;
    std::error_code ec;
    return fs::equivalent(a, b, ec) && !ec;
}

// One run of a script: the commands' shared state.
class Session {
public:
    // Events go to the caller's log when one is given, otherwise to the session's own. Options and
    // result are held by reference and must outlive the session.
    Session(Engine& engine, const ScriptOptions& options, std::string script, ScriptResult& result)
        : engine_(engine), options_(options), script_(std::move(script)), result_(result), ownLog_(engine),
          log_(options.eventLog ? *options.eventLog : ownLog_) {}

    // Runs one line; false (with *error set) when it failed or was stopped.
    bool run(const std::string& line, std::string* error);

private:
    Engine& engine_;
    const ScriptOptions& options_;
    std::string script_;
    ScriptResult& result_;
    EventLog ownLog_;
    EventLog& log_;

    // One tick, unless a stop has been asked for.
    bool tick(std::string* error) {
        // Commands that let time pass do it through here, so even a long wait can be stopped
        // between two ticks. The stopped flag lets the caller tell a stop from a failed command.
        if (options_.stopRequested && options_.stopRequested()) {
            result_.stopped = true;
            *error = "stopped";
            return false;
        }
        engine_.step();
        return true;
    }

    // The file a command may write, or "" (with *error set) when it must not.
    std::string target(const std::string& command, const std::string& file, std::string* error) {
        std::string path = pathFor(options_, file);
        if (sameFile(path, script_)) {
            *error = command + ": " + path + " is the script being run; it is not written over";
            return {};
        }
        // Only "log" may name the open log again: that closes it and starts the file afresh.
        if (sameFile(path, log_.path()) && command != "log") {
            *error = command + ": " + path + " is the open log; it is not written over";
            return {};
        }
        return path;
    }

    bool wait(const std::vector<std::string>& w, std::string* error);
    bool openLog(const std::string& file, std::string* error);
};

// "500ms", "500 ms", "2.5s", "10 ticks": the words after "wait".
bool Session::wait(const std::vector<std::string>& w, std::string* error) {
    std::string amount, unit;
    if (w.size() == 2) {
        // Splits at the first character that can't belong to a number: "500ms" gives "500" and
        // "ms". A bare "500" leaves the unit empty, which is refused further down as unknown.
        size_t i = w[1].find_first_not_of("0123456789.+-eE");
        // A trailing "e" would be read as an exponent; units never start with one.
        amount = w[1].substr(0, i);
        unit = i == std::string::npos ? "" : w[1].substr(i);
    } else if (w.size() == 3) {
        amount = w[1];
        unit = w[2];
    } else {
        *error = "wait takes a time: \"wait 500ms\" or \"wait 10 ticks\"";
        return false;
    }
    double n = 0;
    // Zero is allowed and returns without a tick.
    if (!parseNumber(amount, n) || n < 0) {
        *error = "wait: not a time: " + amount;
        return false;
    }
    if (unit == "ms" || unit == "s") {
        // Time is rounded up to whole ticks: "2.5s" is 2500 ms, or 75 ticks at 30 fps. The loop is
        // like that of Engine::advance, but can be stopped between ticks.
        const double target = engine_.now() + (unit == "s" ? n * 1000 : n);
        while (engine_.now() < target - runtime::kTimeEpsilon)
            if (!tick(error)) return false;
    } else if (unit == "tick" || unit == "ticks") {
        if (n != std::floor(n)) {
            *error = "wait: ticks are whole numbers";
            return false;
        }
        // Counting in double avoids converting n, which may be larger than an int can hold.
        for (double i = 0; i < n; ++i)
            if (!tick(error)) return false;
    } else {
        *error = "wait: unknown unit \"" + unit + "\" (ms, s or ticks)";
        return false;
    }
    return true;
}

bool Session::openLog(const std::string& file, std::string* error) {
    const std::string path = target("log", file, error);
    if (path.empty()) return false;
    // Opening closes the previous log first, so after a failure no log is open.
    if (!log_.open(path)) {
        *error = "log: could not write " + path;
        return false;
    }
    // A file is listed only once it has been opened or written with success.
    result_.written.push_back(path);
    return true;
}

// Reads count words starting at index from and appends them to out, which is not cleared. A
// missing word and a malformed one both fail, but only the latter is quoted: "tap 10 x" reports
// got "x".
bool parsePoints(const std::vector<std::string>& w, size_t from, size_t count, std::vector<float>& out,
                 std::string* error) {
    for (size_t i = from; i < from + count; ++i) {
        double v = 0;
        if (i >= w.size() || !parseNumber(w[i], v)) {
            *error = w[0] + ": expected a number" + (i < w.size() ? ", got \"" + w[i] + "\"" : "");
            return false;
        }
        out.push_back(static_cast<float>(v));
    }
    return true;
}

// Splits the line, echoes it, then tries the commands in turn. Each one returns true on success or
// sets *error and returns false, which ends the script.
bool Session::run(const std::string& line, std::string* error) {
    std::vector<std::string> w;
    {
        // Words are split at white space with no quoting, so a file name can't contain spaces. A
        // comment starts only at a word that begins with '#': "a#b" stays whole.
        std::istringstream in(line);
        for (std::string word; in >> word;) {
            if (word[0] == '#') break;
            w.push_back(word);
        }
    }
    if (w.empty()) return true;
    // Echoed before it runs, so a line that fails still shows up.
    if (options_.log) options_.log(line);
    // Does nothing while no log is open. A "log FILE" line is therefore noted in the previous log,
    // if there was one, and not in the new file.
    log_.note("> " + line);
    const std::string& cmd = w[0];
    // Counts the arguments without the command word. w is not empty here, so the subtraction can't
    // wrap round.
    auto arity = [&](size_t lo, size_t hi, const char* form) {
        if (w.size() - 1 >= lo && w.size() - 1 <= hi) return true;
        *error = std::string("usage: ") + form;
        return false;
    };

    if (cmd == "wait") return wait(w, error);

    // Sends one phase and takes no tick, so scripts can place several touches at the same moment
    // and must wait between them themselves.
    if (cmd == "touch") {
        if (!arity(3, 3, "touch began|moved|ended|cancelled X Y")) return false;
        static const std::pair<const char*, TouchPhase> phases[] = {{"began", TouchPhase::Began},
                                                                     {"moved", TouchPhase::Moved},
                                                                     {"ended", TouchPhase::Ended},
                                                                     {"cancelled", TouchPhase::Cancelled}};
        for (const auto& [name, phase] : phases) {
            if (w[1] != name) continue;
            std::vector<float> p;
            if (!parsePoints(w, 2, 2, p, error)) return false;
            engine_.touch(phase, p[0], p[1]);
            return true;
        }
        *error = "touch: unknown phase \"" + w[1] + "\"";
        return false;
    }

    if (cmd == "tap") {
        std::vector<float> p;
        if (!arity(2, 2, "tap X Y") || !parsePoints(w, 1, 2, p, error)) return false;
        engine_.touch(TouchPhase::Began, p[0], p[1]);
        // The tick puts the press and the release at different times. None follows the release;
        // time moves on only with a later command.
        if (!tick(error)) return false;
        engine_.touch(TouchPhase::Ended, p[0], p[1]);
        return true;
    }

    if (cmd == "drag") {
        std::vector<float> p;
        if (!arity(4, 5, "drag X1 Y1 X2 Y2 [steps]") || !parsePoints(w, 1, 4, p, error)) return false;
        double steps = 10;
        if (w.size() == 6 && (!parseNumber(w[5], steps) || steps < 1 || steps != std::floor(steps))) {
            *error = "drag: steps must be a whole number from 1";
            return false;
        }
        engine_.touch(TouchPhase::Began, p[0], p[1]);
        const int n = static_cast<int>(steps);
        // One move per tick, evenly spaced: from X 0 to 100 in 4 steps the moves are at 25, 50, 75
        // and 100. At the last step k is exactly 1, so the end point is reached without rounding
        // error.
        for (int i = 1; i <= n; ++i) {
            if (!tick(error)) return false;
            float k = static_cast<float>(i) / n;
            engine_.touch(TouchPhase::Moved, p[0] + (p[2] - p[0]) * k, p[1] + (p[3] - p[1]) * k);
        }
        // The release comes a tick after the last move, at the same point, so a drag takes steps +
        // 1 ticks in all.
        if (!tick(error)) return false;
        engine_.touch(TouchPhase::Ended, p[2], p[3]);
        return true;
    }

    if (cmd == "key") {
        if (!arity(1, 1, "key NAME")) return false;
        bool known = false;
        std::string names;
        // Goes on after a match because it also collects the names for the error message.
        for (std::string_view k : kKeyNames) {
            known = known || w[1] == k;
            names += (names.empty() ? "" : ", ") + std::string(k);
        }
        if (!known) {
            *error = "key: unknown key \"" + w[1] + "\" (the keys are " + names + ")";
            return false;
        }
        // The key is held for one tick.
        engine_.key(w[1], KeyPhase::Down);
        if (!tick(error)) return false;
        engine_.key(w[1], KeyPhase::Up);
        return true;
    }

    if (cmd == "screenshot") {
        if (!arity(1, 1, "screenshot FILE.png")) return false;
        std::string path = target(cmd, w[1], error);
        if (path.empty()) return false;
        if (!engine_.screenshot(path)) {
            *error = "screenshot: could not write " + path;
            return false;
        }
        result_.written.push_back(path);
        return true;
    }

    if (cmd == "dump") {
        if (!arity(1, 1, "dump FILE.txt")) return false;
        std::string path = target(cmd, w[1], error);
        if (path.empty()) return false;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << engine_.dumpTree();
        // Closed before the check, since buffered text may reach the disk only now and a failed
        // write would otherwise go unseen. A file that could not be opened is caught by the same
        // test.
        out.close();
        if (!out) {
            *error = "dump: could not write " + path;
            return false;
        }
        result_.written.push_back(path);
        return true;
    }

    if (cmd == "log") {
        if (!arity(1, 1, "log FILE")) return false;
        return openLog(w[1], error);
    }

    *error = "unknown command \"" + cmd + "\"";
    return false;
}

ScriptResult runLines(Engine& engine, std::istream& script, const ScriptOptions& options,
                      const std::string& scriptPath) {
    ScriptResult result;
    Session session(engine, options, scriptPath, result);
    std::string line;
    for (int number = 1; std::getline(script, line); ++number) {
        // For scripts with Windows line ends: the word split would skip the '\r', but the echoed
        // line and the log would carry it.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string error;
        // Asked before each line as well, because commands such as "touch" never reach the check
        // in tick(). A stop is reported as not ok, with the line that was about to run.
        if (options.stopRequested && options.stopRequested()) {
            result.stopped = true;
            error = "stopped";
        }
        if (result.stopped || !session.run(line, &error)) {
            result.ok = false;
            result.line = number;
            result.error = error;
            return result;
        }
    }
    return result;
}

// The type the language lets a signal handler write. It is shared by all StopOnSignals objects.
volatile std::sig_atomic_t gStopSignal = 0;

// Only stores the number; little else is allowed inside a handler. The session notices it when it
// next asks stopRequested, if the caller has connected the two.
extern "C" void noteStopSignal(int signal) { gStopSignal = signal; }

}  // namespace

bool EventLog::open(const std::string& file) {
    // Ends any earlier log first, so this object is not registered twice as an observer.
    close();
    out_.open(file, std::ios::binary | std::ios::trunc);
    if (!out_) {
        out_.close();
        return false;
    }
    // Set only on success, because the session compares this path with the files that commands
    // want to write.
    path_ = file;
    engine_.addObserver(this);
    return true;
}

void EventLog::close() {
    // An open file also means a registered observer, so closing twice does no harm.
    if (!out_.is_open()) return;
    engine_.removeObserver(this);
    out_.close();
    path_.clear();
}

// Notes carry the present virtual time, events the time passed along with them.
void EventLog::note(const std::string& text) { write(engine_.now(), text); }

void EventLog::onEvent(const EngineEvent& event, double atMs) { write(atMs, describe(event)); }

void EventLog::write(double atMs, const std::string& text) {
    if (!out_.is_open()) return;
    char at[32];
    // Pads the time so the columns line up: 1500 becomes "   1500.0ms ". A number too long for the
    // buffer is cut off, not written past its end.
    std::snprintf(at, sizeof at, "%9.1fms ", atMs);
    out_ << at << text << '\n';
    out_.flush();  // a session that is killed keeps what it logged
}

// With no script path given, the check against writing over the script has nothing to compare and
// lets every file through.
ScriptResult runScript(Engine& engine, std::istream& script, const ScriptOptions& options) {
    return runLines(engine, script, options, {});
}

// The path is passed on so that commands can refuse to overwrite the script. When it can't be
// read, no command runs and no line number is set.
ScriptResult runScriptFile(Engine& engine, const std::string& path, const ScriptOptions& options) {
    std::ifstream in(path);
    if (!in) {
        ScriptResult r;
        r.ok = false;
        r.error = "cannot read script " + path;
        return r;
    }
    return runLines(engine, in, options, path);
}

// Forgets an earlier signal, then installs the handler and keeps the previous ones. While the
// object lives, SIGINT and SIGTERM set a flag instead of ending the process, so something has to
// poll requested().
StopOnSignals::StopOnSignals() {
    gStopSignal = 0;
    struct sigaction action{};
    action.sa_handler = noteStopSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, &oldInt_);
    ::sigaction(SIGTERM, &action, &oldTerm_);
}

// Puts the previous handlers back, so nested objects must end in the reverse order of their
// creation.
StopOnSignals::~StopOnSignals() {
    ::sigaction(SIGINT, &oldInt_, nullptr);
    ::sigaction(SIGTERM, &oldTerm_, nullptr);
}

bool StopOnSignals::requested() const { return gStopSignal != 0; }

// The last signal noted, or 0 when there was none.
int StopOnSignals::signal() const { return gStopSignal; }

}  // namespace eng
