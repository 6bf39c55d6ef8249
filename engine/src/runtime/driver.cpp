// The scripted session driver.
#include <eng/driver.hpp>
#include <eng/engine.hpp>
#include <eng/events.hpp>

#include "../services.hpp"
#include "runtime.hpp"

#include <algorithm>
#include <array>
#include <csignal>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

namespace eng {

namespace {

namespace fs = std::filesystem;

// The hardware keys of the devices the engine stands in for.
constexpr std::array<std::string_view, 5> kKeyNames = {"back", "menu", "search", "volumeUp", "volumeDown"};

// True only when the whole word is one finite number. strtod alone would take the 12 of "12px" and
// accept "inf" and "nan"; the end pointer and isfinite() turn those away. `out` may be changed
// even when the answer is false.
bool parseNumber(const std::string& word, double& out) {
    if (word.empty()) return false;
    // strtod sets errno on a range error but does not clear it on success, so an old value would
    // make a good number fail.
    errno = 0;
    char* end = nullptr;
    out = std::strtod(word.c_str(), &end);
    return errno == 0 && end == word.c_str() + word.size() && std::isfinite(out);
}

// Relative names go under the output folder, when there is one: "a.png" with the folder "out"
// becomes "out/a.png". Absolute names are kept.
std::string pathFor(const ScriptOptions& options, const std::string& file) {
    fs::path p(file);
    if (p.is_absolute() || options.outputDir.empty()) return p.string();
    return (fs::path(options.outputDir) / p).string();
}

// Whether two names lead to one file (false when either does not exist).
bool sameFile(const std::string& a, const std::string& b) {
    // Empty stands for no file: a script read from a stream has no path, and neither does a log
    // that is closed.
    if (a.empty() || b.empty()) return false;
    std::error_code ec;
    // Compares the files themselves rather than the spelling, so a link or a path with ".." in it
    // is still recognised. The error code keeps a missing file from throwing.
    return fs::equivalent(a, b, ec) && !ec;
}

bool endsWithPng(const std::string& file) {
    if (file.size() < 4) return false;
    std::string tail = file.substr(file.size() - 4);
    // tolower() is undefined for negative values, which a plain char may hold for bytes past 0x7F;
    // hence the cast.
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".png";
}

// The longest wait, and so the most ticks a command may take: a week.
constexpr double kLongestWaitMs = 7 * 24 * 3600 * 1000.0;
// Touches are in stage units; a point this far off the stage is a mistake (and
// would overflow the pixel arithmetic of a piece dragged there).
constexpr double kFarthestPoint = 10000;

// One line of the script, checked and ready to run.
struct Command {
    // Session::run() has a case for each of these, and a new kind needs one there as well as a
    // branch in Parser::parseWords().
    enum class Kind { Wait, Touch, Tap, Drag, Key, Screenshot, Dump, Log };
    Kind kind = Kind::Wait;
    std::string text;      // the line as written
    double waitMs = 0;     // a wait by time
    // Minus one means the wait is by time. "wait 0 ticks" stores 0, which is still a wait by ticks
    // and runs none.
    long long ticks = -1;  // a wait by ticks, or a drag's steps
    TouchPhase phase = TouchPhase::Began;
    // X and Y in turn: two numbers for a touch or a tap, four for a drag (start, then end).
    // Session::run() indexes them without a check, so the parser must have filled them.
    std::vector<float> points;
    std::string word;      // the key's name or the file's
};

// Reads a script's lines into commands, each checked; nothing runs here.
class Parser {
public:
    // The week's limit in ticks depends on the engine's rate: with a tick of 40 ms it is 604800000
    // / 40 = 15120000.
    explicit Parser(const Engine& engine) : mostTicks_(static_cast<long long>(kLongestWaitMs / engine.frameMs())) {}

