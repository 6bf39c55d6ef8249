#pragma once
// The jigsaw geometry behind the piece masks and outlines. The picture (385 x 320
// picture units) is split by a grid of cut lines; every inner edge between two
// neighbouring pieces is one curve with a tab, which both pieces walk (in opposite
// directions), so the pieces tile the picture with no gap and no overlap. Each
// piece, tabs included, fits inside its piece-cut frame.
#include <eng/sheet.hpp>

#include <vector>

namespace assetgen {

struct Pt {
    double x = 0, y = 0;
};
using Polyline = std::vector<Pt>;

inline constexpr int kPictureWidth = 385;
inline constexpr int kPictureHeight = 320;

const std::vector<int>& pieceCounts();  // 9, 12, 16, 20, 24
int columnsOf(int count);
int rowsOf(int count);

// Frame of piece i (from 1) in picture units, from the game's piece-cut sheets.
const eng::SheetFrame& pieceFrame(int count, int piece);

// Where the game puts a piece's mask: offset in picture units from the centre of
// the piece's image (times the density in pixels of the chosen picture).
struct MaskOffset {
    int x = 0, y = 0;
};
MaskOffset maskOffset(int count, int piece);

// The mask file of a piece covers this box, in picture units: centred where the
// game places the mask (frame centre plus offset), big enough for the piece's
// shape with a black border. At density d the file is width*d x height*d pixels.
struct MaskBox {
    double centreX = 0, centreY = 0;
    int width = 0, height = 0;
    double left() const { return centreX - width / 2.0; }
    double top() const { return centreY - height / 2.0; }
};
MaskBox maskBox(int count, int piece);

// Closed outline of piece i in picture units (the last point joins the first).
const Polyline& pieceOutline(int count, int piece);
// Every edge shared by two pieces, each as one polyline.
const std::vector<Polyline>& innerEdges(int count);
// Distance from a point to the nearest cut (inner edge or picture border).
double distanceToCut(int count, Pt p);

bool insidePolygon(const Polyline& poly, Pt p);

}  // namespace assetgen
