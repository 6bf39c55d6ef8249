// assetgen <asset folder>: makes every picture, mask, outline, sprite sheet,
// sound, music file and font the game loads (see assetgen/manifest.hpp), in
// parallel, with the same bytes on every run.
#include "gen/art.hpp"
#include "gen/audio.hpp"
#include "gen/compose.hpp"
#include "gen/fonts.hpp"
#include "gen/masks.hpp"
#include "gen/text.hpp"

#include "assetgen/manifest.hpp"
#include "assetgen/piececut.hpp"
#include "scenes/puzzles/definitions.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// The name serves only to label the job's error message.
struct Job {
    std::string name;
    std::function<void()> run;
};

// Sprite sheet art: every frame drawn in its source box and copied into its
// rectangle of the sheet, at each density.
void writeSheet(const std::string& dir, const gen::SheetArt& art) {
    const eng::SheetDefinition& sheet = art.sheet->sheet;
    for (int density : {1, 2, 4}) {
        gen::Surface s = gen::render(sheet.sheetContentWidth, sheet.sheetContentHeight, density, [&](cairo_t* cr) {
            for (int n = 1; n <= sheet.frameCount(); ++n) {
                const eng::SheetFrame& f = sheet.frame(n);
                cairo_save(cr);
                // The clip is set before the shift, in sheet coordinates, so a frame cannot spill
                // into its neighbours.
                cairo_rectangle(cr, f.x, f.y, f.width, f.height);
                cairo_clip(cr);
                // Maps the source box onto the sheet: with f.x 100 and sourceX 5 the shift is 95,
                // so art drawn at 5 lands at 100.
                cairo_translate(cr, f.x - f.sourceX, f.y - f.sourceY);
                gen::drawFrame(cr, art, n);
                cairo_restore(cr);
            }
        });
        gen::writePng(s, dir + "/" + assetgen::densityFileName(art.file, density));
    }
}

void writeImage(const std::string& dir, const gen::ImageArt& art) {
    for (int density : {1, 2, 4})
        gen::writeImage(gen::render(art.width, art.height, density, art.draw),
                        dir + "/" + assetgen::densityFileName(art.file, density));
}

// Who loads each file, with the puzzle scenes' uses resolved from their definitions.
std::string usersOf(const assetgen::Asset& asset) {
    // The set removes repeats, as several entries can resolve to the same puzzle, and fixes the
    // order. It sorts as text, so puzzle10 comes before puzzle2.
    std::set<std::string> out;
    for (const std::string& u : asset.users) {
        if (u.rfind("puzzle:", 0) != 0) {
            out.insert(u);
            continue;
        }
        const std::string what = u.substr(7);
        for (int n = 1; n <= 12; ++n) {
            const puzzle::scenedefinition d = gen::pictureDefinition(n);
            bool uses = false;
            // The number follows the seven letters, so "waveset3" asks for wave set 3. std::stoi
            // throws if no number is there, and the job is then reported as failed.
            if (what.rfind("waveset", 0) == 0)
                uses = d.waveset == std::stoi(what.substr(7));
            else if (what == "backdrop")
                uses = asset.file == "skerrowsprites/" + d.backdrop;
            else
                uses = d.shows(what);
            if (uses) out.insert("puzzle" + std::to_string(n));
        }
    }
    std::string s;
    for (const std::string& u : out) s += (s.empty() ? "" : ",") + u;
    return s.empty() ? "none" : s;
}

void writeManifestList(const std::string& dir) {
    // Binary mode prevents newline translation, which would change the bytes on some platforms.
    std::ofstream out(dir + "/manifest.txt", std::ios::binary);
    out << "# file\tcontent size\tdensities\tloaded by\n";
    for (const assetgen::Asset& a : assetgen::manifest()) {
        std::string dens;
        for (int d : a.densities) dens += (dens.empty() ? "" : ",") + std::to_string(d);
        out << a.file << '\t' << a.width << 'x' << a.height << '\t' << dens << '\t' << usersOf(a) << '\n';
    }
}

}  // namespace

// Builds the whole job list first, lets a pool of threads work through it, and then checks the
// results against the manifest. Returns 2 for wrong usage, 1 if a job failed or a file is absent,
// and 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: assetgen <asset folder>\n");
        return 2;
    }
    const std::string dir = argv[1];
    const auto started = std::chrono::steady_clock::now();
    std::filesystem::create_directories(dir);

    std::vector<Job> jobs;
    // The largest first, so the pool ends together.
    for (int scene = 1; scene <= 12; ++scene)
        jobs.push_back({"puzzle" + std::to_string(scene), [dir, scene] { gen::writeScenePicture(dir, scene); }});
    jobs.push_back({"ocean.mp3", [dir] { gen::writeMusic(dir); }});
    for (int count : assetgen::pieceCounts()) {
        jobs.push_back({std::to_string(count) + " masks", [dir, count] { gen::writeMasks(dir, count); }});
        jobs.push_back({std::to_string(count) + "outline", [dir, count] { gen::writeOutline(dir, count); }});
    }
    // The job keeps a reference to the art and not a copy, so the list behind it has to live until
    // the pool has been joined. The same holds for the images below.
    for (const gen::SheetArt& art : gen::sheetArt())
        jobs.push_back({art.file, [dir, &art] { writeSheet(dir, art); }});
    for (const gen::ImageArt& art : gen::imageArt())
        jobs.push_back({art.file, [dir, &art] { writeImage(dir, art); }});
    for (const std::string& sound : gen::soundNames())
        jobs.push_back({sound, [dir, sound] { gen::writeSound(dir, sound); }});
    jobs.push_back({"fonts", [dir] { gen::writeFonts(dir); }});
    jobs.push_back({"manifest.txt", [dir] { writeManifestList(dir); }});

    // Each increment hands an index to exactly one thread. The job list itself needs no lock
    // because it no longer changes once the threads start.
    std::atomic<size_t> next{0};
    std::mutex errorsMutex;
    std::vector<std::string> errors;
    // hardware_concurrency may return 0 when the count is unknown; the lower bound still gives one
    // worker.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            for (size_t i = next++; i < jobs.size(); i = next++) {
                // An exception that left the thread function would end the whole program. Caught
                // here, it becomes one error line and the worker goes on to the next job.
                try {
                    jobs[i].run();
                } catch (const std::exception& e) {
                    std::lock_guard<std::mutex> lock(errorsMutex);
                    errors.push_back(jobs[i].name + ": " + e.what());
                }
            }
        });
    // Joining comes first: shutdownText frees fonts that running jobs may use, and the code below
    // touches the error list without the mutex.
    for (std::thread& t : pool) t.join();
    gen::shutdownText();

    // Every listed file must now exist at every density.
    for (const assetgen::Asset& a : assetgen::manifest())
        for (int d : a.densities) {
            const std::string f = assetgen::densityFileName(a.file, d);
            if (!std::filesystem::exists(dir + "/" + f)) errors.push_back(f + ": not made");
        }
    for (const std::string& e : errors) std::fprintf(stderr, "assetgen: %s\n", e.c_str());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (!errors.empty()) return 1;
    std::printf("assetgen: %zu assets in %s (%.1f s)\n", assetgen::manifest().size(), dir.c_str(), seconds);
    return 0;
}
