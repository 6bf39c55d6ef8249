/*
 * Turns a scene definition into still pictures and thumbnails. sceneParts flattens the
 * definition's layer order into a back-to-front list of placed parts, asking the cast for each
 * pose, and drawParts paints that list with the generator's art. writeScenePicture runs the chain
 * for one scene number, rendering afresh at densities 1, 2 and 4, and makes the thumbnails from
 * the picture just rendered at the same density. List order is the only depth information, so it
 * must be kept from the definition through to drawing.
 */
#include "gen/compose.hpp"

#include "gen/art.hpp"
#include "gen/draw.hpp"

#include "assetgen/manifest.hpp"
#include "scenes/cast/catalogue.hpp"
#include "scenes/cast/pose.hpp"
#include "scenes/puzzles/definitions.hpp"

#include <cmath>
#include <stdexcept>

namespace gen {
namespace {

namespace kinds = cast::kinds;

// The picture covers the stage from x 95 (the board's picture origin) to 480.
constexpr double kPictureLeft = 95;

// The part as the live scene shows it at the moment of completion: the cast's
// own pose of the rig's part, each sprite at rest on its first frame.
void addPart(std::vector<PlacedPart>& out, const cast::livescene& d, const cast::rig& r, const cast::rigpart& part) {
    // A rig that needs a placement is left out when the scene gives it none, since there is no
    // position to draw it at.
    if (r.placed && !d.placementof(r.kind)) return;
    PlacedPart placed;
    // The frame number also selects the lookup in drawParts: nonzero means sheet art, 0 a plain
    // image. A sequence part therefore needs a matching, non-empty sequence to be found as a sheet
    // frame.
    if (!part.sequence.empty()) {
        placed.file = r.art;
        for (const eng::SpriteSequence& s : r.sequences)
            if (s.name == part.sequence && !s.frames.empty()) placed.frame = s.frames.front();
    } else {
        placed.file = part.image;
        placed.width = part.width;
        placed.height = part.height;
    }
    const cast::partpose pose = cast::poseof(r, part, d);
    placed.x = pose.x;
    placed.y = pose.y;
    placed.xScale = pose.xScale;
    placed.yScale = pose.yScale;
    placed.rotation = pose.rotation;
    placed.anchorX = pose.anchorX;
    out.push_back(std::move(placed));
}

// One layer entry: the whole kind in its raise order, or the parts it names.
void addLayer(std::vector<PlacedPart>& out, const cast::livescene& d, const cast::layerentry& entry) {
    // A kind the scene does not show, or one without a rig for this wave set, adds nothing, so a
    // layer order may list more than is visible.
    if (!d.shows(entry.kind)) return;
    const cast::rig* r = cast::catalogue::standard().find(entry.kind, d.waveset);
    if (!r) return;
    if (entry.part.empty()) {
        for (const std::string& name : r->raiseorder)
            if (const cast::rigpart* part = r->part(name)) addPart(out, d, *r, *part);
        return;
    }
    // Several parts can share a layer name; each match is added, in the rig's own part order.
    for (const cast::rigpart& part : r->parts)
        if (part.layername == entry.part) addPart(out, d, *r, part);
}

}  // namespace

std::vector<PlacedPart> sceneParts(const puzzle::scenedefinition& d) {
    std::vector<PlacedPart> parts;
    // The backdrop goes first so that everything else covers it. Its centre is the middle of the
    // picture area: 95 + 385 / 2 = 287.5 across and 320 / 2 = 160 down.
    parts.push_back({"skerrowsprites/" + d.backdrop, 0, 287.5, 160, 1, 1, 0});
    for (const cast::layerentry& e : d.layerorder) addLayer(parts, d, e);
    return parts;
}

void drawParts(cairo_t* cr, const std::vector<PlacedPart>& parts) {
    for (const PlacedPart& p : parts) {
        cairo_save(cr);
        // Cairo applies the latest transform to the points first, so a part is shifted to its
        // anchor, scaled, rotated and only then moved into place. Reordering these calls would
        // make it turn or scale about the wrong point.
        cairo_translate(cr, p.x, p.y);
        cairo_rotate(cr, p.rotation * M_PI / 180);
        if (p.frame == 0) {
            const ImageArt* art = findImageArt(p.file);
            if (!art) throw std::runtime_error("no art for " + p.file);
            const double w = p.width > 0 ? p.width : art->width, h = p.height > 0 ? p.height : art->height;
            // Scales from the art's own size to the display size as well as by the pose: art 200
            // wide shown at width 100 with xScale 0.5 is scaled by 0.25.
            cairo_scale(cr, p.xScale * w / art->width, p.yScale * h / art->height);
            cairo_translate(cr, -art->width * p.anchorX, -art->height / 2.0);
            // Clips to the art's box so strokes running past its edge don't show; the restore
            // below lifts the clip for the next part.
            cairo_rectangle(cr, 0, 0, art->width, art->height);
            cairo_clip(cr);
            art->draw(cr);
        } else {
            const SheetArt* art = findSheetArt(p.file);
            if (!art) throw std::runtime_error("no sheet art for " + p.file);
            const eng::SheetFrame& f = art->sheet->sheet.frame(p.frame);
            cairo_scale(cr, p.xScale, p.yScale);
            // The anchor is measured in the frame's full source box, so frames sharing a source
            // size stay aligned.
            cairo_translate(cr, -f.sourceWidth * p.anchorX, -f.sourceHeight / 2.0);
            drawFrame(cr, *art, p.frame);
        }
        cairo_restore(cr);
    }
}

puzzle::scenedefinition pictureDefinition(int scene) {
    if (const puzzle::scenedefinition* d = puzzles::finddefinition("puzzle" + std::to_string(scene))) return *d;
    // A placeholder scene of its own for each number until its definition exists,
    // drawn with the rigs the cast has.
    using cast::layer;
    static const char* backdrops[] = {"beachback.jpg", "islandback.jpg", "pierdayback.jpg", "piernightback.jpg",
                                      "nightshipback.jpg"};
    const cast::kindname animals[] = {kinds::bear, kinds::tiger, kinds::lion, kinds::giraffe, kinds::parrot, kinds::shark};
    const cast::catalogue& rigs = cast::catalogue::standard();
    puzzle::scenedefinition d;
    d.picture = "puzzle" + std::to_string(scene);
    // The remainders vary the scene by number, which must not be negative. Scene 7 gets backdrop
    // index 2, wave set 2 if the cast has it (otherwise 1), the skerrowship at x 310, the bear at
    // x 250 and the tiger as its extra animal.
    d.backdrop = backdrops[scene % 5];
    d.waveset = rigs.find(kinds::waves, 1 + scene % 3) ? 1 + scene % 3 : 1;
    const cast::kindname ship = scene % 2 == 0 ? kinds::heroship : kinds::skerrowship;
    d.show(ship);
    d.show(kinds::bear);
    d.placements = {{ship, 250.0f + (scene % 4) * 20, 170, 0.7f}, {kinds::bear, 250.0f + (scene % 4) * 20 - 60, 128, 0.25f}};
    // Back to front, the bear comes between sails and hull, so the hull hides its lower part and
    // it seems to stand aboard.
    d.layerorder = {layer(ship, "sails"), layer(kinds::bear), layer(ship, "hull"), layer(ship, "flags"),
                    layer(kinds::waves)};
    const cast::kindname animal = animals[scene % 6];
    // The bear is already on the ship, so numbers divisible by 6 get no second animal. A kind the
    // cast lacks is skipped too.
    if (animal != kinds::bear && rigs.knows(animal)) {
        d.show(animal);
        const bool sea = animal == kinds::shark;
        d.placements.push_back({animal, sea ? 170.0f : 410.0f, sea ? 262.0f : 230.0f, sea ? 0.6f : 0.55f, !sea,
                                sea ? 20.0f : 0.0f});
        d.layerorder.push_back(layer(animal));
    }
    return d;
}

void writeScenePicture(const std::string& assetDir, int scene) {
    const puzzle::scenedefinition d = pictureDefinition(scene);
    const std::vector<PlacedPart> parts = sceneParts(d);
    const std::string stem = "puzzle" + std::to_string(scene);
    for (int density : {1, 2, 4}) {
        Surface picture = render(385, 320, density, [&](cairo_t* cr) {
            // Moves stage x 95 to the canvas's left edge, so stage x 480 lands on the right edge
            // at 385.
            cairo_translate(cr, -kPictureLeft, 0);
            drawParts(cr, parts);
        });
        writeImage(picture, assetDir + "/" + assetgen::densityFileName(stem + ".jpg", density));
        // Thumbnails: the picture on a white card. A JPEG has no transparent corners,
        // so the card is the whole rectangle and its frame runs along the edge.
        auto thumbnail = [&](const std::string& file, int w, int h, double border) {
            Surface thumb = render(w, h, density, [&](cairo_t* cr) {
                rgb(cr, 0xffffff);
                cairo_paint(cr);
                const double iw = w - 2 * border, ih = h - 2 * border;
                // The larger ratio makes the picture cover the inner area, with the overflow
                // cropped evenly. For 182x138 with border 5 the area is 172x128: max(0.447, 0.4)
                // gives a height of about 143, so some 7.5 units go at top and bottom.
                const double scale = std::max(iw / 385.0, ih / 320.0);
                cairo_save(cr);
                roundRect(cr, border, border, iw, ih, border > 0 ? 6 : 0);
                cairo_clip(cr);
                cairo_translate(cr, border + (iw - 385 * scale) / 2, border + (ih - 320 * scale) / 2);
                // The picture surface has density pixels per unit and this canvas is already
                // scaled by density, so dividing here stops the density counting twice.
                cairo_scale(cr, scale / density, scale / density);
                cairo_set_source_surface(cr, picture.get(), 0, 0);
                cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
                cairo_paint(cr);
                cairo_restore(cr);
                if (border > 0) {
                    // Insetting by half the 1.5 line width keeps the whole stroke on the card. It
                    // has to follow the restore, or the inner clip would cut it away.
                    cairo_rectangle(cr, 0.75, 0.75, w - 1.5, h - 1.5);
                    rgb(cr, 0x3b2616, 0.5);
                    cairo_set_line_width(cr, 1.5);
                    cairo_stroke(cr);
                }
            });
            writeImage(thumb, assetDir + "/" + assetgen::densityFileName(file, density));
        };
        thumbnail("puz" + std::to_string(scene) + ".jpg", 182, 138, 5);
        if (scene == 2) thumbnail("puz2set.jpg", 162, 132, 0);
    }
}

}  // namespace gen