    // One line into `command`: false when it holds none (blank, or a comment);
    // *error is set when it is wrong.
    bool parse(const std::string& line, Command& command, std::string* error) const {
        std::vector<std::string> w;
        {
            std::istringstream in(line);
            for (std::string word; in >> word;) {
                // Only a word that begins with # starts a comment; in "shot#1.png" it is part of
                // the name.
                if (word[0] == '#') break;
                w.push_back(word);
            }
        }
        if (w.empty()) return false;
        command = {};
        command.text = line;
        // The answer is not needed here: a wrong line still returns true, and the caller tells it
        // by *error, which must be empty when passed in.
        parseWords(w, command, error);
        return true;
    }

private:
    long long mostTicks_;

    // Picks the command by its first word and fills in only the fields that kind uses. Each false
    // return has set *error to a message that can be shown as it is.
    bool parseWords(const std::vector<std::string>& w, Command& c, std::string* error) const {
        const std::string& cmd = w[0];
        // Counts the words after the command's name, both bounds included.
        auto arity = [&](size_t lo, size_t hi, const char* form) {
            if (w.size() - 1 >= lo && w.size() - 1 <= hi) return true;
            *error = std::string("usage: ") + form;
            return false;
        };
        using K = Command::Kind;
        if (cmd == "wait") {
            c.kind = K::Wait;
            return wait(w, c, error);
        }
        if (cmd == "touch") {
            c.kind = K::Touch;
            if (!arity(3, 3, "touch began|moved|ended|cancelled X Y")) return false;
            static const std::pair<const char*, TouchPhase> phases[] = {{"began", TouchPhase::Began},
                                                                         {"moved", TouchPhase::Moved},
                                                                         {"ended", TouchPhase::Ended},
                                                                         {"cancelled", TouchPhase::Cancelled}};
            for (const auto& [name, phase] : phases) {
                if (w[1] != name) continue;
                c.phase = phase;
                // The numbers start at word 2, after the command and the phase.
                return points(w, 2, 2, c.points, error);
            }
            *error = "touch: unknown phase \"" + excerpt(w[1]) + "\"";
            return false;
        }
        if (cmd == "tap") {
            c.kind = K::Tap;
            // The word count is checked first, so a missing or extra word gets the usage line
            // rather than a complaint about one number.
            return arity(2, 2, "tap X Y") && points(w, 1, 2, c.points, error);
        }
        if (cmd == "drag") {
            c.kind = K::Drag;
            if (!arity(4, 5, "drag X1 Y1 X2 Y2 [steps]") || !points(w, 1, 4, c.points, error)) return false;
            double steps = 10;
            // Six words mean that the optional step count was given. It is checked as a double,
            // before the cast below, so a fraction or a value too large for the integer never
            // reaches that cast.
            if (w.size() == 6 && (!parseNumber(w[5], steps) || steps < 1 || steps > mostTicks_ ||
                                  steps != std::floor(steps))) {
                *error = "drag: steps must be a whole number from 1 to " + std::to_string(mostTicks_) +
                         " (a week of ticks), got \"" + excerpt(w[5]) + "\"";
                return false;
            }
            c.ticks = static_cast<long long>(steps);
            return true;
        }
        // The commands of one word: a key's name or a file's.
        static constexpr struct {
            const char* name;
            K kind;
            const char* form;
        } oneWord[] = {{"key", K::Key, "key NAME"},
                       {"screenshot", K::Screenshot, "screenshot FILE.png"},
                       {"dump", K::Dump, "dump FILE.txt"},
                       {"log", K::Log, "log FILE"}};
        // These take exactly one word as written. Words are split at white space and there is no
        // quoting, so a file name with a space in it fails the count.
        for (const auto& o : oneWord) {
            if (cmd != o.name) continue;
            c.kind = o.kind;
            if (!arity(1, 1, o.form)) return false;
            c.word = w[1];
            return wordFits(c, error);
        }
        *error = "unknown command \"" + excerpt(cmd) + "\"";
        return false;
    }

