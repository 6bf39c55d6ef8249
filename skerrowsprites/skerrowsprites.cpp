/*
 * Turns constant tables of frame rectangles for seven kinds of art into sheet definitions at one,
 * two and four times the base size. The first call of an accessor or of `find` builds the whole
 * set in one static array, where `build` makes a plain sheet from the rows and `dense` derives the
 * larger ones from that result. Accessors reach a sheet by its position in the array, `find` by
 * its module name. The references and pointers handed out point into the array and stay valid
 * until the program ends.
 */
#include "skerrowsprites/skerrowsprites.hpp"

#include <array>
#include <span>
#include <string>

namespace skerrowsprites {
namespace {

// `x` and `y` place the frame in the packed art, `sourceX` and `sourceY` place it in the untrimmed
// box. "purple 1" is 49 wide at source x 7, so it covers 7 to 56 of the 63 wide flags box.
struct Row {
    const char* name;
    int x, y, width, height, sourceX, sourceY;
};

struct Size {
    int width, height;
};

// One kind's plain sheet and the source boxes of its denser art, which the packer
// rounded on its own (within two units of twice and four times the plain box).
struct Kind {
    const char* name;
    std::span<const Row> rows;
    // `box` is the untrimmed size shared by the kind's frames, `content` the size of the packed
    // sheet. The dense boxes can't be computed from `box`: the bear's height 243 would double to
    // 486, but its 2x box is 487 high.
    Size box, content, box2x, box4x;
};

// Row order sets the frame numbers, here "arm 1" as 1 to "skerrow bear without" as 7. A row put in
// the middle renumbers those after it, in the dense sheets as well.
constexpr Row kBear[] = {
    {"arm 1", 144, 146, 83, 145, 78, 15},
    {"arm 2", 2, 322, 73, 149, 73, 11},
    {"arm 3", 144, 2, 88, 142, 58, 18},
    {"arm 4", 2, 198, 116, 122, 29, 39},
    {"skerrow bear blink", 2, 482, 46, 6, 148, 106},
    {"skerrow bear eyes", 2, 473, 43, 7, 150, 105},
    {"skerrow bear without", 2, 2, 140, 194, 111, 41},
};

constexpr Row kFlags[] = {
    {"purple 1", 2, 17, 49, 13, 7, 8},
    {"purple 2", 53, 31, 46, 12, 10, 8},
    {"purple 3", 2, 47, 45, 13, 11, 9},
    {"purple 4", 2, 90, 37, 12, 20, 8},
    {"red 1", 53, 2, 49, 13, 7, 8},
    {"red 2", 53, 17, 46, 12, 10, 8},
    {"red 3", 49, 45, 45, 13, 11, 9},
    {"red 4", 2, 76, 37, 12, 20, 8},
    {"yellow 1", 2, 2, 49, 13, 7, 8},
    {"yellow 2", 49, 60, 45, 12, 11, 8},
    {"yellow 3", 2, 32, 45, 13, 11, 9},
    {"yellow 4", 2, 62, 37, 12, 20, 8},
};

constexpr Row kGiraffe[] = {
    {"ears 1", 63, 39, 38, 14, 43, 19},
    {"ears 2", 63, 55, 38, 11, 45, 21},
    {"ears 3", 63, 86, 37, 14, 47, 18},
    {"ears 4", 63, 68, 37, 16, 48, 16},
    {"giraffe without", 2, 2, 59, 240, 48, 17},
    {"tail 1", 63, 2, 39, 35, 75, 132},
    {"tail 2", 63, 102, 35, 40, 80, 127},
    {"tail 3", 63, 144, 27, 43, 89, 124},
    {"tail 4", 104, 2, 21, 44, 97, 123},
};

constexpr Row kLion[] = {
    {"head 1", 2, 2, 139, 138, 16, 16},
    {"lion without", 2, 142, 126, 164, 53, 73},
    {"tail 1", 143, 2, 53, 100, 155, 111},
    {"tail 2", 143, 104, 43, 84, 175, 128},
    {"tail 3", 198, 2, 48, 88, 159, 123},
    {"tail 4", 198, 92, 47, 98, 175, 113},
};

constexpr Row kParrot[] = {
    {"beak 1", 181, 2, 54, 51, 15, 22},
    {"beak 2", 181, 105, 54, 48, 15, 22},
    {"beak 3", 181, 55, 54, 48, 15, 22},
    {"blink", 237, 2, 9, 5, 70, 34},
    {"eye", 237, 9, 8, 9, 70, 32},
    {"legs 1", 2, 282, 100, 53, 39, 149},
    {"legs 2", 2, 221, 114, 59, 25, 143},
    {"legs 3", 118, 221, 100, 61, 39, 145},
    {"parrot without", 2, 2, 177, 217, 36, 10},
};

constexpr Row kShark[] = {
    {"shark blink", 2, 176, 8, 6, 97, 37},
    {"shark eye", 2, 167, 7, 7, 98, 37},
    {"shark without", 2, 2, 120, 163, 16, 13},
};

constexpr Row kTiger[] = {
    {"head 1", 135, 2, 106, 88, 16, 13},
    {"tail 1", 2, 129, 42, 54, 197, 62},
    {"tail 2", 2, 185, 46, 42, 197, 62},
    {"tail 3", 135, 92, 58, 33, 197, 54},
    {"tail 4", 195, 92, 48, 35, 197, 47},
    {"tiger without", 2, 2, 131, 89, 74, 51},
};

// These values index both `kKinds` and the plain sheets in `modules()`, so the two lists must keep
// the same order. `KindCount` has to stay last to equal the number of kinds.
enum KindIndex { Bear, Flags, Giraffe, Lion, Parrot, Shark, Tiger, KindCount };

// Two rows swapped here would still compile, but each accessor concerned would return the other
// kind's sheet.
constexpr std::array<Kind, KindCount> kKinds = {{
    {"bear", kBear, {257, 243}, {256, 512}, {514, 487}, {1027, 973}},
    {"flags", kFlags, {63, 30}, {128, 128}, {126, 61}, {252, 121}},
    {"giraffe", kGiraffe, {154, 266}, {128, 256}, {307, 533}, {614, 1065}},
    {"lion", kLion, {238, 248}, {256, 512}, {477, 495}, {953, 990}},
    {"parrot", kParrot, {216, 240}, {256, 512}, {433, 480}, {865, 959}},
    {"shark", kShark, {166, 186}, {128, 256}, {331, 372}, {662, 744}},
    {"tiger", kTiger, {267, 160}, {256, 256}, {534, 319}, {1068, 638}},
}};

// The sheet of one kind's base art.
eng::SpriteSheetDefinition build(const Kind& kind) {
    eng::SpriteSheetDefinition def;
    int number = 0;
    for (const Row& r : kind.rows) {
        def.sheet.frames.push_back({r.x, r.y, r.width, r.height, true, r.sourceX, r.sourceY,
                                    kind.box.width, kind.box.height});
        // The number is raised before it is stored, so names map to numbers from 1 while positions
        // in `frames` start at 0.
        def.frameIndex.emplace(r.name, ++number);
    }
    def.sheet.sheetContentWidth = kind.content.width;
    def.sheet.sheetContentHeight = kind.content.height;
    def.art = std::string("skerrowsprites/") + kind.name + ".png";
    return def;
}

// The same sheet for the denser art ("@2x", "@4x"): packed at exactly `density`
// times every rectangle and offset, with the source box the packer gave it.
eng::SpriteSheetDefinition dense(const Kind& kind, const eng::SpriteSheetDefinition& base,
                                 int density, Size box) {
    // The name map is copied as it is, so a name has the same frame number at every density. That
    // relies on the scaled sheet keeping its frames in order.
    eng::SpriteSheetDefinition def{base.sheet.scaledBy(density), base.frameIndex, {}};
    // Sets the packer's own box on each frame. For the lion at density 2, plain doubling of 238 x
    // 248 would give 476 x 496, while the packer's box is 477 x 495.
    for (eng::SheetFrame& f : def.sheet.frames) {
        f.sourceWidth = box.width;
        f.sourceHeight = box.height;
    }
    def.art = std::string("skerrowsprites/") + kind.name + "@" + std::to_string(density) + "x.png";
    return def;
}

struct Entry {
    std::string moduleName;
    eng::SpriteSheetDefinition def;
};

// All twenty-one modules, built once on first use and never changed after.
const std::array<Entry, KindCount * 3>& modules() {
    // Initialising a function's static runs the lambda once, even when several threads make the
    // first call together.
    static const std::array<Entry, KindCount * 3> all = [] {
        std::array<Entry, KindCount * 3> out;
        for (size_t i = 0; i < kKinds.size(); ++i) {
            const Kind& k = kKinds[i];
            const std::string name = std::string("skerrowsprites.") + k.name;
            out[i] = {name, build(k)};
            // The plain sheet must already be in `out[i]`, since both dense sheets are made from
            // it. The array holds three blocks of seven: the lion, index 3, lands at 3, 10 and 17.
            out[KindCount + i] = {name + "@2x", dense(k, out[i].def, 2, k.box2x)};
            out[2 * KindCount + i] = {name + "@4x", dense(k, out[i].def, 4, k.box4x)};
        }
        return out;
    }();
    return all;
}

}  // namespace

// The enum values stay below `KindCount`, so these accessors reach the first block only, the plain
// sheets. Dense sheets are reached through `find`.
const eng::SpriteSheetDefinition& bear() { return modules()[Bear].def; }
const eng::SpriteSheetDefinition& flags() { return modules()[Flags].def; }
const eng::SpriteSheetDefinition& giraffe() { return modules()[Giraffe].def; }
const eng::SpriteSheetDefinition& lion() { return modules()[Lion].def; }
const eng::SpriteSheetDefinition& parrot() { return modules()[Parrot].def; }
const eng::SpriteSheetDefinition& shark() { return modules()[Shark].def; }
const eng::SpriteSheetDefinition& tiger() { return modules()[Tiger].def; }

// The name must match in full, with the "skerrowsprites." prefix and any density suffix; "bear"
// alone gives null.
const eng::SpriteSheetDefinition* find(std::string_view moduleName) {
    for (const Entry& e : modules())
        if (e.moduleName == moduleName) return &e.def;
    return nullptr;
}

}  // namespace skerrowsprites
