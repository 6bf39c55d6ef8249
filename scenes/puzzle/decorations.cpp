/*
 * Builds the ships, animals and scenery around a puzzle and moves them once they show. A fixed
 * list of templates says what each kind is made of, and a scene definition says which kinds
 * appear, where and in what order they are raised. build turns the two into display objects in
 * kinds_, where the layering, showing, bobbing and drifting steps look them up by kind and pass
 * over those not built. It must run first, and the definition must outlive the decorations, since
 * its address is kept.
 */
#include "scenes/puzzle/decorations.hpp"

#include "scenes/puzzle/puzzlescene.hpp"
#include "skerrowsprites/skerrowsprites.hpp"

#include <eng/engine.hpp>
#include <eng/input.hpp>

#include <algorithm>
#include <utility>

namespace puzzle {
namespace {

using K = decorationkind;

decorationpart imagepart(std::string name, std::string layername, std::string image, float w,
                         float h, float ox = 0, float oy = 0) {
    decorationpart p;
    p.name = std::move(name);
    p.layername = std::move(layername);
    p.image = std::move(image);
    p.width = w;
    p.height = h;
    p.offsetx = ox;
    p.offsety = oy;
    return p;
}

decorationpart spritepart(std::string name, std::string sequence, float ox = 0, float oy = 0,
                          std::string layername = {}) {
    decorationpart p;
    // Without a layer name of its own a part forms its own layer. This must read the name before
    // the next line moves it away.
    p.layername = layername.empty() ? name : std::move(layername);
    p.name = std::move(name);
    p.sequence = std::move(sequence);
    p.offsetx = ox;
    p.offsety = oy;
    return p;
}

// Such a part carries its own position on the stage instead of an offset from a placement, for
// kinds that the scene definition does not place.
decorationpart stillpart(std::string name, std::string image, float w, float h, float x, float y,
                         float bob = 0) {
    decorationpart p = imagepart(name, name, std::move(image), w, h);
    p.x = x;
    p.y = y;
    p.bob = bob;
    return p;
}

// A one-frame sequence: a still, never played.
eng::SpriteSequence still(std::string name, int frame) {
    eng::SpriteSequence s;
    s.name = std::move(name);
    s.frames = {frame};
    return s;
}

// A loop count of 0 repeats without end; other counts play that many times.
eng::SpriteSequence sequence(std::string name, std::vector<int> frames, int timeMs, int loops) {
    return eng::SpriteSequence{std::move(name), std::move(frames), timeMs, loops};
}

const std::vector<eng::SpriteSequence>& flagsequences() {
    static const std::vector<eng::SpriteSequence> s = {
        sequence("purple", {1, 2, 3, 4, 3, 2}, 1000, 0),
        sequence("red", {5, 6, 7, 8}, 700, 0),
        sequence("yellow", {11, 12, 9, 10}, 700, 0),
    };
    return s;
}

// The three flags share the layer name "flags", so a single layer entry raises them together.
// `lower` is subtracted from their vertical offsets: 1 turns -179 into -180.
decorationtemplate ship(K kind, const char* hull, float hullh, const char* sails, float sailsh,
                        float sailsy, const char* flag1, const char* flag2, const char* flag3,
                        float lower) {
    decorationtemplate t;
    t.kind = kind;
    t.sheet = "skerrowsprites.flags";
    t.art = "skerrowsprites/flags.png";
    t.sequences = flagsequences();
    t.parts = {
        imagepart("hull", "hull", hull, 385, hullh),
        imagepart("sails", "sails", sails, 385, sailsh, 0, sailsy),
        spritepart("flag1", flag1, -137, -179 - lower, "flags"),
        spritepart("flag2", flag2, -45, -216 - lower, "flags"),
        spritepart("flag3", flag3, 58, -174 - lower, "flags"),
    };
    t.startorder = t.raiseorder = {"hull", "sails", "flag1", "flag2", "flag3"};
    t.placed = true;
    // In placement mode the hull, the sails and each flag can then be dragged separately.
    t.dragallparts = true;
    t.bob = 5;
    t.flagparts = {"flag1", "flag2", "flag3"};
    return t;
}

std::vector<decorationtemplate> maketemplates() {
    std::vector<decorationtemplate> all;

    all.push_back(ship(K::skerrowship, "skerrowsprites/skerrowship.png", 154,
                       "skerrowsprites/skerrowsails.png", 231, -110, "purple", "yellow", "purple", 0));
    // The heroship's sails and flags stand one unit lower on their hull.
    all.push_back(ship(K::heroship, "skerrowsprites/heroship.png", 147,
                       "skerrowsprites/herosails.png", 234, -109, "red", "red", "red", 1));

    {
        decorationtemplate t;
        t.kind = K::bear;
        t.sheet = "skerrowsprites.bear";
        t.art = "skerrowsprites/bear.png";
        t.sequences = {still("body", 7), sequence("eyes", {6, 5, 6}, 800, 1),
                       sequence("arm", {1, 2, 3, 4, 3, 2}, 1050, 0)};
        t.parts = {spritepart("body", "body"), spritepart("eyes", "eyes"), spritepart("arm", "arm")};
        // Each insert puts a part in front of the earlier ones, so the arm ends up behind the body
        // and the eyes in front of it.
        t.startorder = t.raiseorder = {"arm", "body", "eyes"};
        t.placed = true;
        t.bob = 5;  // it rides the ship
        t.completionplays = {"arm"};
        t.idle = idlerule{40, 10, {"eyes", ""}};
        all.push_back(std::move(t));
    }
    {
        decorationtemplate t;
        t.kind = K::giraffe;
        t.sheet = "skerrowsprites.giraffe";
        t.art = "skerrowsprites/giraffe.png";
        t.sequences = {still("body", 5), sequence("ears", {1, 2, 3, 4, 3, 2}, 1000, 2),
                       sequence("tail", {6, 7, 8, 9, 8, 7}, 1100, 3)};
        t.parts = {spritepart("body", "body"), spritepart("ears", "ears"), spritepart("tail", "tail")};
        t.startorder = t.raiseorder = {"tail", "ears", "body"};
        t.placed = true;
        t.idle = idlerule{40, 21, {"", "ears", "tail"}};
        all.push_back(std::move(t));
    }
    {
        decorationtemplate t;
        t.kind = K::parrot;
        t.sheet = "skerrowsprites.parrot";
        t.art = "skerrowsprites/parrot.png";
        t.sequences = {sequence("eyes", {5, 4, 5}, 600, 1), sequence("beak", {1, 2, 3, 2, 1}, 1200, 1),
                       still("body", 9), sequence("legs", {6, 7, 8}, 1200, 1)};
        t.parts = {spritepart("body", "body"), spritepart("eyes", "eyes"), spritepart("beak", "beak"),
                   spritepart("legs", "legs")};
        t.startorder = t.raiseorder = {"body", "eyes", "beak", "legs"};
        t.placed = true;
        t.idle = idlerule{40, 36, {"eyes", "beak"}};
        all.push_back(std::move(t));
    }
    {
        decorationtemplate t;
        t.kind = K::treasure;
        t.parts = {imagepart("treasure", "treasure", "skerrowsprites/treasure.png", 208, 171)};
        t.startorder = t.raiseorder = {"treasure"};
        // The treasure is both placed and still scenery: its position comes from the definition,
        // but it is shown when layerorder raises it.
        t.placed = true;
        t.stillscenery = true;
        all.push_back(std::move(t));
    }
    {
        decorationtemplate t;
        t.kind = K::beach;
        t.parts = {stillpart("beach", "skerrowsprites/beach.png", 385, 125, 289, 257)};
        t.startorder = t.raiseorder = {"beach"};
        t.stillscenery = true;
        t.mirroredby = mirrorswitch::beach;
        all.push_back(std::move(t));
    }
    {
        decorationtemplate t;
        t.kind = K::palmtree;
        t.parts = {stillpart("palmtree", "skerrowsprites/palmtree.png", 385, 320, 288, 160)};
        t.startorder = t.raiseorder = {"palmtree"};
        t.stillscenery = true;
        all.push_back(std::move(t));
    }
    {
        // Wave set 1: image 1 carries the bob's chain.
        decorationtemplate t;
        t.kind = K::waves;
        t.waveset = 1;
        // The signs of the bob values differ so that neighbouring waves move against each other:
        // while the first goes down by 4, the second goes up by 3.5.
        t.parts = {stillpart("wave2", "skerrowsprites/wave2.png", 385, 93, 288, 254, 4),
                   stillpart("wave2a", "skerrowsprites/wave2a.png", 385, 65, 288, 210, -3.5f),
                   stillpart("wave2b", "skerrowsprites/wave2b.png", 385, 45, 288, 186, 4)};
        t.startorder = t.raiseorder = {"wave2", "wave2a", "wave2b"};
        t.stillscenery = true;
        t.mirroredby = mirrorswitch::waves;
        all.push_back(std::move(t));
    }
    return all;
}

const std::vector<decorationtemplate>& templates() {
    // Built once and left unchanged. Built kinds and parts keep pointers into this list, so it
    // must not grow or be reordered afterwards.
    static const std::vector<decorationtemplate> all = maketemplates();
    return all;
}

// The order in which the decorations are built: ships, animals, then the still
// scenery with the wave sets at their places (kind, wave set).
const std::vector<std::pair<K, int>>& buildorder() {
    static const std::vector<std::pair<K, int>> order = {
        {K::skerrowship, 0}, {K::heroship, 0}, {K::bear, 0},  {K::tiger, 0},    {K::giraffe, 0},
        {K::lion, 0},        {K::parrot, 0},   {K::shark, 0}, {K::waves, 1},    {K::treasure, 0},
        {K::beach, 0},       {K::palmtree, 0}, {K::waves, 2}, {K::dock, 0},     {K::waves, 3},
    };
    return order;
}

bool ismirrored(const scenedefinition& d, mirrorswitch m) {
    switch (m) {
        case mirrorswitch::waves: return d.wavesmirrored;
        case mirrorswitch::beach: return d.beachmirrored;
        case mirrorswitch::dock: return d.dockmirrored;
        case mirrorswitch::none: return false;
    }
    // Reached just for a value outside the named cases. With no default label, the compiler can
    // warn when a new switch is not handled.
    return false;
}

}  // namespace

// Inserting brings an object to the front, so the tiger ends up furthest back and the skerrowship
// in front of the others.
const std::vector<decorationkind> kFirstLayeringOrder = {K::tiger, K::giraffe, K::bear,     K::lion,
                                                         K::parrot, K::shark,  K::heroship, K::skerrowship};
const std::vector<decorationkind> kFlagStartOrder = {K::heroship, K::skerrowship};
const std::vector<decorationkind> kIdleOrder = {K::bear, K::lion, K::parrot, K::shark, K::tiger, K::giraffe};
const std::vector<decorationkind> kSwayOrder = {K::tiger, K::lion};

// The wave set counts for waves alone; for other kinds it is ignored. The result may be null, and
// otherwise stays valid because the template list is static.
const decorationtemplate* findtemplate(decorationkind kind, int waveset) {
    for (const decorationtemplate& t : templates())
        if (t.kind == kind && (kind != K::waves || t.waveset == waveset)) return &t;
    return nullptr;
}

builtpart* builtkind::find(const std::string& name) {
    // Searches by part name, not by layer name. The pointer leads into the vector and holds as
    // long as no part is added.
    for (builtpart& p : parts)
        if (p.part->name == name) return &p;
    return nullptr;
}

const builtpart* builtkind::find(const std::string& name) const {
    // Casting const away is sound here because the other overload changes nothing.
    return const_cast<builtkind*>(this)->find(name);
}

// Collects every problem it finds instead of stopping at the first, so one run shows the whole
// list. An empty list means these checks found nothing.
std::vector<std::string> validatedefinition(const scenedefinition& d) {
    std::vector<std::string> problems;
    // Waves have no show switch of their own: a scene picks one set by number, so they count as
    // shown.
    auto shownkind = [&](K kind) { return kind == K::waves ? true : d.shows(kind); };
    auto templ = [&](K kind) { return findtemplate(kind, d.waveset); };

    std::vector<K> shown;
    for (const auto& [kind, set] : buildorder()) {
        // With wave set 2, the entries for sets 1 and 3 are passed over and the one for set 2 goes
        // on. build applies the same test, so both look at the same kinds.
        if (kind == K::waves ? set != d.waveset : !d.shows(kind)) continue;
        shown.push_back(kind);
        const decorationtemplate* t = templ(kind);
        if (!t) {
            problems.push_back(std::string("no template for ") + kindname(kind) +
                               (kind == K::waves ? " of set " + std::to_string(set) : ""));
            continue;
        }
        if (!t->sheet.empty() && !skerrowsprites::find(t->sheet))
            problems.push_back(std::string(kindname(kind)) + ": no sprite sheet " + t->sheet);
        if (t->placed && !d.placementof(kind))
            problems.push_back(std::string(kindname(kind)) + " is shown but not placed");
        // Every part of a shown kind must be raised by some entry of layerorder;
        // animals and ships are shown at completion in any case, but an
        // object that is never raised stays behind the board.
        for (const decorationpart& part : t->parts) {
            bool raised = false;
            // An entry without a part covers the whole kind; one with a part is compared to the
            // layer name, so "flags" covers all three flags of a ship.
            for (const layerentry& e : d.layerorder)
                if (e.kind == kind && (e.part.empty() || e.part == part.layername)) raised = true;
            if (!raised)
                problems.push_back(std::string(kindname(kind)) + " " + part.name +
                                   " is not raised by layerorder");
        }
    }
    for (const placement& p : d.placements)
        if (!shownkind(p.kind))
            problems.push_back(std::string("placement of ") + kindname(p.kind) + ", which is not shown");
    for (const layerentry& e : d.layerorder) {
        if (!shownkind(e.kind)) {
            problems.push_back(std::string("layerorder names ") + kindname(e.kind) + ", which is not shown");
            continue;
        }
        const decorationtemplate* t = templ(e.kind);
        // A kind without a template has been reported above, and an entry without a part names
        // nothing that could be unknown.
        if (!t || e.part.empty()) continue;
        bool known = false;
        for (const decorationpart& part : t->parts)
            if (part.layername == e.part) known = true;
        if (!known)
            problems.push_back(std::string("layerorder names ") + kindname(e.kind) + " " + e.part +
                               ", which it does not have");
    }
    auto members = [&](const std::vector<K>& list, const char* what) {
        for (K kind : list)
            if (kind == K::waves || !d.shows(kind))
                problems.push_back(std::string(what) + " holds " + kindname(kind) + ", which is not shown");
    };
    members(d.bobset, "bobset");
    members(d.driftset, "driftset");
    members(d.riders, "riders");
    if (d.waveset < 1 || d.waveset > 3) problems.push_back("waveset must be 1, 2 or 3");
    if ((d.sharkstop || d.sharkrise) && !d.showshark) problems.push_back("a shark extra without the shark");
    if (d.parrotflight && !d.showparrot) problems.push_back("parrotflight without the parrot");
    // These two switches are for development, so a definition that has either on does not come
    // back with an empty list.
    if (d.placementmode) problems.push_back("placementmode is on");
    if (d.skippuzzle) problems.push_back("skippuzzle is on");
    return problems;
}

// ---- building ----

eng::ImageSheetRef decorations::sheetfor(const decorationtemplate& t) {
    // Sheets are kept by name, so the two ships, which name the same one, share a single image
    // sheet.
    auto it = spritesheets_.find(t.sheet);
    if (it != spritesheets_.end()) return it->second;
    const eng::SpriteSheetDefinition* sheet = skerrowsprites::find(t.sheet);
    if (!sheet) return nullptr;
    eng::ImageSheetRef ref = engine_->newImageSheet(t.art, sheet->getSheet());
    spritesheets_[t.sheet] = ref;
    return ref;
}

void decorations::build(eng::Engine& engine, eng::Group* scenegroup, const scenedefinition& definition) {
    engine_ = &engine;
    definition_ = &definition;
    kinds_.clear();
    // Room for every entry of the build order, so adding kinds does not move those already built.
    kinds_.reserve(buildorder().size());
    for (const auto& [kind, set] : buildorder()) {
        if (kind == K::waves ? set != definition.waveset : !definition.shows(kind)) continue;
        const decorationtemplate* t = findtemplate(kind, set);
        if (!t) {
            engine.warn(std::string("no decoration template for ") + kindname(kind));
            // A missing template costs just that kind; the rest of the scene is still built.
            continue;
        }
        buildkind(*t, scenegroup);
    }
}

void decorations::buildkind(const decorationtemplate& t, eng::Group* scenegroup) {
    const scenedefinition& d = *definition_;
    eng::ImageSheetRef sheet;
    if (!t.sheet.empty()) {
        sheet = sheetfor(t);
        if (!sheet) {
            engine_->warn("no sprite sheet " + t.sheet);
            // Nothing is recorded for this kind, so find later returns null for it and the other
            // steps skip it.
            return;
        }
    }
    const bool placing = d.placementmode && t.placed;
    // In placement mode the treasure waits on the stage like the animals, so it
    // ends up in front of the pieces.
    eng::Group* parent = (t.stillscenery && !placing) ? scenegroup : nullptr;

    const placement* place = t.placed ? d.placementof(t.kind) : nullptr;
    // Stands in when no placement is given, so that the loop below can read `p` without testing
    // for null.
    placement none;
    none.kind = t.kind;
    const placement& p = place ? *place : none;
    // A negative x scale flips the part and its offset together, so the whole figure is mirrored
    // about its placement. With scale 0.8 an offset of 58 becomes 46.4 to the right, or 46.4 to
    // the left when mirrored.
    const float anchorxscale = p.mirrored ? -p.scale : p.scale;

    builtkind built;
    built.tmpl = &t;
    for (const decorationpart& part : t.parts) {
        builtpart b;
        b.part = &part;
        if (!part.sequence.empty()) {
            auto seq = std::find_if(t.sequences.begin(), t.sequences.end(),
                                    [&](const eng::SpriteSequence& s) { return s.name == part.sequence; });
            // A copy, since the timing may be changed below and the template is shared by all
            // scenes. An unknown sequence name gives an empty sequence.
            eng::SpriteSequence chosen = seq != t.sequences.end() ? *seq : eng::SpriteSequence{};
            // The parrot that flies away runs its legs without end.
            if (t.kind == K::parrot && d.parrotflight && part.name == "legs") {
                chosen.timeMs = d.parrotflight->legsMs;
                chosen.loopCount = 0;
            }
            b.sprite = engine_->newSprite(parent, sheet, std::move(chosen));
            b.object = b.sprite;
        } else {
            b.object = engine_->newImage(parent, part.image, part.width, part.height);
        }
        eng::Image* o = b.object;
        o->name = std::string(kindname(t.kind)) + "." + part.name;
        float offsetx = part.offsetx;
        // For such a part both the offset and the anchor come from the scene definition, in place
        // of the template's values.
        if (part.headfromdefinition) {
            offsetx = d.lionheadoffsetx;
            o->anchorX = d.lionheadanchorx;
        } else if (part.anchorx) {
            o->anchorX = *part.anchorx;
        }
        if (t.placed) {
            o->x = p.x + offsetx * anchorxscale;
            // The vertical offset uses the plain scale, because mirroring works from side to side
            // and must not turn the figure over.
            o->y = p.y + part.offsety * p.scale;
            o->xScale = anchorxscale;
            o->yScale = p.scale;
            o->rotation = p.rotation;
        } else {
            o->x = part.x;
            o->y = part.y;
            // Unplaced scenery is flipped where it stands; its position stays the same.
            o->xScale = ismirrored(d, t.mirroredby) ? -1.f : 1.f;
        }
        // Outside placement mode everything starts hidden. Still scenery appears when raise
        // reaches it, and the other kinds through showanimalsandships.
        o->isVisible = placing;
        // The list of built parts is empty just for the first part, since each part is added at
        // the end of the loop. Kinds without dragallparts can therefore be dragged by their first
        // part alone.
        if (placing && (t.dragallparts || built.parts.empty())) {
            o->addTouch([this, o](eng::TouchEvent& e) {
                dragstate& s = drags_[o];
                if (e.phase == eng::TouchPhase::Began) {
                    if (o->parent()) o->parent()->insert(o);
                    engine_->setFocus(o);
                    s.focused = true;
                    // The distance from finger to object is kept so that the object does not jump
                    // when the drag begins.
                    s.dx = e.x - o->x;
                    s.dy = e.y - o->y;
                } else if (s.focused) {
                    if (e.phase == eng::TouchPhase::Moved) {
                        o->x = e.x - s.dx;
                        o->y = e.y - s.dy;
                        // The printed name and position let the placement be read off while
                        // dragging; the final position is printed again at release.
                        engine_->print(o->name + " " + std::to_string(o->x) + " " + std::to_string(o->y));
                    } else {
                        engine_->setFocus(nullptr);
                        s.focused = false;
                        engine_->print(o->name + " " + std::to_string(o->x) + " " + std::to_string(o->y));
                    }
                }
                return true;
            });
        }
        built.parts.push_back(b);
    }
    kinds_.push_back(std::move(built));
}

builtkind* decorations::find(decorationkind kind) {
    // Gives null for a kind that this scene does not show or that could not be built, so callers
    // test the result.
    for (builtkind& k : kinds_)
        if (k.tmpl->kind == kind) return &k;
    return nullptr;
}

const builtkind* decorations::find(decorationkind kind) const {
    return const_cast<decorations*>(this)->find(kind);
}

// ---- layering and completion ----

void decorations::firstlayering(eng::Group* scenegroup) {
    // Ships and animals are built without the scene group, and this is where they first enter it.
    // They are still hidden then, so just their order is settled here.
    for (K kind : kFirstLayeringOrder) {
        builtkind* k = find(kind);
        if (!k) continue;
        for (const std::string& name : k->tmpl->startorder)
            if (builtpart* p = k->find(name)) scenegroup->insert(p->object);
    }
}

void decorations::startflags() {
    for (K kind : kFlagStartOrder) {
        builtkind* k = find(kind);
        if (!k) continue;
        for (const std::string& name : k->tmpl->flagparts)
            if (builtpart* p = k->find(name); p && p->sprite) p->sprite->play();
    }
}

// With an empty layer name the parts listed in `names` are raised in that order. Otherwise `names`
// is ignored, and the parts of that layer are raised in the order they were built.
void decorations::raise(eng::Group* scenegroup, builtkind& kind, const std::vector<std::string>& names,
                        const std::string& layername) {
    auto raiseone = [&](builtpart& p) {
        scenegroup->insert(p.object);
        // Still scenery becomes visible as it is raised. Ships and animals just change their order
        // here and wait for showanimalsandships.
        if (kind.tmpl->stillscenery) p.object->isVisible = true;
    };
    if (layername.empty()) {
        for (const std::string& name : names)
            if (builtpart* p = kind.find(name)) raiseone(*p);
    } else {
        for (builtpart& p : kind.parts)
            if (p.part->layername == layername) raiseone(p);
    }
}

void decorations::raiselayerorder(eng::Group* scenegroup) {
    // A wave set may be raised in several entries, one part at a time. The parts seen so far are
    // collected, so the bob starts when the last one is up.
    std::vector<const decorationpart*> wavesraised;
    for (const layerentry& e : definition_->layerorder) {
        builtkind* k = find(e.kind);
        if (!k) continue;
        raise(scenegroup, *k, k->tmpl->raiseorder, e.part);
        if (e.kind != K::waves || bobstarted_) continue;
        // Each part is counted once, however often it is raised: entries for wave2, wave2 and
        // wave2a make two of three, and the bob still waits.
        for (const builtpart& p : k->parts)
            if (e.part.empty() || p.part->layername == e.part)
                if (std::find(wavesraised.begin(), wavesraised.end(), p.part) == wavesraised.end())
                    wavesraised.push_back(p.part);
        if (wavesraised.size() == k->parts.size()) {
            // The flag stays set for later calls as well. A second start would run two chains
            // against each other on the same images.
            bobstarted_ = true;
            bobdown();
        }
    }
}

void decorations::showanimalsandships() {
    for (builtkind& k : kinds_) {
        // Still scenery is left out because raise shows it; a piece that layerorder does not raise
        // stays hidden.
        if (k.tmpl->stillscenery) continue;
        for (builtpart& p : k.parts) p.object->isVisible = true;
    }
}

void decorations::playcompletionparts() {
    // Kinds that list nothing are passed over; the bear lists its arm.
    for (builtkind& k : kinds_)
        for (const std::string& name : k.tmpl->completionplays)
            if (builtpart* p = k.find(name); p && p->sprite) p->sprite->play();
}

void decorations::startextras() {
    const scenedefinition& d = *definition_;
    // An axis given as nullopt is left out of the tween, so that coordinate stays free for other
    // movement.
    auto move = [this](builtpart& p, std::optional<float> x, std::optional<float> y, double ms) {
        eng::Tween t;
        t.x = x;
        t.y = y;
        t.time = ms;
        engine_->animate(p.object, std::move(t));
    };
    if (builtkind* parrot = find(K::parrot); parrot && d.parrotflight) {
        // buildkind has set these legs to loop without end, so they keep moving for the whole
        // flight.
        if (builtpart* legs = parrot->find("legs"); legs && legs->sprite) legs->sprite->play();
        // All parts get the same target x and the same time.
        for (builtpart& p : parrot->parts) move(p, d.parrotflight->x, std::nullopt, d.parrotflight->timeMs);
    }
    // The rise changes y alone, so a drift along x can go on at the same time.
    if (builtkind* shark = find(K::shark); shark && d.sharkrise)
        for (builtpart& p : shark->parts) move(p, std::nullopt, d.sharkrise->y, d.sharkrise->timeMs);
}

// ---- bob and drift ----

void decorations::bobdown() { bobhalf(true); }
void decorations::bobup() { bobhalf(false); }

// Moves everything through one half of the swing, down or up, in 2200 ms, so a full swing takes
// 4.4 seconds.
void decorations::bobhalf(bool down) {
    const float sign = down ? 1.f : -1.f;
    auto start = [&](eng::Image* o, float change, std::function<void()> done) {
        eng::Tween t;
        // The target is reckoned from the present position, not from a stored rest height. An
        // image at 254 with a bob of 4 goes to 258 and back to 254, so the halves must alternate
        // or the images would creep away.
        t.y = o->y + sign * change;
        t.time = 2200;
        t.easing = eng::Ease::InOutSine;
        t.onComplete = std::move(done);
        lasttransition = engine_->animate(o, std::move(t));
    };
    // Images listed in bobwaves_ take the place of the scene's own waves, which are used when that
    // list is empty.
    std::vector<bobimage> waves = bobwaves_;
    if (builtkind* w = find(K::waves); w && waves.empty())
        for (builtpart& p : w->parts) waves.push_back({p.object, p.part->bob});
    bool first = true;
    for (const bobimage& w : waves) {
        std::function<void()> done;
        // The first wave alone starts the next half when it finishes. If every image did so, each
        // half would be started several times over; without any wave, the movement ends after one
        // half.
        if (first) done = [this, down] { down ? bobup() : bobdown(); };
        start(w.image, w.bob, std::move(done));
        first = false;
    }
    for (K kind : definition_->bobset) {
        builtkind* k = find(kind);
        if (!k) continue;
        // Every part of a kind moves by the same amount, so the figure keeps its shape.
        for (builtpart& p : k->parts) start(p.object, k->tmpl->bob, nullptr);
    }
}

void decorations::drift(float driftstep) {
    for (K kind : definition_->driftset) {
        builtkind* k = find(kind);
        if (!k || k->parts.empty()) continue;
        // The whole shark rests once its anchor reaches the stop. The test comes before the step,
        // so it may end slightly past it: with a stop of 300, an anchor at 299 and a step of 2, it
        // rests at 301.
        if (kind == K::shark && definition_->sharkstop && k->anchor()->x >= *definition_->sharkstop) continue;
        // A kind's own drift is added to the step common to all: 0.5 and 0.25 make 0.75 per call.
        const float step = driftstep + k->tmpl->drift;
        for (builtpart& p : k->parts) p.object->x += step;
    }
}

// ---- the scene's share ----

void PuzzleScene::builddecorations() { decor_.build(engine_, s_.scenegroup, def_); }

// Comes after builddecorations; before it there are no built kinds and nothing would be inserted.
void PuzzleScene::layerdecorations() { decor_.firstlayering(s_.scenegroup); }

}  // namespace puzzle
