#pragma once
// Puzzle pictures: each is the still of its live scene, composed from the scene
// definition's placements with the same decoration art the live scene shows.
#include "gen/canvas.hpp"

#include "scenes/puzzle/definition.hpp"

#include <string>
#include <vector>

namespace gen {

// One image or sprite frame placed on the stage, the way the engine shows it:
// its anchor point at (x, y), scaled, mirrored by a negative x scale, rotated
// (degrees) about the anchor. A sprite frame shows its sheet's whole source box.
struct PlacedPart {
    std::string file;   // image file, or the sheet's art file
    int frame = 0;      // sheet frame number, 0 for a plain image
    double x = 0, y = 0;
    double xScale = 1, yScale = 1;
    double rotation = 0;
    double width = 0, height = 0;  // display size before scaling; 0: the art's own size
    double anchorX = 0.5;          // fraction of the width (a frame's source box); vertically the centre
};

// The parts of a scene's live picture, back to front, in stage units.
std::vector<PlacedPart> sceneParts(const puzzle::scenedefinition& definition);
// Draws parts onto a canvas whose origin is the stage's (0, 0).
void drawParts(cairo_t* cr, const std::vector<PlacedPart>& parts);

// The definition a picture is drawn from: the game's own when the scene exists,
// otherwise a distinct placeholder scene for that number.
puzzle::scenedefinition pictureDefinition(int scene);

// Writes "puzzleN.jpg" with "@2x" and "@4x", and the thumbnails made from it
// ("puzN.jpg" and, for scene 2, the settings preview "puz2set.jpg").
void writeScenePicture(const std::string& assetDir, int scene);

}  // namespace gen
