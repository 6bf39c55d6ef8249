// The scripted session driver.
#include <eng/driver.hpp>
#include <eng/engine.hpp>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace eng {

namespace {

bool parseNumber(const std::string& word, double& out) {
    if (word.empty()) return false;
    errno = 0;
    char* end = nullptr;
    out = std::strtod(word.c_str(), &end);
    return errno == 0 && end == word.c_str() + word.size() && std::isfinite(out);
}

std::string pathFor(const ScriptOptions& options, const std::string& file) {
    std::filesystem::path p(file);
    if (p.is_absolute() || options.outputDir.empty()) return p.string();
    return (std::filesystem::path(options.outputDir) / p).string();
}

// "500ms", "500 ms", "2.5s", "10 ticks": the words after "wait".
bool parseWait(const std::vector<std::string>& w, Engine& engine, std::string* error) {
    std::string amount, unit;
    if (w.size() == 2) {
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
    if (!parseNumber(amount, n) || n < 0) {
        *error = "wait: not a time: " + amount;
        return false;
    }
    if (unit == "ms") {
        engine.advance(n);
    } else if (unit == "s") {
        engine.advance(n * 1000);
    } else if (unit == "tick" || unit == "ticks") {
        if (n != std::floor(n)) {
            *error = "wait: ticks are whole numbers";
            return false;
        }
        for (long i = 0; i < static_cast<long>(n); ++i) engine.step();
    } else {
        *error = "wait: unknown unit \"" + unit + "\" (ms, s or ticks)";
        return false;
    }
    return true;
}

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

}  // namespace

bool runScriptCommand(Engine& engine, const std::string& line, const ScriptOptions& options, std::string* error,
                      std::vector<std::string>* written) {
    std::string scratch;
    if (!error) error = &scratch;
    std::vector<std::string> w;
    {
        std::istringstream in(line);
        for (std::string word; in >> word;) {
            if (word[0] == '#') break;
            w.push_back(word);
        }
    }
    if (w.empty()) return true;
    if (options.log) options.log(line);
    const std::string& cmd = w[0];
    auto arity = [&](size_t lo, size_t hi, const char* form) {
        if (w.size() - 1 >= lo && w.size() - 1 <= hi) return true;
        *error = std::string("usage: ") + form;
        return false;
    };

    if (cmd == "wait") return parseWait(w, engine, error);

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
            engine.touch(phase, p[0], p[1]);
            return true;
        }
        *error = "touch: unknown phase \"" + w[1] + "\"";
        return false;
    }

    if (cmd == "tap") {
        std::vector<float> p;
        if (!arity(2, 2, "tap X Y") || !parsePoints(w, 1, 2, p, error)) return false;
        engine.touch(TouchPhase::Began, p[0], p[1]);
        engine.step();
        engine.touch(TouchPhase::Ended, p[0], p[1]);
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
        engine.touch(TouchPhase::Began, p[0], p[1]);
        const int n = static_cast<int>(steps);
        for (int i = 1; i <= n; ++i) {
            engine.step();
            float k = static_cast<float>(i) / n;
            engine.touch(TouchPhase::Moved, p[0] + (p[2] - p[0]) * k, p[1] + (p[3] - p[1]) * k);
        }
        engine.step();
        engine.touch(TouchPhase::Ended, p[2], p[3]);
        return true;
    }

    if (cmd == "key") {
        if (!arity(1, 1, "key NAME")) return false;
        engine.key(w[1], KeyPhase::Down);
        engine.step();
        engine.key(w[1], KeyPhase::Up);
        return true;
    }

    if (cmd == "screenshot") {
        if (!arity(1, 1, "screenshot FILE.png")) return false;
        std::string path = pathFor(options, w[1]);
        if (!engine.screenshot(path)) {
            *error = "screenshot: could not write " + path;
            return false;
        }
        if (written) written->push_back(path);
        return true;
    }

    if (cmd == "dump") {
        if (!arity(1, 1, "dump FILE.txt")) return false;
        std::string path = pathFor(options, w[1]);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << engine.dumpTree();
        out.close();
        if (!out) {
            *error = "dump: could not write " + path;
            return false;
        }
        if (written) written->push_back(path);
        return true;
    }

    *error = "unknown command \"" + cmd + "\"";
    return false;
}

ScriptResult runScript(Engine& engine, std::istream& script, const ScriptOptions& options) {
    ScriptResult result;
    std::string line;
    for (int number = 1; std::getline(script, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string error;
        if (!runScriptCommand(engine, line, options, &error, &result.written)) {
            result.ok = false;
            result.line = number;
            result.error = error;
            return result;
        }
    }
    return result;
}

ScriptResult runScriptFile(Engine& engine, const std::string& path, const ScriptOptions& options) {
    std::ifstream in(path);
    if (!in) {
        ScriptResult r;
        r.ok = false;
        r.error = "cannot read script " + path;
        return r;
    }
    return runScript(engine, in, options);
}

}  // namespace eng