    // A key the devices have; a screenshot's name that says it is a PNG picture.
    static bool wordFits(const Command& c, std::string* error) {
        // Checked while parsing, so a misspelt key stops the script before it starts rather than
        // halfway through.
        if (c.kind == Command::Kind::Key &&
            std::find(kKeyNames.begin(), kKeyNames.end(), c.word) == kKeyNames.end()) {
            std::string names;
            for (std::string_view k : kKeyNames) names += (names.empty() ? "" : ", ") + std::string(k);
            *error = "key: unknown key \"" + excerpt(c.word) + "\" (the keys are " + names + ")";
            return false;
        }
        if (c.kind == Command::Kind::Screenshot && !endsWithPng(c.word)) {
            *error = "screenshot: \"" + excerpt(c.word) + "\" does not end in .png (screenshots are PNG pictures)";
            return false;
        }
        return true;
    }

    // "500ms", "500 ms", "2.5s", "10 ticks": the words after "wait".
    bool wait(const std::vector<std::string>& w, Command& c, std::string* error) const {
        std::string amount, unit;
        if (w.size() == 2) {
            // Splits at the first character that cannot belong to a number: "2.5s" gives the
            // amount "2.5" and the unit "s". With no such character the unit is empty, and a bare
            // "500" is turned down below as having an unknown unit.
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
        // A doubtful amount such as "1-2" or "10e" gets this far whole, and fails here because
        // strtod does not use all of it.
        if (!parseNumber(amount, n) || n < 0) {
            *error = "wait: not a time: " + excerpt(amount);
            return false;
        }
        if (unit == "ms" || unit == "s") {
            c.waitMs = unit == "s" ? n * 1000 : n;
            // Compared after the change to milliseconds, so one limit serves both units: 604800s
            // passes and 604801s does not.
            if (c.waitMs > kLongestWaitMs) {
                *error = "wait: at most a week (604800 s), got " + excerpt(w[1] + (w.size() == 3 ? " " + w[2] : ""));
                return false;
            }
            return true;
        }
        if (unit == "tick" || unit == "ticks") {
            if (n != std::floor(n)) {
                *error = "wait: ticks are whole numbers";
                return false;
            }
            // Must come before the cast: a double beyond the range of long long has no defined
            // conversion.
            if (n > mostTicks_) {
                *error = "wait: at most " + std::to_string(mostTicks_) + " ticks (a week), got " + excerpt(amount);
                return false;
            }
            // Setting this to zero or more is what makes the command a wait by ticks; waitMs stays
            // 0 and is not read.
            c.ticks = static_cast<long long>(n);
            return true;
        }
        *error = "wait: unknown unit \"" + excerpt(unit) + "\" (ms, s or ticks)";
        return false;
    }

    // Appends `count` numbers, starting at word `from`, to `out`. On a mistake those before it
    // stay in `out`, which does no harm because the caller gives the command up.
    static bool points(const std::vector<std::string>& w, size_t from, size_t count, std::vector<float>& out,
                       std::string* error) {
        for (size_t i = from; i < from + count; ++i) {
            double v = 0;
            // The index is tested first, so a missing word is reported without being read.
            if (i >= w.size() || !parseNumber(w[i], v)) {
                *error = w[0] + ": expected a number" + (i < w.size() ? ", got \"" + excerpt(w[i]) + "\"" : "");
                return false;
            }
            // Both ends are allowed: 10000 passes and 10000.5 does not.
            if (std::fabs(v) > kFarthestPoint) {
                *error = w[0] + ": a point's X and Y are from -10000 to 10000 stage units, got " + excerpt(w[i]);
                return false;
            }
            out.push_back(static_cast<float>(v));
        }
        return true;
    }
};

// One run of a script: the commands' shared state.
class Session {
public:
    // The engine, options and result are held by reference and must outlive the session. Events go
    // to the caller's log when the options give one, otherwise to the session's own.
    Session(Engine& engine, const ScriptOptions& options, std::string script, ScriptResult& result)
        : engine_(engine), options_(options), script_(std::move(script)), result_(result), ownLog_(engine),
          log_(options.eventLog ? *options.eventLog : ownLog_) {}

