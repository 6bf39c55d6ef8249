/*
 * Turns the program's arguments into a CommandLine and supplies the text and folders that go with
 * it. Problems come back as strings, in the error field or as a return value, and nothing here
 * prints or exits. Parsing neither checks the assets folder nor fills in a default data folder;
 * both are separate calls left to the caller. No state is shared, but parsing and usage need the
 * same acceptsScript for the help to match what is accepted.
 */
#include "app/cli.hpp"

#include "text/language.hpp"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace app {

Locale localeFromCode(std::string_view code) {
    Locale locale;
    locale.identifier = std::string(code);
    // Without a "_", find gives npos and substr keeps the whole code: "zh_Hans_CN" gives "zh", but
    // "pt-BR" stays "pt-BR".
    locale.language = std::string(code.substr(0, code.find('_')));
    return locale;
}

CommandLine parseCommandLine(int argc, char** argv, bool acceptsScript) {
    CommandLine cl;
#ifdef SKALLOWIN_ASSET_DIR
    // Set before the loop so that --assets can override it.
    cl.host.assetDir = SKALLOWIN_ASSET_DIR;
#endif
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Steps i past the value, so the loop never sees it as an option. Whatever follows is
        // taken, even text starting with "-".
        auto value = [&](const char* option) -> std::string {
            if (i + 1 >= argc) {
                cl.error = std::string(option) + " needs a value";
                return {};
            }
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            cl.help = true;
        } else if (arg == "--assets") {
            cl.host.assetDir = value("--assets");
        } else if (arg == "--data") {
            cl.host.dataDir = value("--data");
        } else if (arg == "--size") {
            // "1920x1280": the window (or the headless screen) in device pixels.
            const std::string v = value("--size");
            const size_t x = v.find('x');
            int w = 0, h = 0;
            // Each number must end exactly where its part ends, so "1920x1280x2" fails at the
            // second "x". An overflowing number leaves w or h at 0, which the lower bound rejects.
            const bool ok = x != std::string::npos &&
                            std::from_chars(v.data(), v.data() + x, w).ptr == v.data() + x &&
                            std::from_chars(v.data() + x + 1, v.data() + v.size(), h).ptr == v.data() + v.size() &&
                            w >= 1 && h >= 1 && w <= 8192 && h <= 8192;
            if (ok) {
                cl.host.windowWidth = w;
                // An error already set means the value was missing, and that message is kept.
                cl.host.windowHeight = h;
            } else if (cl.error.empty()) {
                cl.error = "--size takes WIDTHxHEIGHT in pixels, 1 to 8192 each, such as 1920x1280";
            }
        } else if (arg == "--locale") {
            const Locale locale = localeFromCode(value("--locale"));
            cl.host.localeLanguage = locale.language;
            cl.host.localeIdentifier = locale.identifier;
        } else if (acceptsScript && arg == "--log") {
            // Only the first plain argument becomes the script; a second one, or an empty one,
            // falls through to the error below.
            cl.eventLog = value("--log");
        } else if (acceptsScript && !arg.empty() && arg[0] != '-' && cl.script.empty()) {
            cl.script = arg;
        } else {
            cl.error = "unknown argument: " + arg;
        }
        // Stops at the first error, so a later argument cannot overwrite its message.
        if (!cl.error.empty()) return cl;
    }
    // --help alone is valid without a script.
    if (acceptsScript && cl.script.empty() && !cl.help) cl.error = "no script file given";
    return cl;
}

std::string usage(const std::string& program, bool acceptsScript) {
    std::string u = "usage: " + program + " [--assets DIR] [--data DIR] [--locale CODE] [--size WxH]";
    if (acceptsScript) u += " [--log FILE] SCRIPT";
    u += "\n  --assets DIR   artwork, sounds and fonts (default: the build's assets)\n"
         "  --data DIR     settings and rating counter (default: ";
    u += acceptsScript ? "a fresh temporary folder" : "the user's data folder";
    u += ")\n  --locale CODE  device locale such as fr, fr_CA, zh_Hans_CN, pt-BR (default: the system's);\n"
         "                 texts in " + std::to_string(text::languageCodes.size()) + " languages: ";
    for (size_t i = 0; i < text::languageCodes.size(); ++i) {
        // Breaks the line before the tenth code to keep the list narrow.
        if (i > 0) u += i == 9 ? ",\n                 " : ", ";
        u += text::languageCodes[i];
    }
    u += "; any other locale shows English\n"
         "  --size WxH     screen size in pixels, such as 1920x1280 (\"@4x\" art) (default: 960x640)\n";
    if (acceptsScript) u += "  --log FILE     the session log from launch on (as the script's \"log FILE\")\n";
    return u;
}

std::string assetFolderProblem(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::string what;
    if (dir.empty()) {
        what = "no assets folder is given";
    } else if (!fs::exists(dir, ec)) {
        // A path that cannot be examined also lands here, since exists then returns false.
        what = "the assets folder " + dir + " does not exist";
    } else if (!fs::is_directory(dir, ec)) {
        what = "the assets folder " + dir + " is not a folder";
    } else {
        bool anyFile = false;
        // The error_code forms keep a failing walk from throwing; it ends the loop instead, and
        // the folder counts as empty unless a file was already found.
        for (auto it = fs::recursive_directory_iterator(dir, fs::directory_options::skip_permission_denied, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (it->is_regular_file(ec)) {
                // One file at any depth is enough; a tree of empty subfolders is not.
                anyFile = true;
                break;
            }
        }
        if (anyFile) return {};
        what = "the assets folder " + dir + " has no assets";
    }
    return what +
           ": build them with \"make build\" (or \"cmake --build BUILD --target assets\"), or give the "
           "folder that holds them with --assets DIR";
}

std::string defaultDataDir() {
    namespace fs = std::filesystem;
    fs::path base;
    // A variable set to an empty string counts as unset, which avoids a path relative to the
    // working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = fs::path(home) / ".local" / "share";
    else
        base = fs::temp_directory_path();
    fs::path dir = base / "skallowin";
    std::error_code ec;
    // The path is returned whether or not the folder could be created.
    fs::create_directories(dir, ec);
    return dir.string();
}

}  // namespace app
