#include "assetgen/piececut.hpp"

#include "sheets/piecesheets.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>

namespace assetgen {
namespace {

// Mask offsets in picture units, by count, piece by piece (the puzzle scene moves
// each mask by these from the centre of its piece image).
const std::map<int, std::vector<MaskOffset>>& maskOffsets() {
    static const std::map<int, std::vector<MaskOffset>> table = {
        {9, {{-13, -27}, {5, -26}, {18, -25}, {-22, 1}, {3, 1}, {24, 1}, {-13, 19}, {3, 19}, {15, 19}}},
        {12, {{-27, -20}, {-1, -20}, {-6, -21}, {28, -21}, {-26, 11}, {-12, 10}, {-16, 11}, {33, 8},
              {-29, 18}, {-15, 19}, {-19, 19}, {26, 21}}},
        {16, {{-13, -29}, {-4, -29}, {-5, -29}, {21, -29}, {-18, -20}, {-4, -20}, {-2, -20}, {18, -20},
              {-17, -10}, {8, -8}, {7, -9}, {25, -12}, {-17, 25}, {4, 26}, {7, 26}, {19, 28}}},
        {20, {{-19, -19}, {-2, -21}, {2, -21}, {-5, -22}, {22, -21}, {-20, 2}, {-5, 0}, {3, 5}, {-6, 4},
              {28, -1}, {-16, 2}, {-3, 1}, {1, 1}, {-3, -1}, {20, 4}, {-19, -8}, {-6, -3}, {3, -4},
              {-8, 0}, {27, -5}}},
        {24, {{-22, -18}, {-22, -19}, {3, -18}, {-13, -19}, {11, -19}, {29, -18}, {-26, 1}, {-25, 0},
              {3, 3}, {-13, 0}, {9, 1}, {29, 0}, {-27, -1}, {-20, 1}, {3, -2}, {-14, 1}, {8, 0},
              {32, 0}, {-25, -1}, {-22, 9}, {2, 7}, {-13, 6}, {12, 9}, {22, 3}}},
    };
    return table;
}

// Small deterministic generator for the look of each edge (tab side and jitter).
struct Hash {  // SplitMix64
    std::uint64_t state;
    explicit Hash(std::uint64_t seed) : state(seed) {}
    double next() {  // 0..1
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        z ^= z >> 31;
        return static_cast<double>(z >> 11) / 9007199254740992.0;
    }
    double range(double lo, double hi) { return lo + (hi - lo) * next(); }
};

Pt bezier(Pt a, Pt b, Pt c, Pt d, double t) {
    double u = 1 - t;
    double w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
    return {w0 * a.x + w1 * b.x + w2 * c.x + w3 * d.x, w0 * a.y + w1 * b.y + w2 * c.y + w3 * d.y};
}

// One classic tab edge in edge coordinates: x runs 0..1 along the edge, y is the
// offset to the tab side. Three cubic pieces: shoulder into the neck, the round
// head, neck back to the far shoulder; the jitter keeps neighbouring edges apart.
Polyline tabShape(Hash& h, double size) {
    const double a = h.range(-0.02, 0.02), b = h.range(-0.04, 0.04), c = h.range(-0.015, 0.015);
    const double d = h.range(-0.02, 0.02), e = h.range(-0.02, 0.02);
    const double t = size;
    const Pt p1{0, 0}, p2{0.2, a}, p3{0.5 + b + d, -t + c}, p4{0.5 - t + b, t + c};
    const Pt p5{0.5 - 2 * t + b - d, 3 * t + c}, p6{0.5 + 2 * t + b - d, 3 * t + c};
    const Pt p7{0.5 + t + b, t + c}, p8{0.5 + b + d, -t + c}, p9{0.8, e}, p10{1, 0};
    Polyline out;
    const int steps = 40;
    for (int seg = 0; seg < 3; ++seg) {
        const Pt* q[4];
        if (seg == 0) { q[0] = &p1; q[1] = &p2; q[2] = &p3; q[3] = &p4; }
        if (seg == 1) { q[0] = &p4; q[1] = &p5; q[2] = &p6; q[3] = &p7; }
        if (seg == 2) { q[0] = &p7; q[1] = &p8; q[2] = &p9; q[3] = &p10; }
        for (int i = (seg == 0 ? 0 : 1); i <= steps; ++i)
            out.push_back(bezier(*q[0], *q[1], *q[2], *q[3], static_cast<double>(i) / steps));
    }
    return out;
}

struct Cut {
    int count = 0, columns = 0, rows = 0;
    std::vector<double> xs, ys;           // cut lines, borders included
    std::vector<Polyline> horizontal;     // (row boundary k = 1..rows-1, column j), left to right
    std::vector<Polyline> vertical;       // (column boundary j = 1..columns-1, row k), top to bottom
    std::vector<Polyline> outlines;       // per piece
    std::vector<Polyline> inner;          // every shared edge
    std::vector<std::array<double, 4>> innerBoxes;  // their bounds: x0, y0, x1, y1
    const Polyline& hEdge(int k, int j) const { return horizontal[(k - 1) * columns + j]; }
    const Polyline& vEdge(int j, int k) const { return vertical[(j - 1) * rows + k]; }
};

const eng::SheetDefinition& sheetOf(int count) {
    const eng::SheetDefinition* sheet = sheets::find(std::to_string(count) + "piece");
    if (!sheet) throw std::runtime_error("no piece-cut sheet for " + std::to_string(count));
    return *sheet;
}

// Lays the edge polyline from a to b; `side` +1 puts the tab on the left of the
// walking direction (towards +normal), -1 on the right. The tab reaches exactly
// `reach` picture units from the straight line.
Polyline layEdge(Pt a, Pt b, int side, double reach, Hash& h) {
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    const double dx = (b.x - a.x) / len, dy = (b.y - a.y) / len;
    const double nx = dy, ny = -dx;  // with y down this is the left-hand normal
    Polyline shape = tabShape(h, std::clamp(reach / (2.5 * len), 0.07, 0.12));
    double peak = 0;
    for (const Pt& p : shape) peak = std::max(peak, p.y);
    const double scale = reach / (peak * len);
    Polyline out;
    out.reserve(shape.size());
    for (const Pt& p : shape) {
        const double along = p.x * len, off = p.y * len * scale * side;
        out.push_back({a.x + dx * along + nx * off, a.y + dy * along + ny * off});
    }
    out.front() = a;
    out.back() = b;
    return out;
}

Cut makeCut(int count) {
    Cut cut;
    cut.count = count;
    cut.columns = columnsOf(count);
    cut.rows = rowsOf(count);
    const int c = cut.columns, r = cut.rows;
    const eng::SheetDefinition& sheet = sheetOf(count);
    auto frame = [&](int row, int col) -> const eng::SheetFrame& { return sheet.frames.at(row * c + col); };
    for (int j = 0; j <= c; ++j) cut.xs.push_back(kPictureWidth * static_cast<double>(j) / c);
    for (int k = 0; k <= r; ++k) cut.ys.push_back(kPictureHeight * static_cast<double>(k) / r);
    const double cellW = kPictureWidth / static_cast<double>(c), cellH = kPictureHeight / static_cast<double>(r);
    const double wantedReach = 0.22 * std::min(cellW, cellH);
    const double margin = 3;  // keeps antialiased tab edges inside the frame
    Hash h(static_cast<std::uint64_t>(count) * 7919u);

    // Horizontal edges: the tab goes down (into the lower piece) or up.
    for (int k = 1; k < r; ++k) {
        for (int j = 0; j < c; ++j) {
            const Pt a{cut.xs[j], cut.ys[k]}, b{cut.xs[j + 1], cut.ys[k]};
            const bool down = h.next() < 0.5;
            const eng::SheetFrame& upper = frame(k - 1, j);
            const eng::SheetFrame& lower = frame(k, j);
            const double slack = down ? upper.y + upper.height - cut.ys[k] : cut.ys[k] - lower.y;
            // Walking left to right, the left-hand normal points up.
            cut.horizontal.push_back(layEdge(a, b, down ? -1 : 1, std::min(wantedReach, slack - margin), h));
        }
    }
    // Vertical edges: the tab goes right (into the right piece) or left.
    for (int j = 1; j < c; ++j) {
        for (int k = 0; k < r; ++k) {
            const Pt a{cut.xs[j], cut.ys[k]}, b{cut.xs[j], cut.ys[k + 1]};
            const bool right = h.next() < 0.5;
            const eng::SheetFrame& left = frame(k, j - 1);
            const eng::SheetFrame& rightFrame = frame(k, j);
            const double slack = right ? left.x + left.width - cut.xs[j] : cut.xs[j] - rightFrame.x;
            // Walking top to bottom, the left-hand normal points right.
            cut.vertical.push_back(layEdge(a, b, right ? 1 : -1, std::min(wantedReach, slack - margin), h));
        }
    }
    for (const Polyline& e : cut.horizontal) cut.inner.push_back(e);
    for (const Polyline& e : cut.vertical) cut.inner.push_back(e);
    for (const Polyline& e : cut.inner) {
        std::array<double, 4> box{e[0].x, e[0].y, e[0].x, e[0].y};
        for (const Pt& p : e) box = {std::min(box[0], p.x), std::min(box[1], p.y), std::max(box[2], p.x),
                                     std::max(box[3], p.y)};
        cut.innerBoxes.push_back(box);
    }

    auto append = [](Polyline& to, const Polyline& edge, bool reversed) {
        if (reversed) {
            for (auto it = edge.rbegin(); it != edge.rend(); ++it)
                if (it != edge.rbegin() || to.empty()) to.push_back(*it);
        } else {
            for (auto it = edge.begin(); it != edge.end(); ++it)
                if (it != edge.begin() || to.empty()) to.push_back(*it);
        }
    };
    for (int k = 0; k < r; ++k) {
        for (int j = 0; j < c; ++j) {
            const Pt tl{cut.xs[j], cut.ys[k]}, tr{cut.xs[j + 1], cut.ys[k]};
            const Pt br{cut.xs[j + 1], cut.ys[k + 1]}, bl{cut.xs[j], cut.ys[k + 1]};
            Polyline poly;
            append(poly, k == 0 ? Polyline{tl, tr} : cut.hEdge(k, j), false);
            append(poly, j == c - 1 ? Polyline{tr, br} : cut.vEdge(j + 1, k), false);
            append(poly, k == r - 1 ? Polyline{bl, br} : cut.hEdge(k + 1, j), true);
            append(poly, j == 0 ? Polyline{tl, bl} : cut.vEdge(j, k), true);
            poly.pop_back();  // the last point repeats the first
            cut.outlines.push_back(std::move(poly));
        }
    }
    return cut;
}

const Cut& cutOf(int count) {
    static std::mutex mutex;
    static std::map<int, Cut> cuts;
    std::lock_guard<std::mutex> lock(mutex);
    auto it = cuts.find(count);
    if (it == cuts.end()) {
        if (columnsOf(count) == 0) throw std::runtime_error("no cut for " + std::to_string(count) + " pieces");
        it = cuts.emplace(count, makeCut(count)).first;
    }
    return it->second;
}

double distanceToSegment(Pt p, Pt a, Pt b) {
    const double vx = b.x - a.x, vy = b.y - a.y;
    const double l2 = vx * vx + vy * vy;
    double t = l2 > 0 ? ((p.x - a.x) * vx + (p.y - a.y) * vy) / l2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * vx), p.y - (a.y + t * vy));
}

}  // namespace

