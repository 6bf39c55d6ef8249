// Damaged asset folders, each with what the player gets: a missing density of the
// picture, a bad font list, a mask that does not fit its piece, a damaged mask and a
// picture too large to show. None of them crashes; each says once what is wrong.
#include "display_test_support.hpp"

#include <eng/input.hpp>

#include <sys/stat.h>

#include <fstream>
#include <functional>

using namespace displaytest;

namespace {

namespace fs = std::filesystem;

const fs::path kAssets = TEST_ASSET_DIR;

// Piece 5 of the 9-piece cut at "@2x": frame (70, 40, 240, 240) of a 385 x 320
// picture, times two; its mask "9p5@2x.png" sits 3 units right and 1 down.
eng::SheetDefinition nineCut2x() {
    eng::SheetDefinition def;
    for (int i = 0; i < 9; ++i) def.frames.push_back({140, 80, 480, 480});
    def.sheetContentWidth = 770;
    def.sheetContentHeight = 640;
    return def;
}

struct Piece {
    eng::Image* image = nullptr;
    bool masked = false;
};

// A piece as the puzzle makes it, shown at half size at (240, 160).
Piece makePiece(eng::Engine& e, const std::string& picture, const std::string& mask) {
    eng::ImageSheetRef sheet = e.newImageSheet(picture, nineCut2x());
    eng::Image* piece = e.newImage(nullptr, sheet, 5);
    piece->setMask(e.loadMask(mask));
    piece->maskX = 3 * 2;
    piece->maskY = 1 * 2;
    piece->isHitTestMasked = true;
    piece->xScale = piece->yScale = 0.5f;
    piece->x = 240;
    piece->y = 160;
    return {piece, piece->mask() != nullptr};
}

void copyAsset(const fs::path& to, const std::string& name, const std::string& as = {}) {
    fs::copy_file(kAssets / name, to / (as.empty() ? name : as), fs::copy_options::overwrite_existing);
}

}  // namespace

