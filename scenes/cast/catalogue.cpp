/*
 * Holds the rigs in one vector and derives from it five sorted walks of pointers, so that a rig's
 * own place numbers decide where it comes in each. The constructor does all the sorting;
 * afterwards a catalogue is only read, and a variation is made as a new catalogue. Lookups scan
 * the vector itself, while validation goes through the build walk and then through the scene's own
 * lists, checking each against the rigs. The pointers aim into the catalogue's own vector, so they
 * last only as long as that catalogue.
 */
#include "scenes/cast/catalogue.hpp"

#include "scenes/cast/rigs/rigs.hpp"
#include "skerrowsprites/skerrowsprites.hpp"

#include <algorithm>
#include <optional>

namespace cast {

namespace {

// The rigs that have a place in a walk, by that place.
std::vector<const rig*> walk(const std::vector<rig>& rigs, std::optional<int> rig::*place) {
    // The member pointer picks which place to read, so one function serves four walks. Rigs
    // without that place are left out, which is what lets the comparison below dereference both
    // sides. Equal places keep the order of the rigs in the vector.
    std::vector<const rig*> out;
    for (const rig& r : rigs)
        if ((r.*place).has_value()) out.push_back(&r);
    std::stable_sort(out.begin(), out.end(), [place](const rig* a, const rig* b) { return *(a->*place) < *(b->*place); });
    return out;
}

}  // namespace

// The walks point into rigs_, so it must not grow, shrink or be reordered after this. For the same
// reason the copy constructor comes back through here with the rigs alone: copied walks would
// still point into the other catalogue.
catalogue::catalogue(std::vector<rig> rigs) : rigs_(std::move(rigs)) {
    for (const rig& r : rigs_) build_.push_back(&r);
    std::stable_sort(build_.begin(), build_.end(), [](const rig* a, const rig* b) { return a->buildplace < b->buildplace; });
    firstlayering_ = walk(rigs_, &rig::firstlayerplace);
    flagstart_ = walk(rigs_, &rig::flagplace);
    idle_ = walk(rigs_, &rig::idleplace);
    sway_ = walk(rigs_, &rig::swayplace);
}

// Built on the first call and shared from then on. The order of the table matters only between
// rigs with equal places.
const catalogue& catalogue::standard() {
    // The table: one line per rig.
    static const catalogue game({
        rigs::skerrowship(),
        rigs::heroship(),
        rigs::bear(),
        rigs::tiger(),
        rigs::giraffe(),
        rigs::lion(),
        rigs::parrot(),
        rigs::shark(),
        rigs::waveset1(),
        rigs::treasure(),
        rigs::beach(),
        rigs::palmtree(),
        rigs::waveset2(),
        rigs::dock(),
        rigs::waveset3(),
    });
    return game;
}

// Both kind and wave set must match to be replaced, so a new rig for wave set 2 leaves sets 1 and
// 3 in place. The newcomer goes to the end and therefore follows older rigs of an equal place. It
// is moved only after the erase, which still reads it.
catalogue catalogue::with(rig extra) const {
    std::vector<rig> rigs = rigs_;
    std::erase_if(rigs, [&](const rig& r) { return r.kind == extra.kind && r.waveset == extra.waveset; });
    rigs.push_back(std::move(extra));
    return catalogue(std::move(rigs));
}

// The wave set counts for waves alone: for another kind any number finds the same rig. Waves asked
// for with the default 0 match only a rig whose set is 0.
const rig* catalogue::find(const kindname& kind, int waveset) const {
    for (const rig& r : rigs_)
        if (r.kind == kind && (kind != kinds::waves || r.waveset == waveset)) return &r;
    return nullptr;
}

bool catalogue::knows(const kindname& kind) const {
    return std::any_of(rigs_.begin(), rigs_.end(), [&](const rig& r) { return r.kind == kind; });
}

bool catalogue::shown(const livescene& scene, const rig& r) {
    // Waves have no switch; the scene picks them by number.
    if (r.kind == kinds::waves) return r.waveset == scene.waveset;
    return scene.shows(r.kind);
}

std::vector<std::string> catalogue::validate(const livescene& d) const {
    std::vector<std::string> problems;
    // Waves pass as shown whatever the wave set, so a placement or layer entry of theirs is not
    // reported by this test.
    auto shownkind = [&](const kindname& kind) { return kind == kinds::waves ? true : d.shows(kind); };

    // A switch names a kind: "show" and the kind's name. One that is on for a
    // kind without a rig cannot be built.
    for (const auto& [name, on] : d.switches) {
        // "showabc" gives "abc". A name without the prefix, or a bare "show", gives an empty kind
        // and is reported even when the switch is off; an unknown kind is reported only when it is
        // on.
        const std::string kind = name.starts_with("show") ? name.substr(4) : std::string();
        if (kind.empty() || kind == kinds::waves) problems.push_back("no kind has the switch " + name);
        else if (on && !knows(kind)) problems.push_back("no rig for " + kind);
    }
    // 0 is accepted and asks for no wave rig.
    if (d.waveset < 0 || d.waveset > 3)
        problems.push_back("waveset must be 1, 2 or 3, not " + std::to_string(d.waveset));
    else if (d.waveset != 0 && !find(kinds::waves, d.waveset))
        problems.push_back("no rig for waves of set " + std::to_string(d.waveset));

    for (const rig* t : build_) {
        if (!shown(d, *t)) continue;
        const std::string kind = t->kind;
        if (!t->sheet.empty() && !skerrowsprites::find(t->sheet))
            problems.push_back(kind + ": no sprite sheet " + t->sheet);
        // The second test may dereference the placement because a missing one has already been
        // caught by the first.
        if (t->placed && !d.placementof(t->kind)) problems.push_back(kind + " is shown but not placed");
        else if (t->placed && !t->mirrorable && d.placementof(t->kind)->mirrored)
            problems.push_back(kind + " is never mirrored");
        // A head that sways by the scene's numbers would stand still or run off
        // without a range and a step.
        if (t->sway && t->sway->fromdefinition && !(d.swayrange > 0 && d.swaystep > 0))
            problems.push_back(kind + " head: swayrange and swaystep must be above 0");
        // Every part of a shown kind must be raised by some entry of the layer
        // order: an object that is never raised stays behind the board.
        for (const rigpart& part : t->parts) {
            // An entry with an empty part raises the whole kind; otherwise it must match the
            // part's layer name, not its plain name.
            bool raised = false;
            for (const layerentry& e : d.layerorder)
                if (e.kind == t->kind && (e.part.empty() || e.part == part.layername)) raised = true;
            if (!raised) problems.push_back(kind + " " + part.name + " is not raised by layerorder");
        }
    }
    for (const placement& p : d.placements)
        if (!shownkind(p.kind)) problems.push_back("placement of " + p.kind + ", which is not shown");
    for (const layerentry& e : d.layerorder) {
        if (!shownkind(e.kind)) {
            problems.push_back("layerorder names " + e.kind + ", which is not shown");
            continue;
        }
        // Null for waves when the scene's set has no rig; a nonzero set like that was reported
        // above, so the entry is passed over here.
        const rig* t = find(e.kind, d.waveset);
        if (!t || e.part.empty()) continue;
        if (std::none_of(t->parts.begin(), t->parts.end(), [&](const rigpart& p) { return p.layername == e.part; }))
            problems.push_back("layerorder names " + e.kind + " " + e.part + ", which it does not have");
    }
    // Stricter than shownkind: waves are refused in these three lists even when the scene has
    // them.
    auto members = [&](const std::vector<kindname>& list, const char* what) {
        for (const kindname& kind : list)
            if (kind == kinds::waves || !d.shows(kind))
                problems.push_back(std::string(what) + " holds " + kind + ", which is not shown");
    };
    members(d.bobset, "bobset");
    members(d.driftset, "driftset");
    members(d.riders, "riders");
    for (const driftstop& s : d.driftstops)
        if (!d.shows(s.kind)) problems.push_back("a drift stop of " + s.kind + ", which is not shown");
    for (const completionmove& m : d.completionmoves)
        if (!d.shows(m.kind)) problems.push_back("a completion move of " + m.kind + ", which is not shown");
    // A kind's own first-layering order names each of its parts once: a part
    // left out would stay outside the scene group.
    for (const startoverride& o : d.startorders) {
        const rig* t = d.shows(o.kind) ? find(o.kind) : nullptr;
        if (!t) {
            problems.push_back("a start order of " + o.kind + ", which is not shown");
            continue;
        }
        // Sorted copies make the order irrelevant while still counting repeats. For parts "body"
        // and "head", the list head, body passes, but head, head or head alone does not.
        std::vector<std::string> named = o.parts, parts;
        for (const rigpart& p : t->parts) parts.push_back(p.name);
        std::sort(named.begin(), named.end());
        std::sort(parts.begin(), parts.end());
        if (named != parts) problems.push_back("the start order of " + o.kind + " must name each of its parts once");
    }
    for (const sequenceoverride& o : d.sequenceoverrides) {
        const rig* t = d.shows(o.kind) ? find(o.kind) : nullptr;
        if (!t) problems.push_back("a sequence override of " + o.kind + ", which is not shown");
        else if (!t->part(o.part)) problems.push_back("a sequence override of " + o.kind + " " + o.part + ", which it does not have");
    }
    // Nothing above returns early, so one call gathers the problems of the whole scene.
    return problems;
}

}  // namespace cast