    // Runs one command; false (with *error set) when it failed or was stopped.
    bool run(const Command& command, std::string* error);

private:
    Engine& engine_;
    const ScriptOptions& options_;
    std::string script_;
    ScriptResult& result_;
    // Declared before log_, which may refer to it: members are built in this order.
    EventLog ownLog_;
    EventLog& log_;

    // One tick, unless a stop has been asked for.
    bool tick(std::string* error) {
        // Asked before each tick, so even a wait of a week ends within one tick of the request.
        // The flag in the result tells a stop from a command that failed.
        if (options_.stopRequested && options_.stopRequested()) {
            result_.stopped = true;
            *error = "stopped";
            return false;
        }
        engine_.step();
        return true;
    }

    // Stops at the first tick refused, with *error already set by tick().
    bool ticks(long long n, std::string* error) {
        for (long long i = 0; i < n; ++i)
            if (!tick(error)) return false;
        return true;
    }

    // The file a command may write, or "" (with *error set) when it must not.
    std::string target(const std::string& command, const std::string& file, std::string* error) {
        std::string path = pathFor(options_, file);
        // Writing would empty the file first, and the user's script would be lost.
        if (sameFile(path, script_)) {
            *error = command + ": " + path + " is the script being run; it is not written over";
            return {};
        }
        // The log command is let through, because EventLog::open() closes the old log before it
        // starts the file afresh. Any other command would cut the file short while the log is
        // still writing to it.
        if (sameFile(path, log_.path()) && command != "log") {
            *error = command + ": " + path + " is the open log; it is not written over";
            return {};
        }
        return path;
    }

