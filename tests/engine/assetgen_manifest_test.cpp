// The asset folder holds every file of the manifest, at every density, at the
// size the game shows it; sounds, music and fonts are real files of their kind.
#include "assetgen/imagefile.hpp"
#include "assetgen/manifest.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

using namespace assetgen;

namespace {

std::string path(const std::string& file) { return std::string(TEST_ASSET_DIR) + "/" + file; }

// Returns at most `n` bytes. The string is cut to what was really read, so a short file gives a
// shorter result and one that can't be opened gives an empty one. Binary mode keeps the bytes
// unchanged on each platform.
std::string head(const std::string& file, size_t n) {
    std::ifstream f(path(file), std::ios::binary);
    std::string s(n, '\0');
    f.read(s.data(), static_cast<std::streamsize>(n));
    s.resize(static_cast<size_t>(f.gcount()));
    return s;
}

TEST(AssetManifest, EveryImageExistsAtEveryDensityAtItsSize) {
    int images = 0;
    for (const Asset& a : manifest()) {
        // Entries of width 0 have no image size to compare.
        if (a.width == 0) continue;
        for (int d : a.densities) {
            const std::string f = densityFileName(a.file, d);
            int w = 0, h = 0;
            // A missing image ends the test here, as its size would mean nothing; a wrong size
            // below is reported and the loop goes on.
            ASSERT_TRUE(imageSize(path(f), w, h)) << f << " is missing or not an image";
            EXPECT_EQ(w, a.width * d) << f;
            EXPECT_EQ(h, a.height * d) << f;
            ++images;
        }
    }
    // Counts each density as one image, so a manifest that lost most of its entries can't pass by
    // having little to check.
    EXPECT_GT(images, 600);
}

TEST(AssetManifest, PicturesAndImagesHaveTheFormatTheirNameSays) {
    for (const Asset& a : manifest()) {
        const bool jpg = a.file.ends_with(".jpg"), png = a.file.ends_with(".png");
        if (!jpg && !png) continue;
        const std::string h = head(a.file, 4);
        if (jpg) {
            // A JPEG file starts with the bytes ff d8.
            EXPECT_EQ(h.substr(0, 2), "\xff\xd8") << a.file;
        }
        if (png) {
            // The PNG signature has a non-text byte first, so the letters are compared from index
            // 1.
            EXPECT_EQ(h.substr(1, 3), "PNG") << a.file;
        }
    }
}

TEST(AssetManifest, TheGameNamesResolveToOneEntryEach) {
    // Files the scenes load by these exact names.
    for (const char* f : {"puzzle1.jpg", "puzzle12.jpg", "puz12.jpg", "24p24.png", "9outline.png", "back.jpg",
                          "puzzleback2.png", "skerrowsprites/flags.png", "skerrowsprites/wave3b.png",
                          "ad1-zh-Hant.png", "parents-button-en.png", "ocean.mp3", "thereshe.wav"})
        EXPECT_NE(findAsset(f), nullptr) << f;
    std::set<std::string> seen;
    for (const Asset& a : manifest()) EXPECT_TRUE(seen.insert(a.file).second) << a.file << " listed twice";
    // The density goes in front of the extension and any folder is kept; density 1 leaves the name
    // as it is.
    EXPECT_EQ(densityFileName("puzzle3.jpg", 4), "puzzle3@4x.jpg");
    EXPECT_EQ(densityFileName("skerrowsprites/bear.png", 2), "skerrowsprites/bear@2x.png");
    EXPECT_EQ(densityFileName("ocean.mp3", 1), "ocean.mp3");
}

TEST(AssetManifest, SoundsAreWavesWithSamples) {
    for (const Asset& a : manifest()) {
        if (a.kind != AssetKind::Sound) continue;
        const std::string h = head(a.file, 44);
        // Stops before the `substr` calls, which throw when the start lies past the end of the
        // string.
        ASSERT_EQ(h.size(), 44u) << a.file;
        EXPECT_EQ(h.substr(0, 4), "RIFF") << a.file;
        EXPECT_EQ(h.substr(8, 4), "WAVE") << a.file;
        EXPECT_GT(std::filesystem::file_size(path(a.file)), 2000u) << a.file;
    }
}

TEST(AssetManifest, MusicIsAnMp3StreamOfSomeLength) {
    const std::string h = head("ocean.mp3", 4);
    ASSERT_EQ(h.size(), 4u);
    // Plain `char` may be signed, and a byte ff would then compare as -1 and not as 0xff.
    const unsigned char b0 = static_cast<unsigned char>(h[0]), b1 = static_cast<unsigned char>(h[1]);
    // An MPEG frame opens with eleven set bits: all of the first byte and the top three of the
    // second. A second byte of fb passes, since fb & e0 is e0. A file that opens with an ID3 tag
    // fails, as its first byte is the letter I.
    EXPECT_TRUE(b0 == 0xff && (b1 & 0xe0) == 0xe0) << "no MPEG frame at the start";
    EXPECT_GT(std::filesystem::file_size(path("ocean.mp3")), 200000u);
}

TEST(AssetManifest, FontRegistryNamesBothFamiliesAndExistingFiles) {
    std::ifstream in(path("fonts/fonts.txt"));
    ASSERT_TRUE(in) << "fonts/fonts.txt missing";
    std::set<std::string> families;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const size_t eq = line.find(" = ");
        ASSERT_NE(eq, std::string::npos) << line;
        std::string file = line.substr(eq + 3);
        // Drops a "#" and what follows from the file name: "A = b.ttf#1" gives family "A" and file
        // "b.ttf". Spaces are not trimmed, so one before the "#" would count as part of the name.
        if (const size_t hash = file.find('#'); hash != std::string::npos) file.resize(hash);
        families.insert(line.substr(0, eq));
        EXPECT_TRUE(std::filesystem::exists(path("fonts/" + file))) << line;
    }
    EXPECT_TRUE(families.count("PrintBold"));
    EXPECT_TRUE(families.count("CoolveticaRg-Regular"));
    EXPECT_TRUE(families.count("fallback"));
    // `is_empty` throws when the path doesn't exist, so a lost folder fails the test as well as an
    // empty one.
    EXPECT_FALSE(std::filesystem::is_empty(path("fonts/licences")));
}

}  // namespace
