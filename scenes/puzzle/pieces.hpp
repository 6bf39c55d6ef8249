#pragma once
// Cutting a puzzle picture into masked pieces: the artwork set chosen by the
// display's density, and the per-count tables of anchors, targets and mask offsets.
#include <span>
#include <string>

namespace puzzle {

// The resolution of the picture and masks that a visit uses.
struct ArtworkSet {
    std::string piecesheetname;  // "9piece4x", "9piece2x" or "9piece"
    std::string picturefile;     // "puzzle1@4x.jpg", "puzzle1@2x.jpg" or "puzzle1.jpg"
    int scalefactor = 1;         // picture pixels per picture unit
    float imagescale = 1;        // display scale that shows that picture at picture size
    std::string suffix;          // of the mask files: "@4x", "@2x" or ""
};

// s is the display's content scale (content units per device pixel): up to 0.35
// the quadruple set, up to 2 the double set, above 2 the single set.
ArtworkSet chooseartworkset(float contentscale, int piececount, const std::string& picture);

// One row of a per-count table. The anchor point and the mask offset are in
// picture units (from the picture's top-left corner); the target is the stage
// position of the anchor when the piece lies in its place.
struct PieceRow {
    float anchorpointx, anchorpointy;
    float targetx, targety;
    int maskoffsetx, maskoffsety;
};

// The rows of pieces 1..n (n of 9, 12, 16, 20, 24; empty for any other count).
std::span<const PieceRow> piecetable(int piececount);

// Scale of a resting tray piece relative to picture size.
float trayscalefor(int piececount);

// "12p7@2x.png"
std::string maskfile(int piececount, int piece, const std::string& suffix);
// "12outline.png"
std::string outlinefile(int piececount);

}  // namespace puzzle
