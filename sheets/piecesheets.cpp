#include "sheets/piecesheets.hpp"

#include <array>
#include <span>
#include <string>

namespace sheets {
namespace {

struct Rect {
    int x, y, width, height;
};

// The cuts in picture units, set one by one: edge pieces are narrower, and the
// bottom row of the 20- and 24-piece cuts keeps the full row height of 160, so it
// reaches y 360, below the picture.
constexpr Rect k9[] = {
    {0, 0, 160, 160},   {70, 0, 240, 160},   {225, 0, 160, 160},
    {0, 40, 180, 240},  {70, 40, 240, 240},  {205, 40, 180, 240},
    {0, 160, 160, 160}, {70, 160, 240, 160}, {225, 160, 160, 160},
};

constexpr Rect k12[] = {
    {0, 0, 160, 160},   {50, 0, 200, 160},   {150, 0, 200, 160},   {225, 0, 160, 160},
    {0, 40, 160, 220},  {50, 40, 220, 220},  {150, 40, 220, 220},  {225, 40, 160, 220},
    {0, 160, 160, 160}, {50, 160, 220, 160}, {150, 160, 220, 160}, {225, 160, 160, 160},
};

constexpr Rect k16[] = {
    {0, 0, 140, 140},   {50, 0, 200, 140},   {145, 0, 200, 140},   {245, 0, 140, 140},
    {0, 40, 140, 200},  {50, 40, 200, 200},  {145, 40, 200, 200},  {245, 40, 140, 200},
    {0, 120, 140, 180}, {50, 120, 180, 180}, {145, 120, 180, 180}, {245, 120, 140, 180},
    {0, 180, 140, 140}, {50, 180, 180, 140}, {145, 180, 180, 140}, {245, 180, 140, 140},
};

constexpr Rect k20[] = {
    {0, 0, 120, 120},   {39, 0, 160, 120},   {111, 0, 160, 120},
    {195, 0, 160, 120}, {255, 0, 130, 120},
    {0, 40, 120, 160},   {40, 40, 160, 160},   {111, 40, 160, 160},
    {195, 40, 160, 160}, {255, 40, 130, 160},
    {0, 120, 120, 160},   {40, 120, 160, 160},   {111, 120, 160, 160},
    {195, 120, 160, 160}, {255, 120, 130, 160},
    {0, 200, 120, 160},   {40, 200, 160, 160},   {111, 200, 160, 160},
    {195, 200, 160, 160}, {255, 200, 130, 160},
};

constexpr Rect k24[] = {
    {0, 0, 120, 120},   {40, 0, 160, 120},   {80, 0, 160, 120},
    {160, 0, 160, 120}, {200, 0, 160, 120},  {265, 0, 120, 120},
    {0, 40, 120, 160},   {40, 40, 160, 160},   {80, 40, 160, 160},
    {160, 40, 160, 160}, {200, 40, 160, 160},  {265, 40, 120, 160},
    {0, 120, 120, 160},   {40, 120, 160, 160},   {80, 120, 160, 160},
    {160, 120, 160, 160}, {200, 120, 160, 160},  {265, 120, 120, 160},
    {0, 200, 120, 160},   {40, 200, 160, 160},   {80, 200, 160, 160},
    {160, 200, 160, 160}, {200, 200, 160, 160},  {265, 200, 120, 160},
};

constexpr int kPictureWidth = 385;
constexpr int kPictureHeight = 320;

struct Cut {
    int pieces;
    std::span<const Rect> rects;
};

constexpr std::array<Cut, 5> kCuts = {{{9, k9}, {12, k12}, {16, k16}, {20, k20}, {24, k24}}};

// A cut in picture units. The denser pictures are exactly two and four times the
// picture units, so their cuts are this one scaled.
eng::SheetDefinition build(const Cut& cut) {
    eng::SheetDefinition def;
    for (const Rect& r : cut.rects) def.frames.push_back({r.x, r.y, r.width, r.height});
    def.sheetContentWidth = kPictureWidth;
    def.sheetContentHeight = kPictureHeight;
    return def;
}

struct Entry {
    std::string moduleName;
    eng::SheetDefinition def;
};

// The fifteen modules, built once on first use and never changed after.
const std::array<Entry, kCuts.size() * 3>& modules() {
    static const std::array<Entry, kCuts.size() * 3> all = [] {
        std::array<Entry, kCuts.size() * 3> out;
        size_t i = 0;
        for (const Cut& cut : kCuts) {
            const std::string name = std::to_string(cut.pieces) + "piece";
            eng::SheetDefinition base = build(cut);
            out[i++] = {name + "2x", base.scaledBy(2)};
            out[i++] = {name + "4x", base.scaledBy(4)};
            out[i++] = {name, std::move(base)};
        }
        return out;
    }();
    return all;
}

}  // namespace

const eng::SheetDefinition* find(std::string_view moduleName) {
    for (const Entry& e : modules())
        if (e.moduleName == moduleName) return &e.def;
    return nullptr;
}

}  // namespace sheets
