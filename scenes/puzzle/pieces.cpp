/*
 * Turns a piece count and the display's content scale into what is needed to cut a picture: file
 * names, scales and one row of geometry per piece. The functions keep no state and can be called
 * in any order. One puzzle must use the same count throughout, and take its mask suffix from the
 * chosen ArtworkSet, or masks and picture would differ in resolution.
 */
#include "scenes/puzzle/pieces.hpp"



namespace puzzle {
namespace {

// Anchor point, target, mask offset. Every target is a board origin plus the
// anchor point; the targets are kept as the values the puzzle was laid out with.
constexpr PieceRow k9[] = {
    {85, 50, 180, 50, -13, -27},   {195, 50, 290, 50, 5, -26},   {305, 50, 400, 50, 18, -25},
    {85, 160, 180, 160, -22, 1},   {195, 160, 290, 160, 3, 1},   {305, 160, 400, 160, 24, 1},
    {85, 270, 180, 270, -13, 19},  {195, 270, 290, 270, 3, 19},  {305, 270, 400, 270, 15, 19},
};

// Rows run left to right, then down, with piece k at index k - 1: piece 7 is third in the second
// row, anchor (241, 160), target (336, 160).
constexpr PieceRow k12[] = {
    {55, 70, 150, 70, -27, -20},   {149, 70, 244, 70, -1, -20},
    {241, 70, 336, 70, -6, -21},   {335, 70, 430, 70, 28, -21},
    {55, 160, 150, 160, -26, 11},  {149, 160, 244, 160, -12, 10},
    {241, 160, 336, 160, -16, 11}, {335, 160, 430, 160, 33, 8},
    {55, 250, 150, 250, -29, 18},  {149, 250, 244, 250, -15, 19},
    {241, 250, 336, 250, -19, 19}, {335, 250, 430, 250, 26, 21},
};

// The anchor rows lie 90, 40 and 90 units apart, so an even grid would not reproduce them.
constexpr PieceRow k16[] = {
    {55, 50, 150, 50, -13, -29},   {149, 50, 244, 50, -4, -29},
    {241, 50, 336, 50, -5, -29},   {335, 50, 430, 50, 21, -29},
    {55, 140, 150, 140, -18, -20}, {149, 140, 244, 140, -4, -20},
    {241, 140, 336, 140, -2, -20}, {335, 140, 430, 140, 18, -20},
    {55, 180, 150, 180, -17, -10}, {149, 180, 244, 180, 8, -8},
    {241, 180, 336, 180, 7, -9},   {335, 180, 430, 180, 25, -12},
    {55, 270, 150, 270, -17, 25},  {149, 270, 244, 270, 4, 26},
    {241, 270, 336, 270, 7, 26},   {335, 270, 430, 270, 19, 28},
};

constexpr PieceRow k20[] = {
    {44, 50, 140, 50, -19, -19},   {114, 50, 210, 50, -2, -21},  {194, 50, 290, 50, 2, -21},
    {274, 50, 370, 50, -5, -22},   {344, 50, 440, 50, 22, -21},
    {44, 140, 140, 140, -20, 2},   {114, 140, 210, 140, -5, 0},  {194, 140, 290, 140, 3, 5},
    {274, 140, 370, 140, -6, 4},   {344, 140, 440, 140, 28, -1},
    {44, 180, 140, 180, -16, 2},   {114, 180, 210, 180, -3, 1},  {194, 180, 290, 180, 1, 1},
    {274, 180, 370, 180, -3, -1},  {344, 180, 440, 180, 20, 4},
    {44, 270, 140, 270, -19, -8},  {114, 270, 210, 270, -6, -3}, {194, 270, 290, 270, 3, -4},
    {274, 270, 370, 270, -8, 0},   {344, 270, 440, 270, 27, -5},
};

// Targets lie 95 to 97 units right of their anchors (200 - 105 = 95, 440 - 343 = 97), so no single
// origin gives them all.
constexpr PieceRow k24[] = {
    {40, 41, 136, 41, -22, -18},   {105, 30, 200, 30, -22, -19}, {165, 30, 260, 30, 3, -18},
    {225, 30, 320, 30, -13, -19},  {285, 30, 380, 30, 11, -19},  {344, 30, 440, 30, 29, -18},
    {44, 140, 140, 140, -26, 1},   {104, 140, 200, 140, -25, 0}, {165, 140, 260, 140, 3, 3},
    {225, 140, 320, 140, -13, 0},  {285, 140, 380, 140, 9, 1},   {344, 140, 440, 140, 29, 0},
    {44, 180, 140, 180, -27, -1},  {105, 180, 200, 180, -20, 1}, {165, 180, 260, 180, 3, -2},
    {225, 180, 320, 180, -14, 1},  {285, 180, 380, 180, 8, 0},   {344, 180, 440, 180, 32, 0},
    {44, 270, 140, 270, -25, -1},  {105, 270, 200, 270, -22, 9}, {165, 270, 260, 270, 2, 7},
    {225, 270, 320, 270, -13, 6},  {285, 270, 380, 270, 12, 9},  {343, 270, 440, 270, 22, 3},
};

}  // namespace

ArtworkSet chooseartworkset(float contentscale, int piececount, const std::string& picture) {
    const std::string count = std::to_string(piececount);
    // The smaller bound must be tested first, since 0.3 would pass the next test too. In every set
    // scalefactor times imagescale is 1, so the picture shows at the same size whichever is
    // chosen.
    if (contentscale <= 0.35f) return {count + "piece4x", picture + "@4x.jpg", 4, 0.25f, "@4x"};
    if (contentscale <= 2.0f) return {count + "piece2x", picture + "@2x.jpg", 2, 0.5f, "@2x"};
    // Screens of under half a device pixel per content unit: the single set.
    return {count + "piece", picture + ".jpg", 1, 1.0f, ""};
}

// The span views a table with static storage, so it stays valid after the call; check for empty
// before indexing.
std::span<const PieceRow> piecetable(int piececount) {
    switch (piececount) {
        case 9: return k9;
        case 12: return k12;
        case 16: return k16;
        case 20: return k20;
        case 24: return k24;
        default: return {};
    }
}

// Counts other than 9 and 24, unknown ones included, give 0.25.
float trayscalefor(int piececount) {
    if (piececount == 9) return 0.2f;
    if (piececount == 24) return 0.3f;
    return 0.25f;
}

std::string maskfile(int piececount, int piece, const std::string& suffix) {
    return std::to_string(piececount) + "p" + std::to_string(piece) + suffix + ".png";
}

// Takes no suffix: one outline file serves all densities.
std::string outlinefile(int piececount) { return std::to_string(piececount) + "outline.png"; }

}  // namespace puzzle
