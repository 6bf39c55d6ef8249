// The piece-cut sheets and the decoration sprite sheets.
#include "sheets/piecesheets.hpp"
#include "skerrowsprites/skerrowsprites.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <stdexcept>
#include <string>

namespace {

// The grid of one cut. Columns times rows gives the pieces, and frames are numbered from 1 along
// each row, top row first.
struct CutCase {
    int pieces, columns, rows;
};
constexpr CutCase kCuts[] = {{9, 3, 3}, {12, 4, 3}, {16, 4, 4}, {20, 5, 4}, {24, 6, 4}};

// The module of a name that must exist.
template <class Definition>
const Definition& found(const Definition* def, const std::string& name) {
    // Throws because a function that returns a reference cannot use ASSERT. GoogleTest reports the
    // exception as a failure of the running test, with the name in its message, and no null
    // pointer is dereferenced.
    if (!def) throw std::runtime_error("no module " + name);
    return *def;
}

// Looks a cut up by its full name, such as "9piece" for the base density or "9piece2x" for double.
const eng::SheetDefinition& cut(const std::string& name) { return found(sheets::find(name), name); }

// Each cut's shape at base density: how many frames, where the edge columns and
// rows start and end, and that neighbours in a row overlap (each holds the tabs
// that reach into the next).
TEST(PieceCuts, BaseCutsHaveTheirGridShape) {
    for (const CutCase& c : kCuts) {
        SCOPED_TRACE(c.pieces);
        const eng::SheetDefinition& s = cut(std::to_string(c.pieces) + "piece");
        // Stops here on a wrong count, since the loop below reads frames by number up to the last
        // piece.
        ASSERT_EQ(s.frameCount(), c.pieces);
        EXPECT_EQ(s.sheetContentWidth, 385);
        EXPECT_EQ(s.sheetContentHeight, 320);
        // The cuts of 20 and 24 pieces end at 360, 40 units below the sheet's content height of
        // 320, so the content height is no bound for their frames.
        const int bottomEdge = c.pieces >= 20 ? 360 : 320;
        for (int i = 1; i <= c.pieces; ++i) {
            SCOPED_TRACE(i);
            const eng::SheetFrame& f = s.frame(i);
            EXPECT_FALSE(f.trimmed);
            // Turns the frame number into a place in the grid, both counted from 1. In the cut of
            // 20 with 5 columns, frame 7 gives row 6 / 5 + 1 = 2 and column 6 % 5 + 1 = 2.
            const int row = (i - 1) / c.columns + 1, column = (i - 1) % c.columns + 1;
            if (column == 1) { EXPECT_EQ(f.x, 0); }
            if (column == c.columns) { EXPECT_EQ(f.x + f.width, 385); }
            if (row == 1) { EXPECT_EQ(f.y, 0); }
            if (row == c.rows) { EXPECT_EQ(f.y + f.height, bottomEdge); }
            // The last column is left out because frame i + 1 would be the first of the next row,
            // or past the end of the sheet.
            if (column < c.columns) {
                const eng::SheetFrame& next = s.frame(i + 1);
                EXPECT_LT(f.x, next.x);
                // Strictly greater, so frames that merely touch fail. In the cut of 12, frame 2
                // spans x 50..250 and frame 3 starts at 150, an overlap of 100.
                EXPECT_GT(f.x + f.width, next.x);
            }
            // The same overlap downwards: the frame below is one full row of numbers later, and
            // the last row has none.
            if (row < c.rows) {
                const eng::SheetFrame& below = s.frame(i + c.columns);
                EXPECT_LT(f.y, below.y);
                EXPECT_GT(f.y + f.height, below.y);
            }
        }
    }
}

TEST(PieceCuts, DenseCutsAreExactMultiples) {
    for (const CutCase& c : kCuts) {
        const std::string base = std::to_string(c.pieces) + "piece";
        const eng::SheetDefinition& one = cut(base);
        // The density is part of the module's name, while the base cut has no suffix at all.
        for (int density : {2, 4}) {
            SCOPED_TRACE(base + std::to_string(density) + "x");
            const eng::SheetDefinition& s = cut(base + std::to_string(density) + "x");
            ASSERT_EQ(s.frameCount(), c.pieces);
            EXPECT_EQ(s.sheetContentWidth, 385 * density);
            EXPECT_EQ(s.sheetContentHeight, 320 * density);
            for (int i = 1; i <= c.pieces; ++i) {
                // Whole-number equality with no tolerance, so a base irregularity must be carried
                // over too: frame 2 of the cut of 20 starts at x 39, hence at 78 and 156 in the
                // dense cuts.
                EXPECT_EQ(s.frame(i).x, one.frame(i).x * density) << i;
                EXPECT_EQ(s.frame(i).y, one.frame(i).y * density) << i;
                EXPECT_EQ(s.frame(i).width, one.frame(i).width * density) << i;
                EXPECT_EQ(s.frame(i).height, one.frame(i).height * density) << i;
            }
        }
    }
}

// The expected rectangle of one frame, in the units of the named sheet, so the values of a 2x
// sheet are twice the base ones.
struct FrameCase {
    const char* sheet;
    int frame, x, y, width, height;
};

// Pins by value the frames that a regular grid formula would get wrong, which the shape test alone
// would let pass. It accepts any overlap, so it would not notice if frame 2 of the cut of 20 moved
// from 39 to 40.
TEST(PieceCuts, IrregularFramesKeepTheirPlaces) {
    const FrameCase cases[] = {
        // The 20-piece cut's second column starts one unit further left in the top row.
        {"20piece", 2, 39, 0, 160, 120},
        {"20piece", 7, 40, 40, 160, 160},
        {"20piece", 12, 40, 120, 160, 160},
        {"20piece", 17, 40, 200, 160, 160},
        {"20piece2x", 2, 78, 0, 320, 240},
        {"20piece2x", 7, 80, 80, 320, 320},
        {"20piece4x", 2, 156, 0, 640, 480},
        {"20piece4x", 17, 160, 800, 640, 640},
        // The 9-piece middle row's outer frames are wider.
        {"9piece", 3, 225, 0, 160, 160},
        {"9piece", 4, 0, 40, 180, 240},
        {"9piece", 6, 205, 40, 180, 240},
        {"9piece", 9, 225, 160, 160, 160},
        // The 12-piece top row's inner frames are narrower than those below.
        {"12piece", 2, 50, 0, 200, 160},
        {"12piece", 3, 150, 0, 200, 160},
        {"12piece", 6, 50, 40, 220, 220},
        {"12piece", 11, 150, 160, 220, 160},
        // The bottom rows of the 20- and 24-piece cuts reach below the picture.
        {"20piece", 20, 255, 200, 130, 160},
        {"24piece", 19, 0, 200, 120, 160},
        {"24piece2x", 24, 530, 400, 240, 320},
        {"24piece4x", 22, 640, 800, 640, 640},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(std::string(c.sheet) + " frame " + std::to_string(c.frame));
        const eng::SheetFrame& f = cut(c.sheet).frame(c.frame);
        EXPECT_EQ(f.x, c.x);
        EXPECT_EQ(f.y, c.y);
        EXPECT_EQ(f.width, c.width);
        EXPECT_EQ(f.height, c.height);
    }
}

// The lookup takes exact names only. Another case, a trailing space, a density of 3, a cut of 8 or
// a bare number gives null and no nearest match.
TEST(PieceCuts, UnknownNamesFindNothing) {
    for (const char* name : {"", "8piece", "9piece3x", "9Piece", "piece9", "9piece2x ", "9"})
        EXPECT_EQ(sheets::find(name), nullptr) << '"' << name << '"';
}

// The expected sizes of one sprite sheet: the source box its frames were trimmed from and the
// content size of its art.
struct SpriteCase {
    const char* kind;
    int frames, boxW, boxH, contentW, contentH;
    // The dense boxes are listed by hand because they are not exact multiples. The bear's box of
    // 257 x 243 is 514 x 487 at 2x, where doubling would give 486, and 1027 x 973 at 4x.
    int box2xW, box2xH, box4xW, box4xH;
};
constexpr SpriteCase kSprites[] = {
    {"bear", 7, 257, 243, 256, 512, 514, 487, 1027, 973},
    {"flags", 12, 63, 30, 128, 128, 126, 61, 252, 121},
    {"giraffe", 9, 154, 266, 128, 256, 307, 533, 614, 1065},
    {"lion", 6, 238, 248, 256, 512, 477, 495, 953, 990},
    {"parrot", 9, 216, 240, 256, 512, 433, 480, 865, 959},
    {"shark", 3, 166, 186, 128, 256, 331, 372, 662, 744},
    {"tiger", 6, 267, 160, 256, 256, 534, 319, 1068, 638},
};

// Takes the full module name, with the "skerrowsprites." prefix and, for dense art, a suffix such
// as "@2x".
const eng::SpriteSheetDefinition& sprites(const std::string& name) {
    return found(skerrowsprites::find(name), name);
}

// Every frame of a sheet is trimmed out of the sheet's one source box: its
// rectangle lies in the art and inside the box, and each name numbers one frame.
TEST(SpriteSheets, FramesShareOneSourceBox) {
    for (const SpriteCase& c : kSprites) {
        SCOPED_TRACE(c.kind);
        const eng::SpriteSheetDefinition& def = sprites(std::string("skerrowsprites.") + c.kind);
        const eng::SheetDefinition& s = def.getSheet();
        EXPECT_EQ(def.art, std::string("skerrowsprites/") + c.kind + ".png");
        ASSERT_EQ(s.frameCount(), c.frames);
        EXPECT_EQ(s.sheetContentWidth, c.contentW);
        EXPECT_EQ(s.sheetContentHeight, c.contentH);
        // Must stop the test on a mismatch, because an empty index would leave the set below empty
        // and its begin() could not be read.
        ASSERT_EQ(def.frameIndex.size(), static_cast<size_t>(c.frames));
        // The set drops repeated numbers. If it still holds as many as there are frames, with 1
        // the lowest and the frame count the highest, the names cover each number exactly once
        // with no gap.
        std::set<int> numbers;
        for (const auto& [name, number] : def.frameIndex) numbers.insert(number);
        EXPECT_EQ(numbers.size(), static_cast<size_t>(c.frames));
        EXPECT_EQ(*numbers.begin(), 1);
        EXPECT_EQ(*numbers.rbegin(), c.frames);
        for (int i = 1; i <= c.frames; ++i) {
            SCOPED_TRACE(i);
            const eng::SheetFrame& f = s.frame(i);
            EXPECT_TRUE(f.trimmed);
            EXPECT_EQ(f.sourceWidth, c.boxW);
            EXPECT_EQ(f.sourceHeight, c.boxH);
            EXPECT_GE(f.x, 0);
            EXPECT_GE(f.y, 0);
            EXPECT_LE(f.x + f.width, c.contentW);
            EXPECT_LE(f.y + f.height, c.contentH);
            // The source offset says where the trimmed rectangle sat in the untrimmed box, so
            // offset plus size must not pass the box's edge.
            EXPECT_LE(f.sourceX + f.width, c.boxW);
            EXPECT_LE(f.sourceY + f.height, c.boxH);
        }
    }
}

// The content size is the art file's size, not the extent of the frames.
TEST(SpriteSheets, ContentSizeIsTheArtSizeNotTheFramesExtent) {
    for (auto [kind, lowest] : {std::pair{"lion", 306}, std::pair{"parrot", 335}}) {
        const eng::SheetDefinition& s = sprites(std::string("skerrowsprites.") + kind).getSheet();
        // The extent is the lowest bottom edge of the frames. For the lion that is 306, well short
        // of the 512 the sheet must report, so a height measured from the frames would fail.
        int extent = 0;
        for (const eng::SheetFrame& f : s.frames) extent = std::max(extent, f.y + f.height);
        EXPECT_EQ(extent, lowest) << kind;
        EXPECT_EQ(s.sheetContentHeight, 512) << kind;
    }
}

TEST(SpriteSheets, BearBlinkLiesOnTheFace) {
    const eng::SpriteSheetDefinition& bear = skerrowsprites::bear();
    const eng::SheetFrame& blink = bear.getSheet().frame(5);
    const eng::SheetFrame& body = bear.getSheet().frame(7);
    // Ties the name to the number used above, so the rectangle checked here is the one that
    // callers get by name.
    EXPECT_EQ(bear.getFrameIndex("skerrow bear blink"), 5);
    EXPECT_EQ(blink.width, 46);
    EXPECT_EQ(blink.height, 6);
    EXPECT_EQ(blink.sourceX, 148);
    EXPECT_EQ(blink.sourceY, 106);
    // Same box, so placed at one point the eyelids fall inside the body's rectangle.
    EXPECT_EQ(blink.sourceWidth, body.sourceWidth);
    EXPECT_EQ(blink.sourceHeight, body.sourceHeight);
    // Source offsets can be compared directly because both frames share one box. The blink covers
    // x 148..194 and y 106..112 in it.
    EXPECT_GE(blink.sourceX, body.sourceX);
    EXPECT_LE(blink.sourceX + blink.width, body.sourceX + body.width);
    EXPECT_GE(blink.sourceY, body.sourceY);
    EXPECT_LE(blink.sourceY + blink.height, body.sourceY + body.height);
}

TEST(SpriteSheets, FrameNamesGiveListOrderNumbers) {
    struct NameCase {
        // A reference, so the table compares the shared sheet itself and no copy. The accessors
        // return lvalues that outlive this table.
        const eng::SpriteSheetDefinition& sheet;
        const char* name;
        int number;
    };
    const NameCase cases[] = {
        {skerrowsprites::flags(), "purple 1", 1},
        {skerrowsprites::flags(), "red 1", 5},
        {skerrowsprites::flags(), "yellow 1", 9},  // top-left of the art, yet frame 9
        {skerrowsprites::flags(), "yellow 4", 12},
        {skerrowsprites::giraffe(), "giraffe without", 5},
        {skerrowsprites::lion(), "lion without", 2},
        {skerrowsprites::parrot(), "parrot without", 9},
        {skerrowsprites::shark(), "shark eye", 2},
        {skerrowsprites::tiger(), "tiger without", 6},
        {skerrowsprites::tiger(), "tail 1", 2},
        {skerrowsprites::lion(), "tail 1", 3},
        {skerrowsprites::tiger(), "no such frame", 0},
        {skerrowsprites::flags(), "", 0},
        {skerrowsprites::flags(), "Yellow 1", 0},
    };
    // Zero stands for an unknown name and cannot be mistaken for a frame, since numbering starts
    // at 1. Names are case-sensitive and belong to their sheet: "tail 1" is 2 for the tiger but 3
    // for the lion.
    for (const NameCase& c : cases) EXPECT_EQ(c.sheet.getFrameIndex(c.name), c.number) << c.name;
    const eng::SheetFrame& yellow = skerrowsprites::flags().getSheet().frame(9);
    EXPECT_EQ(yellow.x, 2);
    EXPECT_EQ(yellow.y, 2);
}

TEST(SpriteSheets, DenseArtModulesScaleThePlainSheets) {
    for (const SpriteCase& c : kSprites) {
        const std::string base = std::string("skerrowsprites.") + c.kind;
        const eng::SpriteSheetDefinition& one = sprites(base);
        for (auto [density, boxW, boxH] : {std::tuple{2, c.box2xW, c.box2xH},
                                           std::tuple{4, c.box4xW, c.box4xH}}) {
            // The same suffix ends the module's name and the art's file name, where it goes before
            // ".png".
            const std::string suffix = "@" + std::to_string(density) + "x";
            SCOPED_TRACE(base + suffix);
            const eng::SpriteSheetDefinition& d = sprites(base + suffix);
            EXPECT_EQ(d.art, std::string("skerrowsprites/") + c.kind + suffix + ".png");
            // Names must give the same numbers at each density, so a frame number found in the
            // plain sheet also fits the dense ones.
            EXPECT_EQ(d.frameIndex, one.frameIndex);
            EXPECT_EQ(d.sheet.sheetContentWidth, c.contentW * density);
            EXPECT_EQ(d.sheet.sheetContentHeight, c.contentH * density);
            // Allows the box a difference of 2 units. The giraffe needs all of it at 4x: its width
            // of 154 would give 616, but the box is 614.
            EXPECT_LE(std::abs(boxW - c.boxW * density), 2);
            EXPECT_LE(std::abs(boxH - c.boxH * density), 2);
            ASSERT_EQ(d.sheet.frameCount(), c.frames);
            for (int i = 1; i <= c.frames; ++i) {
                SCOPED_TRACE(i);
                const eng::SheetFrame& f = d.sheet.frame(i);
                const eng::SheetFrame& g = one.sheet.frame(i);
                EXPECT_TRUE(f.trimmed);
                // Unlike the box, the trimmed rectangles and their offsets must be exact
                // multiples.
                EXPECT_EQ(f.x, g.x * density);
                EXPECT_EQ(f.y, g.y * density);
                EXPECT_EQ(f.width, g.width * density);
                EXPECT_EQ(f.height, g.height * density);
                EXPECT_EQ(f.sourceX, g.sourceX * density);
                EXPECT_EQ(f.sourceY, g.sourceY * density);
                EXPECT_EQ(f.sourceWidth, boxW);
                EXPECT_EQ(f.sourceHeight, boxH);
            }
        }
    }
    EXPECT_EQ(sprites("skerrowsprites.bear@2x").sheet.sheetContentHeight, 1024);
    EXPECT_EQ(sprites("skerrowsprites.bear@4x").sheet.sheetContentWidth, 1024);
}

// Compares addresses, not contents: the lookup and the accessor must lead to one and the same
// object.
TEST(SpriteSheets, NamedAccessorsAreTheModulesFoundByName) {
    EXPECT_EQ(skerrowsprites::find("skerrowsprites.bear"), &skerrowsprites::bear());
    EXPECT_EQ(skerrowsprites::find("skerrowsprites.flags"), &skerrowsprites::flags());
    EXPECT_EQ(skerrowsprites::find("skerrowsprites.giraffe"), &skerrowsprites::giraffe());
    EXPECT_EQ(skerrowsprites::find("skerrowsprites.lion"), &skerrowsprites::lion());
    EXPECT_EQ(skerrowsprites::find("skerrowsprites.parrot"), &skerrowsprites::parrot());
    EXPECT_EQ(skerrowsprites::find("skerrowsprites.shark"), &skerrowsprites::shark());
    EXPECT_EQ(skerrowsprites::find("skerrowsprites.tiger"), &skerrowsprites::tiger());
    // Near misses that must give null: a missing prefix, an unknown animal, a density of 3, a
    // slash for the dot, and a file extension.
    for (const char* name : {"", "bear", "skerrowsprites.cat", "skerrowsprites.bear@3x",
                             "skerrowsprites/bear", "skerrowsprites.bear@2x.png"})
        EXPECT_EQ(skerrowsprites::find(name), nullptr) << '"' << name << '"';
}

}  // namespace
