/*
 * Ties each font family to the font files that serve it and puts those files, their licences and a
 * text registry into the asset folder. build() makes the table, fontFiles() keeps the one shared
 * copy, and writeFonts() walks it, asking installedPath() where each file lies on this machine. A
 * missing font or licence ends the run with an exception. The registry is written last, so such a
 * failure can leave fonts copied without a new fonts.txt.
 */
#include "gen/fonts.hpp"

#include "gen/canvas.hpp"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace gen {
namespace {

const std::string kNoto = "/usr/share/fonts/truetype/noto/";
const std::string kCjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";

std::vector<FontFile> build() {
    std::vector<FontFile> list;
    auto add = [&](std::string family, std::string file, int index, std::string langs, std::string package,
                   std::vector<std::string> sources) {
        list.push_back({std::move(family), std::move(file), index, std::move(langs), std::move(package),
                        std::move(sources)});
    };
    // The CJK collection holds the Japanese, Korean, simplified and traditional
    // Chinese faces at indices 0 to 3.
    for (const std::string family : {"PrintBold", "CoolveticaRg-Regular", "system"}) {
        // The family's own face goes in first and is the one entry with empty languages, which is
        // how writeFonts() tells it from the fallbacks.
        if (family == "PrintBold")
            add(family, "ComicNeue-Bold.otf", 0, "", "fonts-comic-neue",
                {"/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf"});
        else if (family == "CoolveticaRg-Regular")
            add(family, "Quicksand-Bold.ttf", 0, "", "fonts-quicksand",
                {"/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf"});
        else
            add(family, "NotoSans-Regular.ttf", 0, "", "fonts-noto-core", {kNoto + "NotoSans-Regular.ttf"});
        // Only "system" takes the regular weights; the CJK entries below are bold for every
        // family.
        const bool bold = family != "system";
        add(family, bold ? "NotoSans-Bold.ttf" : "NotoSans-Regular.ttf", 0, "ru", "fonts-noto-core",
            {kNoto + (bold ? "NotoSans-Bold.ttf" : "NotoSans-Regular.ttf")});
        add(family, bold ? "NotoSansArabic-Bold.ttf" : "NotoSansArabic-Regular.ttf", 0, "ar", "fonts-noto-core",
            {kNoto + (bold ? "NotoSansArabic-Bold.ttf" : "NotoSansArabic-Regular.ttf")});
        add(family, "NotoSansCJK-Bold.ttc", 0, "ja", "fonts-noto-cjk", {kCjk});
        add(family, "NotoSansCJK-Bold.ttc", 1, "ko", "fonts-noto-cjk", {kCjk});
        add(family, "NotoSansCJK-Bold.ttc", 2, "zh-Hans", "fonts-noto-cjk", {kCjk});
        add(family, "NotoSansCJK-Bold.ttc", 3, "zh-Hant", "fonts-noto-cjk", {kCjk});
        // Any letter the family's own face lacks.
        add(family, bold ? "NotoSans-Bold.ttf" : "NotoSans-Regular.ttf", 0, "*", "fonts-noto-core",
            {kNoto + (bold ? "NotoSans-Bold.ttf" : "NotoSans-Regular.ttf")});
    }
    return list;
}

}  // namespace

const std::vector<FontFile>& fontFiles() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const std::vector<FontFile> list = build();
    return list;
}

std::string installedPath(const FontFile& font) {
    // The first path that exists wins, so the order of sources is the order of preference.
    for (const std::string& s : font.sources)
        if (std::filesystem::exists(s)) return s;
    return {};
}

void writeFonts(const std::string& assetDir) {
    namespace fs = std::filesystem;
    const std::string dir = assetDir + "/fonts";
    fs::create_directories(dir + "/licences");
    // Several entries share a file or a package; the sets reduce each to a single copy.
    std::set<std::string> copied, packages;
    // The engine's font registry: "family = file" gives a family its own face,
    // "fallback = file[#face]" lines, in order, serve the letters a family's face
    // lacks (Cyrillic, Arabic, Chinese, Japanese, Korean).
    std::ostringstream txt;
    txt << "# Fonts of the game, from Debian packages (licences in licences/).\n"
           "# family = file; fallback = file[#face of a collection], tried in order.\n";
    std::set<std::string> fallbacks;
    for (const FontFile& f : fontFiles()) {
        // Looked up for every entry, even one whose file is already copied.
        const std::string src = installedPath(f);
        if (src.empty())
            throw std::runtime_error("font " + f.file + " not found: install the Debian package " + f.package +
                                     " (scripts/install-deps)");
        // insert().second is true only the first time a name is seen: the CJK collection stands in
        // the table twelve times but is copied once.
        if (copied.insert(f.file).second) fs::copy_file(src, dir + "/" + f.file, fs::copy_options::overwrite_existing);
        packages.insert(f.package);
        if (f.languages.empty()) {
            txt << f.family << " = " << f.file << '\n';
        } else if (f.family == "PrintBold" && f.languages != "*") {
            // One list for every family; the bold faces suit the game's bold type.
            const std::string entry = f.file + (f.file.ends_with(".ttc") ? "#" + std::to_string(f.index) : "");
            // Faces 1 to 3 of the collection get no line of their own. The result is three
            // fallbacks in table order: NotoSans-Bold.ttf, NotoSansArabic-Bold.ttf and
            // NotoSansCJK-Bold.ttc#0.
            if (fallbacks.insert(entry).second && f.index == 0) txt << "fallback = " << entry << '\n';
        }
    }
    for (const std::string& p : packages) {
        const std::string licence = "/usr/share/doc/" + p + "/copyright";
        if (!fs::exists(licence)) throw std::runtime_error("licence of " + p + " not found at " + licence);
        fs::copy_file(licence, dir + "/licences/" + p + ".txt", fs::copy_options::overwrite_existing);
    }
    // Binary mode keeps the line ends as plain newlines on every platform.
    std::ofstream out(dir + "/fonts.txt", std::ios::binary);
    out << txt.str();
    if (!out) throw std::runtime_error("cannot write " + dir + "/fonts.txt");
}

}  // namespace gen
