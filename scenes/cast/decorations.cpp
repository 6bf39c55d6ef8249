/*
 * Builds engine images for the kinds a scene shows, keeps them in kinds_, and then layers, shows
 * and animates them by looking up kinds and parts by name. build has to come first, because it
 * stores the engine and scene that the later steps read. The images then go into groups in two
 * passes, the first layering and the raise, and the raise starts the bob once all wave images are
 * up. From there the bob keeps itself going through tween completions, while drift, idles and
 * sways advance one frame per call. A kind or part that isn't found is skipped.
 */
#include "scenes/cast/decorations.hpp"

#include "scenes/cast/pose.hpp"
#include "skerrowsprites/skerrowsprites.hpp"

#include <eng/engine.hpp>
#include <eng/input.hpp>

#include <algorithm>
#include <utility>

namespace cast {
builtpart* builtkind::find(const std::string& name) {
    for (builtpart& p : parts)
        if (p.part->name == name) return &p;
    return nullptr;
}

// The cast only borrows the search above, which changes nothing.
const builtpart* builtkind::find(const std::string& name) const { return const_cast<builtkind*>(this)->find(name); }

// The four tests run in order within one call, so a frame that steps below -range flips d and
// steps straight back, while one that passes +range keeps its overshoot until the next call. With
// range 2 and step 1, starting at r = 0 and d = false, the calls give -1, -2, -2, -1, 0, 1, 2, 3,
// 2.
void swayframe(double& r, bool& d, double range, double step) {
    if (r >= -range && !d) r -= step;
    if (r < -range) d = true;
    if (r <= range && d) r += step;
    if (r > range) d = false;
}

// ---- building ----

eng::ImageSheetRef decorations::sheetfor(const rig& t) {
    // Sheets are cached by name, so rigs naming the same sheet share one, made with the art of the
    // first. A failed lookup isn't stored and is tried again next time.
    auto it = spritesheets_.find(t.sheet);
    if (it != spritesheets_.end()) return it->second;
    const eng::SpriteSheetDefinition* sheet = skerrowsprites::find(t.sheet);
    if (!sheet) return nullptr;
    eng::ImageSheetRef ref = engine_->newImageSheet(t.art, sheet->getSheet());
    spritesheets_[t.sheet] = ref;
    return ref;
}

void decorations::build(eng::Engine& engine, eng::Group* scenegroup, const livescene& scene) {
    // Only the addresses are kept, so the engine and the scene must outlive the use of this
    // object.
    engine_ = &engine;
    scene_ = &scene;
    // A pointer that find returned earlier does not survive a second build.
    kinds_.clear();
    kinds_.reserve(rigs_->buildorder().size());
    for (const rig* t : rigs_->buildorder())
        if (catalogue::shown(scene, *t)) buildkind(*t, scenegroup);
}

void decorations::buildkind(const rig& t, eng::Group* scenegroup) {
    const livescene& d = *scene_;
    eng::ImageSheetRef sheet;
    if (!t.sheet.empty()) {
        sheet = sheetfor(t);
        if (!sheet) {
            // The kind never reaches kinds_, so the later steps treat it as not shown.
            engine_->warn("no sprite sheet " + t.sheet);
            return;
        }
    }
    const bool placing = d.placementmode && t.placed;
    // In placement mode the treasure waits on the stage like the animals, so it
    // ends up in front of the pieces.
    eng::Group* parent = (t.stillscenery && !placing) ? scenegroup : nullptr;

    builtkind built;
    built.tmpl = &t;
    for (const rigpart& part : t.parts) {
        builtpart b;
        b.part = &part;
        if (!part.sequence.empty()) {
            auto seq = std::find_if(t.sequences.begin(), t.sequences.end(),
                                    [&](const eng::SpriteSequence& s) { return s.name == part.sequence; });
            // A copy, so that an override changes this sprite and not the rig. A name the rig has
            // no sequence for leaves it empty.
            eng::SpriteSequence chosen = seq != t.sequences.end() ? *seq : eng::SpriteSequence{};
            // A scene may show a part with a sequence of its own.
            for (const sequenceoverride& o : d.sequenceoverrides)
                if (o.kind == t.kind && o.part == part.name) {
                    // The loop doesn't stop at a match, so the last matching override wins.
                    chosen.frames = o.frames;
                    chosen.timeMs = o.timeMs;
                    chosen.loopCount = o.loopCount;
                }
            b.sprite = engine_->newSprite(parent, sheet, std::move(chosen));
            b.object = b.sprite;
        } else {
            b.object = engine_->newImage(parent, part.image, part.width, part.height);
        }
        eng::Image* o = b.object;
        o->name = t.kind + "." + part.name;
        const partpose pose = poseof(t, part, d);
        o->x = pose.x;
        o->y = pose.y;
        o->xScale = pose.xScale;
        o->yScale = pose.yScale;
        o->rotation = pose.rotation;
        o->anchorX = pose.anchorX;
        o->isVisible = placing;
        // The part joins built.parts only at the end of the loop, so an empty list means this one
        // is the anchor.
        if (placing && (t.dragallparts || built.parts.empty())) {
            // The listener holds this and the image's pointer, so this object must still exist
            // whenever the image is touched.
            o->addTouch([this, o](eng::TouchEvent& e) {
                // The first lookup creates an unfocused state, so a move without a press on this
                // image is ignored.
                dragstate& s = drags_[o];
                if (e.phase == eng::TouchPhase::Began) {
                    if (o->parent()) o->parent()->insert(o);
                    engine_->setFocus(o);
                    s.focused = true;
                    // Keeps the grabbed point under the pointer: a press at x 120 on an image at
                    // 100 gives dx 20, and a move to 150 puts the image at 130.
                    s.dx = e.x - o->x;
                    s.dy = e.y - o->y;
                } else if (s.focused) {
                    if (e.phase == eng::TouchPhase::Moved) {
                        o->x = e.x - s.dx;
                        o->y = e.y - s.dy;
                    } else {
                        engine_->setFocus(nullptr);
                        s.focused = false;
                    }
                    engine_->print(o->name + " " + std::to_string(o->x) + " " + std::to_string(o->y));
                }
                return true;
            });
        }
        built.parts.push_back(b);
    }
    kinds_.push_back(std::move(built));
}

builtkind* decorations::find(const kindname& kind) {
    for (builtkind& k : kinds_)
        if (k.tmpl->kind == kind) return &k;
    return nullptr;
}

const builtkind* decorations::find(const kindname& kind) const { return const_cast<decorations*>(this)->find(kind); }

// ---- layering and completion ----

void decorations::firstlayering(eng::Group* scenegroup) {
    for (const rig* r : rigs_->firstlayering()) {
        builtkind* k = find(r->kind);
        if (!k) continue;
        const std::vector<std::string>* own = scene_->startorderof(r->kind);
        // A part that the chosen list leaves out is not inserted here.
        for (const std::string& name : own ? *own : k->tmpl->startorder)
            if (builtpart* p = k->find(name)) scenegroup->insert(p->object);
    }
}

void decorations::insertkind(eng::Group* group, const kindname& kind) {
    if (builtkind* k = find(kind))
        for (builtpart& p : k->parts) group->insert(p.object);
}

void decorations::startflags() {
    for (const rig* r : rigs_->flagstart()) {
        builtkind* k = find(r->kind);
        if (!k) continue;
        for (const std::string& name : k->tmpl->flagparts)
            if (builtpart* p = k->find(name); p && p->sprite) p->sprite->play();
    }
}

// With an empty layername the parts go in by the order of names. Otherwise names is ignored and
// the parts with that layername go in by slot order, so one entry can raise several.
void decorations::raise(eng::Group* scenegroup, builtkind& kind, const std::vector<std::string>& names,
                        const std::string& layername) {
    auto raiseone = [&](builtpart& p) {
        scenegroup->insert(p.object);
        // Other kinds are only moved here; showanimalsandships makes them visible.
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
    // Collects distinct wave images across the entries. With three waves, raising two and then
    // repeating one leaves the count at 2; the third makes it 3 and starts the bob.
    std::vector<const rigpart*> wavesraised;
    for (const layerentry& e : scene_->layerorder) {
        builtkind* k = find(e.kind);
        if (!k) continue;
        raise(scenegroup, *k, k->tmpl->raiseorder, e.part);
        if (e.kind != kinds::waves || bobstarted_) continue;
        for (const builtpart& p : k->parts)
            if (e.part.empty() || p.part->layername == e.part)
                if (std::find(wavesraised.begin(), wavesraised.end(), p.part) == wavesraised.end())
                    wavesraised.push_back(p.part);
        if (wavesraised.size() == k->parts.size()) {
            // From now on wave entries skip the count above, so a second bob chain can't start
            // beside the first.
            bobstarted_ = true;
            bobdown();
        }
    }
}

void decorations::showanimalsandships() {
    for (builtkind& k : kinds_) {
        if (k.tmpl->stillscenery) continue;
        for (builtpart& p : k.parts) p.object->isVisible = true;
    }
}

void decorations::playcompletionparts() {
    for (builtkind& k : kinds_)
        for (const std::string& name : k.tmpl->completionplays)
            if (builtpart* p = k.find(name); p && p->sprite) p->sprite->play();
}

void decorations::startextras() {
    for (const completionmove& m : scene_->completionmoves) {
        builtkind* k = find(m.kind);
        if (!k) continue;
        if (builtpart* p = k->find(m.plays); p && p->sprite) p->sprite->play();
        for (builtpart& p : k->parts) {
            eng::Tween t;
            t.x = m.x;
            t.y = m.y;
            t.time = m.timeMs;
            engine_->animate(p.object, std::move(t));
        }
    }
}

// ---- bob, drift, idles and sways ----

void decorations::bobdown() { bobhalf(true); }
void decorations::bobup() { bobhalf(false); }

// Each target is measured from the image's current y, so the halves undo each other: with a change
// of 20, an image at 700 goes to 720 and then back to 700. All tweens share one duration, which
// keeps the images in step with the chain. Without any wave image there is no chain, and the bob
// ends after one half.
void decorations::bobhalf(bool down) {
    const float sign = down ? 1.f : -1.f;
    auto start = [&](eng::Image* o, float change, std::function<void()> done) {
        eng::Tween t;
        t.y = o->y + sign * change;
        t.time = 2200;
        t.easing = eng::Ease::InOutSine;
        t.onComplete = std::move(done);
        // Overwritten by each tween, so it ends up with the last one started, which is the chain's
        // only if no other image bobs.
        lasttransition = engine_->animate(o, std::move(t));
    };
    ++bobhalves_;
    // The scene's wave set, its first image (the one that carries the chain) first.
    std::vector<bobimage> waves = bobwaves_;
    // Images given through setbobwaves take precedence over the wave set.
    if (builtkind* w = find(kinds::waves); w && waves.empty()) {
        const std::string& chain = w->tmpl->bobchain;
        // An empty bobchain matches no named part, so the second loop then adds them all in slot
        // order and the first part leads.
        for (builtpart& p : w->parts)
            if (p.part->name == chain) waves.push_back({p.object, p.part->bob});
        for (builtpart& p : w->parts)
            if (p.part->name != chain) waves.push_back({p.object, p.part->bob});
    }
    bool first = true;
    for (const bobimage& w : waves) {
        std::function<void()> done;
        // Only one image may carry this, or each half would start several.
        if (first) done = [this, down] { down ? bobup() : bobdown(); };
        start(w.image, w.bob, std::move(done));
        first = false;
    }
    for (const kindname& kind : scene_->bobset) {
        builtkind* k = find(kind);
        if (!k) continue;
        for (builtpart& p : k->parts) start(p.object, k->tmpl->bob, nullptr);
    }
}

void decorations::drift(float driftstep) {
    for (const kindname& kind : scene_->driftset) {
        builtkind* k = find(kind);
        if (!k || k->parts.empty()) continue;
        bool stopped = false;
        // The test comes before the move, so the anchor can pass the limit by part of a step: with
        // belowx 300 and a step of 1, 299.5 still moves to 300.5 and then stays.
        for (const driftstop& s : scene_->driftstops)
            if (s.kind == kind && k->anchor()->x >= s.belowx) stopped = true;
        if (stopped) continue;
        const float step = driftstep + k->tmpl->drift;
        // The same step for every part keeps their spacing.
        for (builtpart& p : k->parts) p.object->x += step;
    }
}

void decorations::idleframe(const Draw& draw) {
    for (const rig* r : rigs_->idleorder()) {
        builtkind* k = find(r->kind);
        if (!k || !k->tmpl->idle) continue;
        const idlerule& rule = *k->tmpl->idle;
        // With odds of 40 and a hit of 1, a kind gets its pick in about one frame in 40. The pick
        // is drawn only on a hit, so idlepick otherwise keeps its earlier value.
        k->idleroll = draw(1, rule.idleodds);
        if (*k->idleroll != rule.idlehit) continue;
        // The pick counts from 1, hence the - 1 below, and idleplays needs at least one entry.
        k->idlepick = draw(1, static_cast<int>(rule.idleplays.size()));
        const std::string& name = rule.idleplays.at(static_cast<size_t>(*k->idlepick - 1));
        if (name.empty()) continue;
        if (builtpart* p = k->find(name); p && p->sprite) p->sprite->play();
    }
}

void decorations::swayheads() {
    for (const rig* r : rigs_->swayorder()) {
        builtkind* k = find(r->kind);
        if (!k || !k->tmpl->sway) continue;
        const swayrule& rule = *k->tmpl->sway;
        builtpart* head = k->find(rule.part);
        if (!head) continue;
        const double range = rule.fromdefinition ? scene_->swayrange : rule.range;
        const double step = rule.fromdefinition ? scene_->swaystep : rule.step;
        // The running value stays in double and is narrowed only for the image, so float rounding
        // doesn't build up from frame to frame.
        swayframe(k->swayrotation, k->swaydirection, range, step);
        head->object->rotation = static_cast<float>(k->swayrotation);
    }
}

}  // namespace cast