    bool screenshot(const std::string& file, std::string* error);
    bool dump(const std::string& file, std::string* error);
    bool openLog(const std::string& file, std::string* error);
};

bool Session::screenshot(const std::string& file, std::string* error) {
    const std::string path = target("screenshot", file, error);
    if (path.empty()) return false;
    std::string why;
    // The reason is optional: when the engine gives none, the message ends after the path.
    if (!engine_.screenshot(path, &why)) {
        *error = "screenshot: could not write " + path + (why.empty() ? "" : " (" + why + ")");
        return false;
    }
    // Listed only after success, so the result names no file that failed.
    result_.written.push_back(path);
    return true;
}

bool Session::dump(const std::string& file, std::string* error) {
    const std::string path = target("dump", file, error);
    if (path.empty()) return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << engine_.dumpTree();
    // Closed before the test, because buffered text may reach the disk only now and a full disk
    // would show up here. A failed open is caught by the same test.
    out.close();
    if (!out) {
        *error = "dump: could not write " + path;
        return false;
    }
    result_.written.push_back(path);
    return true;
}

bool Session::openLog(const std::string& file, std::string* error) {
    const std::string path = target("log", file, error);
    if (path.empty()) return false;
    // Any earlier log is closed by this call even if the new file cannot be opened, so after a
    // failure nothing is being logged.
    if (!log_.open(path)) {
        *error = "log: could not write " + path;
        return false;
    }
    result_.written.push_back(path);
    return true;
}

// Carries out a command the parser has accepted, trusting its points and word. Touches, files and
// log changes take no time of their own; only waits, taps, drags and keys move the clock.
bool Session::run(const Command& c, std::string* error) {
    if (options_.log) options_.log(c.text);
    // Written before the command runs, so the events it causes follow it in the log. A "log"
    // command is therefore noted in the previous log, if one is open, and not in the one it opens.
    log_.note("> " + c.text);
    const std::vector<float>& p = c.points;
    using K = Command::Kind;
    switch (c.kind) {
    case K::Wait:
        if (c.ticks >= 0) return ticks(c.ticks, error);
        // Ends at the first tick that reaches the time: with ticks of 40 ms, 50 ms takes two. The
        // small allowance keeps a rounding error from adding another tick.
        for (const double until = engine_.now() + c.waitMs; engine_.now() < until - runtime::kTimeEpsilon;)
            if (!tick(error)) return false;
        return true;
    case K::Touch:
        engine_.touch(c.phase, p[0], p[1]);
        return true;
    case K::Tap:
        engine_.touch(TouchPhase::Began, p[0], p[1]);
        // A tick lies between press and release, so timers and listeners get to run while the
        // finger is down.
        if (!tick(error)) return false;
        engine_.touch(TouchPhase::Ended, p[0], p[1]);
        return true;
    case K::Drag:
        engine_.touch(TouchPhase::Began, p[0], p[1]);
        // Each move follows a tick, and one more tick precedes the release, so a drag of 4 steps
        // takes 5 ticks. From 0,0 to 100,50 its moves are at 25,12.5, then 50,25, then 75,37.5,
        // then 100,50.
        for (long long i = 1; i <= c.ticks; ++i) {
            if (!tick(error)) return false;
            // Divided as doubles because a float holds whole numbers exactly only up to 16777216,
            // and a drag may have more steps than that at a high frame rate.
            const float k = static_cast<float>(static_cast<double>(i) / static_cast<double>(c.ticks));
            engine_.touch(TouchPhase::Moved, p[0] + (p[2] - p[0]) * k, p[1] + (p[3] - p[1]) * k);
        }
        if (!tick(error)) return false;
        engine_.touch(TouchPhase::Ended, p[2], p[3]);
        return true;
    case K::Key:
        engine_.key(c.word, KeyPhase::Down);
        // The key stays down for one tick, as with a tap.
        if (!tick(error)) return false;
        engine_.key(c.word, KeyPhase::Up);
        return true;
    case K::Screenshot:
        return screenshot(c.word, error);
    case K::Dump:
        return dump(c.word, error);
    case K::Log:
        return openLog(c.word, error);
    }
    return false;
}

// The whole script is checked before any of it runs: a mistake on its last line
// stops it before the first line has moved the clock or written a file.
ScriptResult runLines(Engine& engine, std::istream& script, const ScriptOptions& options,
                      const std::string& scriptPath) {
    ScriptResult result;
    const Parser parser(engine);
    std::vector<std::pair<int, Command>> commands;
    std::string line;
    // Counts every line, blank ones and comments too, so the number reported is the one an editor
    // shows.
    for (int number = 1; std::getline(script, line); ++number) {
        // Splitting into words would skip the carriage return anyway, but the line is also kept as
        // text and logged.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        Command command;
        std::string error;
        if (!parser.parse(line, command, &error)) continue;
        // The first mistake ends the run; later lines are not looked at.
        if (!error.empty()) {
            result.ok = false;
            result.line = number;
            result.error = error;
            return result;
        }
        commands.emplace_back(number, std::move(command));
    }
    // Made only once every line has parsed. It writes to `result` directly, so files already
    // written stay listed there when a later command fails.
    Session session(engine, options, scriptPath, result);
    for (const auto& [number, command] : commands) {
        std::string error;
        // Commands that take no tick never ask about a stop themselves, so it is asked here
        // between commands as well. The line reported is then that of the first command not run.
        if (options.stopRequested && options.stopRequested()) {
            result.stopped = true;
            error = "stopped";
        }
        if (result.stopped || !session.run(command, &error)) {
            result.ok = false;
            result.line = number;
            result.error = error;
            return result;
        }
    }
    return result;
}

// The largest script read: far more than any session needs, and a stop for a file
// that never ends.
constexpr size_t kLargestScript = 16u << 20;

// The whole script, or why it cannot be read. A folder or a device is refused;
// a pipe is read to its end.
std::string readScript(const std::string& path, std::string& text) {
    // Fills `text` and gives an empty string on success, so the caller takes any other answer as
    // the reason for failure.
    const detail::ReadTrouble t = detail::readWhole(path, text, true, kLargestScript);
    switch (t.kind) {
    case detail::ReadTrouble::None:
        return "";
    case detail::ReadTrouble::Folder:
        return "it is a folder";
    case detail::ReadTrouble::NotAFile:
        return "it is not a file";
    case detail::ReadTrouble::TooLarge:
        return "it is larger than 16 MiB";
    case detail::ReadTrouble::Missing:
    case detail::ReadTrouble::Unreadable:
        break;
    }
    // For a missing or unreadable file the reader's own message is passed on.
    return t.error;
}

// Of this type because a signal handler may interrupt the program anywhere, and this is a kind of
// object it may write to. The value is 0 when no signal has come.
volatile std::sig_atomic_t gStopSignal = 0;

// Does nothing but store the number: printing, allocating or locking is not allowed in a handler
// that may have interrupted the same work.
extern "C" void noteStopSignal(int signal) { gStopSignal = signal; }

}  // namespace

// Starts the file empty and begins to observe the engine. The log is an observer exactly while its
// file is open; closing first keeps that true, so opening twice does not register it twice.
bool EventLog::open(const std::string& file) {
    close();
    out_.open(file, std::ios::binary | std::ios::trunc);
    if (!out_) {
        out_.close();
        return false;
    }
    // Set only once the file is open; Session::target() compares against it to protect the log.
    path_ = file;
    engine_.addObserver(this);
    return true;
}

void EventLog::close() {
    // Makes a second call harmless, and keeps an observer that was never added from being removed.
    if (!out_.is_open()) return;
    engine_.removeObserver(this);
    out_.close();
    path_.clear();
}

void EventLog::note(const std::string& text) { write(engine_.now(), text); }

// Uses the time that came with the event, not the clock at the moment of writing.
void EventLog::onEvent(const EngineEvent& event, double atMs) { write(atMs, describe(event)); }

void EventLog::write(double atMs, const std::string& text) {
    if (!out_.is_open()) return;
    char at[32];
    // Right-aligned in nine places so that the lines stay in columns: 1500 ms becomes three spaces
    // and "1500.0ms". Longer times widen the column and are not cut.
    std::snprintf(at, sizeof at, "%9.1fms ", atMs);
    out_ << at << text << '\n';
    out_.flush();  // a session that is killed keeps what it logged
}

ScriptResult runScript(Engine& engine, std::istream& script, const ScriptOptions& options) {
    // A stream has no path, so there is no script file to guard against being written over.
    return runLines(engine, script, options, {});
}

ScriptResult runScriptFile(Engine& engine, const std::string& path, const ScriptOptions& options) {
    std::string text;
    // The file is read to its end before anything is parsed, so a failure here has no line to
    // report and the engine has not moved.
    if (const std::string why = readScript(path, text); !why.empty()) {
        ScriptResult r;
        r.ok = false;
        r.error = "cannot read script " + path + ": " + why;
        return r;
    }
    std::istringstream in(std::move(text));
    // The path goes along so that the commands can refuse to write over the script.
    return runLines(engine, in, options, path);
}

// Takes over SIGINT and SIGTERM for as long as the object lives and keeps the earlier handlers for
// the destructor. Several of these objects share one flag, and making one clears it.
StopOnSignals::StopOnSignals() {
    gStopSignal = 0;
    struct sigaction action{};
    action.sa_handler = noteStopSignal;
    // No further signals are held back while the handler runs.
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, &oldInt_);
    ::sigaction(SIGTERM, &action, &oldTerm_);
}

// Puts back what was found at construction, so nested objects must end in the reverse order of
// their making. The flag keeps its value.
StopOnSignals::~StopOnSignals() {
    ::sigaction(SIGINT, &oldInt_, nullptr);
    ::sigaction(SIGTERM, &oldTerm_, nullptr);
}

// Only reads the flag, so it is cheap enough to ask before each tick.
bool StopOnSignals::requested() const { return gStopSignal != 0; }

// The number of the latest signal, or 0 when none has come since the last object was made.
int StopOnSignals::signal() const { return gStopSignal; }

}  // namespace eng