const std::vector<int>& pieceCounts() {
    static const std::vector<int> counts = {9, 12, 16, 20, 24};
    return counts;
}

int columnsOf(int count) {
    switch (count) {
        case 9: return 3;
        case 12: return 4;
        case 16: return 4;
        case 20: return 5;
        case 24: return 6;
    }
    return 0;
}

int rowsOf(int count) {
    switch (count) {
        case 9: return 3;
        case 12: return 3;
        case 16: return 4;
        case 20: return 4;
        case 24: return 4;
    }
    return 0;
}

const eng::SheetFrame& pieceFrame(int count, int piece) { return sheetOf(count).frame(piece); }

MaskOffset maskOffset(int count, int piece) { return maskOffsets().at(count).at(piece - 1); }

MaskBox maskBox(int count, int piece) {
    const eng::SheetFrame& f = pieceFrame(count, piece);
    const MaskOffset off = maskOffset(count, piece);
    MaskBox box;
    box.centreX = f.x + f.width / 2.0 + off.x;
    box.centreY = f.y + f.height / 2.0 + off.y;
    double halfW = 0, halfH = 0;
    for (const Pt& p : pieceOutline(count, piece)) {
        halfW = std::max(halfW, std::abs(p.x - box.centreX));
        halfH = std::max(halfH, std::abs(p.y - box.centreY));
    }
    // A black border of at least four units all round; sizes a multiple of four.
    const double border = 4;
    box.width = static_cast<int>(std::ceil((2 * (halfW + border)) / 4.0)) * 4;
    box.height = static_cast<int>(std::ceil((2 * (halfH + border)) / 4.0)) * 4;
    return box;
}

const Polyline& pieceOutline(int count, int piece) { return cutOf(count).outlines.at(piece - 1); }

const std::vector<Polyline>& innerEdges(int count) { return cutOf(count).inner; }

double distanceToCut(int count, Pt p) {
    const Cut& cut = cutOf(count);
    double best = std::min({p.x, p.y, kPictureWidth - p.x, kPictureHeight - p.y});
    for (size_t k = 0; k < cut.inner.size(); ++k) {
        const auto& b = cut.innerBoxes[k];
        const double dx = std::max({b[0] - p.x, 0.0, p.x - b[2]}), dy = std::max({b[1] - p.y, 0.0, p.y - b[3]});
        if (std::hypot(dx, dy) >= best) continue;
        const Polyline& e = cut.inner[k];
        for (size_t i = 1; i < e.size(); ++i) best = std::min(best, distanceToSegment(p, e[i - 1], e[i]));
    }
    return best;
}

bool insidePolygon(const Polyline& poly, Pt p) {
    bool inside = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Pt& a = poly[i];
        const Pt& b = poly[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

}  // namespace assetgen
