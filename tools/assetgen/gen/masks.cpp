#include "gen/masks.hpp"

#include "gen/canvas.hpp"
#include "gen/draw.hpp"

#include "assetgen/manifest.hpp"
#include "assetgen/piececut.hpp"

namespace gen {
namespace {

void tracePolyline(cairo_t* cr, const assetgen::Polyline& line, bool closed) {
    cairo_move_to(cr, line[0].x, line[0].y);
    for (size_t i = 1; i < line.size(); ++i) cairo_line_to(cr, line[i].x, line[i].y);
    if (closed) cairo_close_path(cr);
}

}  // namespace

void writeMasks(const std::string& assetDir, int count) {
    for (int piece = 1; piece <= count; ++piece) {
        const assetgen::MaskBox box = assetgen::maskBox(count, piece);
        const std::string name = std::to_string(count) + "p" + std::to_string(piece) + ".png";
        for (int density : {1, 2, 4}) {
            Surface mask = render(box.width, box.height, density, [&](cairo_t* cr) {
                cairo_translate(cr, -box.left(), -box.top());
                tracePolyline(cr, assetgen::pieceOutline(count, piece), true);
                cairo_set_source_rgba(cr, 0, 0, 0, 1);
                cairo_fill(cr);
            }, CAIRO_FORMAT_A8);
            writePng(mask, assetDir + "/" + assetgen::densityFileName(name, density));
        }
    }
}

void writeOutline(const std::string& assetDir, int count) {
    // The outline image stands at stage x 96; the pieces' picture at x 95 (96 with
    // 20 pieces), so the curves are moved to meet the pieces.
    const double shift = count == 20 ? 0 : -1;
    for (int density : {1, 2, 4}) {
        Surface outline = render(388, 320, density, [&](cairo_t* cr) {
            cairo_translate(cr, shift, 0);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            for (const assetgen::Polyline& edge : assetgen::innerEdges(count)) tracePolyline(cr, edge, false);
            cairo_rectangle(cr, 1, 1, assetgen::kPictureWidth - 2, assetgen::kPictureHeight - 2);
            // One soft brown line: where placed pieces meet, the antialiased seam
            // lets a little of it through, which reads as the seam of a jigsaw.
            rgb(cr, 0x5a3a22, 0.75);
            cairo_set_line_width(cr, 1.6);
            cairo_stroke(cr);
        });
        writePng(outline, assetDir + "/" + assetgen::densityFileName(std::to_string(count) + "outline.png", density));
    }
}

}  // namespace gen
