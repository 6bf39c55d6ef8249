#include "gen/compose.hpp"

#include "gen/art.hpp"
#include "gen/draw.hpp"

#include "assetgen/manifest.hpp"
#include "scenes/puzzles/definitions.hpp"

#include <cmath>
#include <stdexcept>

namespace gen {
namespace {

using puzzle::decorationkind;

// The picture covers the stage from x 95 (the board's picture origin) to 480.
constexpr double kPictureLeft = 95;

struct Still {
    const char* file;
    double x, y, w, h;
};

// Wave images of a set, back to front, at their fixed places.
std::vector<Still> waveSet(int set) {
    switch (set) {
        case 1:
            return {{"wave2b", 288, 186, 385, 45}, {"wave2a", 288, 210, 385, 65}, {"wave2", 288, 254, 385, 93}};
        case 2: return {{"wave2", 288, 313, 385, 106}, {"wave2b", 288, 304, 385, 45}};
        case 3:
            return {{"wave1b", 288, 201, 385, 44}, {"wave1a", 288, 222, 385, 56}, {"wave1", 288, 274, 385, 93}};
    }
    return {};
}

struct AnimalPart {
    const char* name;
    int frame;  // the part's frame at rest: the first of its sequence
};

// Each animal's sheet and its parts in raise order.
const char* animalSheet(decorationkind kind) {
    switch (kind) {
        case decorationkind::bear: return "skerrowsprites/bear.png";
        case decorationkind::giraffe: return "skerrowsprites/giraffe.png";
        case decorationkind::parrot: return "skerrowsprites/parrot.png";
        case decorationkind::tiger: return "skerrowsprites/tiger.png";
        case decorationkind::lion: return "skerrowsprites/lion.png";
        case decorationkind::shark: return "skerrowsprites/shark.png";
        default: return nullptr;
    }
}

std::vector<AnimalPart> animalParts(decorationkind kind) {
    switch (kind) {
        case decorationkind::bear: return {{"arm", 1}, {"body", 7}, {"eyes", 6}};
        case decorationkind::giraffe: return {{"tail", 6}, {"ears", 1}, {"body", 5}};
        case decorationkind::parrot: return {{"body", 9}, {"eyes", 5}, {"beak", 1}, {"legs", 6}};
        case decorationkind::tiger: return {{"tail", 2}, {"body", 6}, {"head", 1}};
        case decorationkind::lion: return {{"body", 2}, {"head", 1}, {"tail", 3}};
        case decorationkind::shark: return {{"body", 3}, {"eyes", 2}};
        default: return {};
    }
}

struct ShipRig {
    const char* hull;
    const char* sails;
    double sailsY;
    P flags[3];
    int flagFrames[3];  // first frame of each flag's sequence
};

const ShipRig& shipRig(decorationkind kind) {
    static const ShipRig skerrow{"skerrowsprites/skerrowship.png", "skerrowsprites/skerrowsails.png", -110,
                                 {{-137, -179}, {-45, -216}, {58, -174}}, {1, 11, 1}};
    static const ShipRig hero{"skerrowsprites/heroship.png", "skerrowsprites/herosails.png", -109,
                              {{-137, -180}, {-45, -217}, {58, -175}}, {5, 5, 5}};
    return kind == decorationkind::heroship ? hero : skerrow;
}

void addLayer(std::vector<PlacedPart>& out, const puzzle::scenedefinition& d, const puzzle::layerentry& entry) {
    const decorationkind kind = entry.kind;
    if (kind != decorationkind::waves && !d.shows(kind)) return;
    const puzzle::placement* at = d.placementof(kind);
    switch (kind) {
        case decorationkind::skerrowship:
        case decorationkind::heroship: {
            if (!at) return;
            const ShipRig& rig = shipRig(kind);
            const double s = at->scale;
            const bool all = entry.part.empty();
            if (all || entry.part == "sails") out.push_back({rig.sails, 0, at->x, at->y + rig.sailsY * s, s, s, at->rotation});
            if (all || entry.part == "hull") out.push_back({rig.hull, 0, at->x, at->y, s, s, at->rotation});
            for (int i = 0; i < 3; ++i) {
                if (!all && entry.part != "flags" && entry.part != "flag" + std::to_string(i + 1)) continue;
                out.push_back({"skerrowsprites/flags.png", rig.flagFrames[i], at->x + rig.flags[i].x * s,
                               at->y + rig.flags[i].y * s, s, s, at->rotation});
            }
            return;
        }
        case decorationkind::waves: {
            const bool mirrored = d.waveset == 3 && d.wavesmirrored;
            for (const Still& w : waveSet(d.waveset)) {
                if (!entry.part.empty() && entry.part != w.file) continue;
                out.push_back({std::string("skerrowsprites/") + w.file + ".png", 0, w.x, w.y, mirrored ? -1.0 : 1.0, 1,
                               0, w.w, w.h});
            }
            return;
        }
        case decorationkind::treasure:
            if (at) out.push_back({"skerrowsprites/treasure.png", 0, at->x, at->y, at->scale, at->scale, at->rotation});
            return;
        case decorationkind::beach:
            out.push_back({"skerrowsprites/beach.png", 0, 289, 257, d.beachmirrored ? -1.0 : 1.0, 1, 0});
            return;
        case decorationkind::palmtree: out.push_back({"skerrowsprites/palmtree.png", 0, 288, 160, 1, 1, 0}); return;
        case decorationkind::dock:
            out.push_back({"skerrowsprites/dock.png", 0, 288, 238, d.dockmirrored ? -1.0 : 1.0, 1, 0});
            return;
        default: {
            if (!at) return;
            // Every part of an animal shares the body's source box, so the parts line
            // up when drawn at the body's place (the rigs' head anchors and offsets
            // are set so that the head's art, too, lands where its box puts it).
            const double xs = at->mirrored ? -at->scale : at->scale;
            for (const AnimalPart& p : animalParts(kind)) {
                if (!entry.part.empty() && entry.part != p.name) continue;
                out.push_back({animalSheet(kind), p.frame, at->x, at->y, xs, at->scale, at->rotation});
            }
            return;
        }
    }
}

}  // namespace

std::vector<PlacedPart> sceneParts(const puzzle::scenedefinition& d) {
    std::vector<PlacedPart> parts;
    parts.push_back({"skerrowsprites/" + d.backdrop, 0, 287.5, 160, 1, 1, 0});
    for (const puzzle::layerentry& e : d.layerorder) addLayer(parts, d, e);
    return parts;
}

void drawParts(cairo_t* cr, const std::vector<PlacedPart>& parts) {
    for (const PlacedPart& p : parts) {
        cairo_save(cr);
        cairo_translate(cr, p.x, p.y);
        cairo_rotate(cr, p.rotation * M_PI / 180);
        if (p.frame == 0) {
            const ImageArt* art = findImageArt(p.file);
            if (!art) throw std::runtime_error("no art for " + p.file);
            const double w = p.width > 0 ? p.width : art->width, h = p.height > 0 ? p.height : art->height;
            cairo_scale(cr, p.xScale * w / art->width, p.yScale * h / art->height);
            cairo_translate(cr, -art->width / 2.0, -art->height / 2.0);
            cairo_rectangle(cr, 0, 0, art->width, art->height);
            cairo_clip(cr);
            art->draw(cr);
        } else {
            const SheetArt* art = findSheetArt(p.file);
            if (!art) throw std::runtime_error("no sheet art for " + p.file);
            const eng::SheetFrame& f = art->sheet->sheet.frame(p.frame);
            cairo_scale(cr, p.xScale, p.yScale);
            cairo_translate(cr, -f.sourceWidth / 2.0, -f.sourceHeight / 2.0);
            drawFrame(cr, *art, p.frame);
        }
        cairo_restore(cr);
    }
}

puzzle::scenedefinition pictureDefinition(int scene) {
    if (const puzzle::scenedefinition* d = puzzles::finddefinition("puzzle" + std::to_string(scene))) return *d;
    // A placeholder scene of its own for each number until its definition exists.
    using puzzle::layer;
    using puzzle::wave;
    static const char* backdrops[] = {"beachback.jpg", "islandback.jpg", "pierdayback.jpg", "piernightback.jpg",
                                      "nightshipback.jpg"};
    const decorationkind animals[] = {decorationkind::bear, decorationkind::tiger, decorationkind::lion,
                                      decorationkind::giraffe, decorationkind::parrot, decorationkind::shark};
    puzzle::scenedefinition d;
    d.picture = "puzzle" + std::to_string(scene);
    d.backdrop = backdrops[scene % 5];
    d.waveset = 1 + scene % 3;
    const bool hero = scene % 2 == 0;
    const decorationkind ship = hero ? decorationkind::heroship : decorationkind::skerrowship;
    const decorationkind animal = animals[scene % 6];
    (hero ? d.showheroship : d.showskerrowship) = true;
    d.showbear = true;
    d.placements = {{ship, 250.0f + (scene % 4) * 20, 170, 0.7f}, {decorationkind::bear, 250.0f + (scene % 4) * 20 - 60, 128, 0.25f}};
    d.layerorder = {layer(ship, "sails"), layer(decorationkind::bear), layer(ship, "hull"), layer(ship, "flags"),
                    layer(decorationkind::waves)};
    if (animal != decorationkind::bear) {
        switch (animal) {
            case decorationkind::tiger: d.showtiger = true; break;
            case decorationkind::lion: d.showlion = true; break;
            case decorationkind::giraffe: d.showgiraffe = true; break;
            case decorationkind::parrot: d.showparrot = true; break;
            default: d.showshark = true; break;
        }
        const bool sea = animal == decorationkind::shark;
        d.placements.push_back({animal, sea ? 170.0f : 410.0f, sea ? 262.0f : 230.0f, sea ? 0.6f : 0.55f,
                                !sea, sea ? 20.0f : 0.0f});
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
            cairo_translate(cr, -kPictureLeft, 0);
            drawParts(cr, parts);
        });
        writeImage(picture, assetDir + "/" + assetgen::densityFileName(stem + ".jpg", density));
        // Thumbnails: the picture on a white card, cropped to the card's shape.
        auto thumbnail = [&](const std::string& file, int w, int h, double border) {
            Surface thumb = render(w, h, density, [&](cairo_t* cr) {
                rgb(cr, 0xffffff);
                cairo_paint(cr);
                const double iw = w - 2 * border, ih = h - 2 * border;
                const double scale = std::max(iw / 385.0, ih / 320.0);
                cairo_save(cr);
                roundRect(cr, border, border, iw, ih, border > 0 ? 6 : 0);
                cairo_clip(cr);
                cairo_translate(cr, border + (iw - 385 * scale) / 2, border + (ih - 320 * scale) / 2);
                cairo_scale(cr, scale / density, scale / density);
                cairo_set_source_surface(cr, picture.get(), 0, 0);
                cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
                cairo_paint(cr);
                cairo_restore(cr);
                if (border > 0) {
                    roundRect(cr, 1, 1, w - 2, h - 2, 8);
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