TEST(DisplayDamagedAssets, EachDamageGivesOneWarningAndAPlayableScene) {
    struct Case {
        const char* damage;
        std::function<void(const fs::path& assets)> make;
        const char* picture;
        const char* mask;
        const char* says;    // part of the one warning
        bool pictureShows;   // the piece shows its part of the picture
        bool masked;         // the piece keeps its mask (else it is whole)
    };
    const Case cases[] = {
        {"nothing wrong",
         [](const fs::path& a) {
             copyAsset(a, "puzzle1@2x.jpg");
             copyAsset(a, "9p5@2x.png");
         },
         "puzzle1@2x.jpg", "9p5@2x.png", "", true, true},
        {"\"puzzle1@2x.jpg\" deleted: the plain picture stands in, shown twice as large",
         [](const fs::path& a) {
             copyAsset(a, "puzzle1.jpg");
             copyAsset(a, "puzzle1@4x.jpg");
             copyAsset(a, "9p5@2x.png");
         },
         "puzzle1@2x.jpg", "9p5@2x.png", "missing image puzzle1@2x.jpg", true, true},
        {"only \"puzzle1@4x.jpg\": decoded at half size",
         [](const fs::path& a) {
             copyAsset(a, "puzzle1@4x.jpg");
             copyAsset(a, "9p5@2x.png");
         },
         "puzzle1@2x.jpg", "9p5@2x.png", "missing image puzzle1@2x.jpg", true, true},
        {"\"9p5@2x.png\" deleted: the @4x mask is shrunk to fit",
         [](const fs::path& a) {
             copyAsset(a, "puzzle1@2x.jpg");
             copyAsset(a, "9p5@4x.png");
         },
         "puzzle1@2x.jpg", "9p5@2x.png", "missing image 9p5@2x.png", true, true},
        {"a mask of the wrong density: the piece shows whole",
         [](const fs::path& a) {
             copyAsset(a, "puzzle1@2x.jpg");
             copyAsset(a, "9p5@4x.png", "9p5@2x.png");
         },
         "puzzle1@2x.jpg", "9p5@2x.png", "does not fit its image", true, false},
        {"another piece's mask",
         [](const fs::path& a) {
             copyAsset(a, "puzzle1@2x.jpg");
             copyAsset(a, "24p1@2x.png", "9p5@2x.png");
         },
         "puzzle1@2x.jpg", "9p5@2x.png", "does not fit its image", true, false},
        {"a damaged mask: the piece shows whole",
         [](const fs::path& a) {
             copyAsset(a, "puzzle1@2x.jpg");
             std::ofstream(a / "9p5@2x.png") << "\x89PNG\r\n\x1a\n but nothing more";
         },
         "puzzle1@2x.jpg", "9p5@2x.png", "cannot read mask", true, false},
        {"a picture of 12000 x 12000 pixels: refused unread",
         [](const fs::path& a) {
             // A header that claims the size; the refusal never reads further.
             std::string ihdr("IHDR\x00\x00\x2e\xe0\x00\x00\x2e\xe0\x08\x02\x00\x00\x00", 17);
             std::uint32_t c = 0xffffffffu;
             for (unsigned char b : ihdr) {
                 c ^= b;
                 for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
             }
             c = ~c;
             std::ofstream out(a / "puzzle1@2x.jpg", std::ios::binary);
             out << std::string("\x89PNG\r\n\x1a\n\x00\x00\x00\x0d", 12) << ihdr
                 << std::string{static_cast<char>(c >> 24), static_cast<char>(c >> 16), static_cast<char>(c >> 8),
                                static_cast<char>(c)};
             copyAsset(a, "9p5@2x.png");
         },
         "puzzle1@2x.jpg", "9p5@2x.png", "too large", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        DisplayHost host(960, 640);
        eng::Engine& e = host.engine();
        c.make(host.assets());
        testing::internal::CaptureStderr();
        Piece p = makePiece(e, c.picture, c.mask);
        // The piece's centre and a corner of its frame, which the mask hides.
        const Rgba centre = host.pixel(480 + 6, 320 + 4);
        const Rgba corner = host.pixelOfLastFrame(250, 90);  // local (10, 10)
        const std::string err = testing::internal::GetCapturedStderr();
        if (*c.says) {
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
            EXPECT_NE(err.find(c.says), std::string::npos) << err;
        } else {
            EXPECT_EQ(err, "");
        }
        EXPECT_EQ(p.masked, c.masked);
        EXPECT_EQ(!near(centre, kBlack, 20), c.pictureShows) << centre;
        // Playable: the piece takes a touch at its centre, and at the corner only
        // when it is shown whole.
        EXPECT_TRUE(p.image->hitTest({243, 162}));
        EXPECT_EQ(p.image->hitTest({125, 45}), !c.masked);
        if (c.pictureShows) {
            EXPECT_EQ(!near(corner, kBlack, 20), !c.masked) << corner;
        }
    }
}

// A bad line of "fonts/fonts.txt" is skipped with a warning naming the file and
// the line; the rest of the list still counts and texts still show.
TEST(DisplayDamagedAssets, ABadFontListIsReadLineByLine) {
    DisplayHost host;
    eng::Engine& e = host.engine();
    fs::create_directories(host.assets() / "fonts");
    const std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    {
        std::ofstream list(host.assets() / "fonts" / "fonts.txt");
        list << "# families\n"
             << "Huge = " << font << "#99999999999999999999\n"  // line 2: a face number past any int
             << "no equals sign here\n"                       // line 3
             << "Bold = " << font << "\n"                     // line 4: fine
             << "Face = " << font << "#300\n";                // line 5: no collection has 300 faces
    }
    testing::internal::CaptureStderr();
    eng::Text* huge = e.newText(nullptr, "Hello", {"Huge", 20});
    eng::Text* bold = e.newText(nullptr, "Hello", {"Bold", 20});
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string list = (host.assets() / "fonts" / "fonts.txt").string();
    for (const char* line : {" line 2:", " line 3:", " line 5:"})
        EXPECT_NE(err.find(list + line), std::string::npos) << line << "\n" << err;
    EXPECT_EQ(err.find(" line 4:"), std::string::npos) << err;
    EXPECT_NE(err.find("unknown font Huge"), std::string::npos) << err;
    ASSERT_NE(huge->rendered(), nullptr);
    EXPECT_GT(huge->contentWidth(), 10);
    EXPECT_GT(bold->contentWidth(), 10);
}

// A font list that cannot serve, each said once, naming the list: the texts show
// in the system's fonts, and the game goes on (a pipe in the list's place is not
// waited on).
TEST(DisplayDamagedAssets, AFontListThatCannotServeIsSaidOnceAndSystemFontsStandIn) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& list)> make;
        const char* says;
    };
    const Case cases[] = {
        {"a pipe", [](const fs::path& list) { ASSERT_EQ(::mkfifo(list.c_str(), 0644), 0); }, "is not a plain file"},
        {"missing", [](const fs::path&) {}, "is missing"},
        {"empty", [](const fs::path& list) { std::ofstream{list}; }, "names no font"},
        {"only comments", [](const fs::path& list) { std::ofstream{list} << "# PrintBold = print.ttf\n\n"; },
         "names no font"},
        {"a folder", [](const fs::path& list) { fs::create_directories(list / "inside"); }, "is a folder"},
        {"unreadable", [](const fs::path& list) { fs::create_symlink(list.filename(), list); },
         "cannot be read (Too many levels of symbolic links)"},
        {"random bytes",
         [](const fs::path& list) {
             std::string bytes(3000, '\0');
             unsigned v = 7;
             for (char& c : bytes) c = static_cast<char>((v = v * 1103515245u + 12345u) >> 16);
             std::ofstream(list, std::ios::binary) << bytes;
         },
         "is not a text file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DisplayHost host;
        eng::Engine& e = host.engine();
        fs::create_directories(host.assets() / "fonts");
        const fs::path list = host.assets() / "fonts" / "fonts.txt";
        c.make(list);
        testing::internal::CaptureStderr();
        eng::Text* text = e.newText(nullptr, "Hello", {"PrintBold", 20});
        eng::Text* other = e.newText(nullptr, "Hello", {"CoolveticaRg-Regular", 20});
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err, "warning: the font list " + list.string() + " " + c.says + "; system fonts stand in\n");
        ASSERT_NE(text->rendered(), nullptr);
        EXPECT_GT(text->contentWidth(), 10);
        EXPECT_GT(other->contentWidth(), 10);
    }
}

// What a bad line of the list holds is quoted short and printable.
TEST(DisplayDamagedAssets, AFontListLineIsQuotedShortAndPrintable) {
    DisplayHost host;
    fs::create_directories(host.assets() / "fonts");
    {
        std::ofstream list(host.assets() / "fonts" / "fonts.txt", std::ios::binary);
        list << "Bold\x1b[31m = /no/such\x07" << std::string(5000, 'f') << ".ttf\n"
             << "Face = /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf#" << std::string(5000, '9') << "\n";
    }
    testing::internal::CaptureStderr();
    host.engine().newText(nullptr, "Hello", {"Bold", 20});
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("font file missing: /no/such\\x07fffff"), std::string::npos) << err;
    EXPECT_NE(err.find("(for Bold\\x1B[31m)"), std::string::npos) << err;
    EXPECT_NE(err.find("face number 99999"), std::string::npos) << err;
    EXPECT_LT(err.size(), 600u) << err;
    for (unsigned char ch : err) EXPECT_TRUE(ch == '\n' || ch >= 0x20) << "a control character in: " << err;
}
