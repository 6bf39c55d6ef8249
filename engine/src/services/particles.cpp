// Particle effects. Every particle lives in one fixed pool allocated up front; an
// emitter keeps its particles as a linked list through the pool, in the order they
// were emitted, and its display object draws them in its group's coordinates.
#include "../services.hpp"
#include "particles_impl.hpp"

#include <eng/assets.hpp>
#include <eng/audio.hpp>
#include <eng/display.hpp>
#include <eng/engine.hpp>
#include <eng/particles.hpp>
#include <eng/render.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <vector>

namespace eng::detail {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr double kFrameUnitMs = 1000.0 / 30.0;  // weight and velocityChange are per such frame
constexpr double kLongestStepMs = 250;          // a stalled host does not fling particles away
constexpr double kTimeEpsilon = 1e-6;           // a time that lands on a boundary has reached it
constexpr int kMaxLoopRounds = 64;              // loops started over within one update
constexpr float kMarkerSize = 8;
constexpr Color kMarkerColor{1, 0.2f, 0.2f, 0.8f};

// Particles point straight at these records. Each one sits behind a unique_ptr in types_, so its
// address holds while the map grows, and redefining a type changes particles already in flight.
struct TypeRec {
    ParticleType def;
    TextureRef texture;
};

// One slot of the pool. Its next index links either an emitter's list or the free list, depending
// on which one holds the slot; -1 ends both.
struct Particle {
    const TypeRec* type = nullptr;
    float x = 0, y = 0;        // in the emitter's group
    float dirX = 0, dirY = 0;  // unit direction of flight
    float speed = 0;           // units per second along dir
    float fall = 0;            // units per frame added by weight
    // Copied at emission, so rescaling the emitter later leaves particles in flight as they are.
    float k = 1;               // the emitter's scale at emission
    float alpha = 1, scale = 1, rotation = 0;
    float r = 255, g = 255, b = 255;
    double age = 0;
    int next = -1;
};

class ParticleSystem;

// What rate means depends on how the emitter was started: particles per second in a normal run,
// the whole number of particles in a "once" run. The emitted count restarts with each start and
// each loop round.
struct Attachment {
    std::string typeName;
    float rate = 0;
    double duration = 0, delay = 0;
    int emitted = 0;
};

struct Emitter;

// The emitter's place in the display tree; it draws the emitter's particles.
class EmitterNode : public Node {
public:
    EmitterNode(Engine& engine, ParticleSystem* system, Emitter* emitter)
        : Node(engine), system_(system), emitter_(emitter) {}
    ~EmitterNode() override;
    void draw(RenderContext& rc, const Affine& parentTransform, float parentAlpha) override;
    // Cuts the link back to the system, after which drawing does nothing and the destructor no
    // longer reports to it.
    void detach() { system_ = nullptr; }

private:
    ParticleSystem* system_;
    Emitter* emitter_;
};

// The system owns this record while the display tree owns the node, so either can go first;
// detach() and nodeGone() handle the two orders. head and tail are pool indexes, both -1 when
// there are no particles.
struct Emitter {
    std::string name;
    EmitterNode* node = nullptr;
    bool visible = false, loop = false;
    std::vector<Attachment> attachments;
    bool running = false, once = false;
    double started = 0;  // engine time of the start (or of the loop's last new start)
    int head = -1, tail = -1;
    int count = 0;
    SoundRef sound;
    PlayOptions soundOptions;
    bool ownsSound = false;
};

// Rotation in degrees and a uniform scale around (x, y). For 90 degrees and scale 2, c is about 0
// and s is 2, which gives {0, 2, -2, 0, x, y}.
Affine placement(float x, float y, float rotation, float scale) {
    float r = rotation * kPi / 180.0f;
    float c = std::cos(r) * scale, s = std::sin(r) * scale;
    return {c, s, -s, c, x, y};
}

// Time drives everything here: update() first moves the particles in flight, then lets each
// running emitter emit what it owes, so a new particle is not moved in the update that creates it.
// Slots travel from the free list to an emitter's list in spawn() and back through release().
// Emitters are found by name, and an unknown name given to a setter, start() or stop() brings one
// warning and no change.
class ParticleSystem : public Particles {
public:
    explicit ParticleSystem(Engine& engine) : engine_(engine), pool_(kPoolSize), last_(engine.now()) {
        // Chains the slots 0, 1, 2 and so on into the free list, with -1 after the last.
        for (int i = 0; i < kPoolSize; ++i) pool_[i].next = i + 1 < kPoolSize ? i + 1 : -1;
        free_ = 0;
    }

    ~ParticleSystem() override {
        // Nodes may outlive the system in the display tree; detached, their destructors do not
        // call back into it.
        for (auto& [name, e] : emitters_)
            if (e->node) e->node->detach();
    }

    Node* createEmitter(const std::string& name, float x, float y, float rotation, bool visible, bool loop,
                        Group* parent) override {
        // A second emitter of the same name replaces the first, together with its particles, sound
        // and node.
        removeEmitter(name);
        auto e = std::make_unique<Emitter>();
        e->name = name;
        e->visible = visible;
        e->loop = loop;
        auto node = std::make_unique<EmitterNode>(engine_, this, e.get());
        node->name = "emitter " + name;
        node->x = x;
        node->y = y;
        node->rotation = rotation;
        e->node = node.get();
        (parent ? parent : engine_.stage())->adopt(std::move(node));
        Node* result = e->node;
        emitters_[name] = std::move(e);
        return result;
    }

    void defineType(const std::string& name, const ParticleType& type) override {
        // An existing record is refilled rather than replaced, because live particles may still
        // point at it.
        auto& rec = types_[name];
        if (!rec) rec = std::make_unique<TypeRec>();
        rec->def = type;
        rec->texture = type.image.empty() ? nullptr : engine_.assets().texture(type.image);
    }

    void attach(const std::string& emitter, const std::string& type, float rate, double durationMs,
                double delayMs) override {
        // The type name is not checked here but looked up at each spawn, so a type may be defined
        // after it is attached.
        if (Emitter* e = find(emitter, "attach")) e->attachments.push_back({type, rate, durationMs, delayMs, 0});
    }

    void setEmitterPosition(const std::string& emitter, float x, float y) override {
        if (Emitter* e = find(emitter, "move")) {
            e->node->x = x;
            e->node->y = y;
        }
    }
    void setEmitterRotation(const std::string& emitter, float degrees) override {
        if (Emitter* e = find(emitter, "rotate")) e->node->rotation = degrees;
    }
    void setEmitterScale(const std::string& emitter, float scale) override {
        if (Emitter* e = find(emitter, "scale")) e->node->xScale = e->node->yScale = scale;
    }

    void setEmitterSound(const std::string& emitter, const std::string& soundFile) override {
        Emitter* e = find(emitter, "give a sound to");
        if (!e) return;
        // Must run before the new sound is stored, since it disposes of a sound loaded here and
        // clears the ownership flag.
        releaseSound(*e);
        e->sound = engine_.audio().loadSound(soundFile);
        e->soundOptions = {};
        e->ownsSound = true;
    }
    void setEmitterSound(const std::string& emitter, SoundRef sound, PlayOptions options) override {
        Emitter* e = find(emitter, "give a sound to");
        if (!e) return;
        // This also leaves ownsSound false, so a sound handed in by the caller is not disposed of
        // here.
        releaseSound(*e);
        e->sound = std::move(sound);
        e->soundOptions = std::move(options);
    }

    Node* emitterNode(const std::string& emitter) const override {
        auto it = emitters_.find(emitter);
        return it == emitters_.end() ? nullptr : it->second->node;
    }

    // Restarting resets the clock and the counts but keeps particles already in flight. The emit
    // at the end brings out those without a delay at once instead of at the next update.
    void start(const std::string& emitter, bool once) override {
        Emitter* e = find(emitter, "start");
        if (!e) return;
        e->running = true;
        e->once = once;
        e->started = engine_.now();
        for (auto& a : e->attachments) a.emitted = 0;
        if (e->sound) engine_.audio().play(e->sound, e->soundOptions);
        emit(*e);
    }

    void stop(const std::string& emitter) override {
        // Ends emission only: live particles fly on until they finish, and the sound is left
        // alone.
        if (Emitter* e = find(emitter, "stop")) e->running = false;
    }

    void update() override {
        double now = engine_.now();
        // The cap applies to movement alone. After a stall of 1000 ms particles advance by 250 ms
        // and the rest is dropped, while emit() works from the engine's time and still counts the
        // full second.
        double dt = std::min(now - last_, kLongestStepMs);
        last_ = now;
        if (dt <= 0) return;
        for (auto& [name, e] : emitters_) {
            advanceParticles(*e, dt);
            if (e->running) emit(*e);
        }
    }

    void cleanUp() override {
        // The names are copied first because removeEmitter() erases from the map being walked.
        // Types go last, since particles hold pointers to them until they are freed.
        std::vector<std::string> names;
        for (const auto& [name, e] : emitters_) names.push_back(name);
        for (const auto& name : names) removeEmitter(name);
        types_.clear();
    }

    int liveParticles() const override { return live_; }

    std::vector<ParticleView> view(const std::string& name) const {
        std::vector<ParticleView> out;
        auto it = emitters_.find(name);
        if (it == emitters_.end()) return out;
        for (int i = it->second->head; i >= 0; i = pool_[i].next) {
            const Particle& p = pool_[i];
            out.push_back({p.x, p.y, p.alpha, p.scale * p.k, p.rotation, {p.r / 255, p.g / 255, p.b / 255, 1}, p.age});
        }
        return out;
    }
    void seed(std::uint32_t value) override { rng_.seed(value); }

    // The emitter's node is being destroyed with its group.
    void nodeGone(Emitter* e) {
        // Reached from the node's destructor, so the pointer is cleared before anything else can
        // use it. The emitter is destroyed by the erase below, and e must not be used after it.
        e->node = nullptr;
        auto it = emitters_.find(e->name);
        // The name alone is not enough: the entry could belong to another emitter that has taken
        // the name.
        if (it != emitters_.end() && it->second.get() == e) {
            freeParticles(*e);
            releaseSound(*e);
            emitters_.erase(it);
        }
    }

    void draw(const Emitter& e, RenderContext& rc, const Affine& parentTransform, float parentAlpha) {
        for (int i = e.head; i >= 0; i = pool_[i].next) {
            const Particle& p = pool_[i];
            const TypeRec& t = *p.type;
            float a = std::clamp(p.alpha, 0.0f, 1.0f) * parentAlpha;
            if (a <= 0 || !t.texture || t.texture->isPlaceholder()) continue;
            const ParticleType& d = t.def;
            Affine m = parentTransform * placement(p.x, p.y, p.rotation, p.scale * p.k);
            // Add wins when both flags are set.
            BlendMode blend = d.blendAdd ? BlendMode::Add : d.blendSubtract ? BlendMode::Subtract : BlendMode::Normal;
            // The whole texture is stretched to the type's image size and centred on the particle,
            // then shifted up by yReference. A 32 by 32 image with yReference 10 has its top left
            // corner at (-16, -26), so it turns around a point 10 below its centre.
            rc.drawTexture(*t.texture, 0, 0, static_cast<float>(t.texture->width()),
                           static_cast<float>(t.texture->height()), -d.imageWidth / 2,
                           -d.imageHeight / 2 - d.yReference, d.imageWidth, d.imageHeight, m,
                           {p.r / 255, p.g / 255, p.b / 255, a}, blend);
        }
        // The emitter's visible flag controls just this marker. The marker follows the node's own
        // transform, while the particles above use the group's.
        if (e.visible && e.node) {
            Affine m = parentTransform * e.node->localTransform();
            rc.fillRect(-kMarkerSize / 2, -kMarkerSize / 2, kMarkerSize, kMarkerSize, m, kMarkerColor);
        }
    }

private:
    Engine& engine_;
    std::vector<Particle> pool_;
    // First free slot, or -1 when the pool is used up.
    int free_ = -1;
    int live_ = 0;
    double last_;
    // Starts from the generator's fixed default seed, so runs repeat the same sequence until
    // seed() is called.
    std::mt19937 rng_;
    std::map<std::string, std::unique_ptr<Emitter>> emitters_;
    std::map<std::string, std::unique_ptr<TypeRec>> types_;
    std::vector<std::string> warned_;

    float uniform(float lo, float hi) {
        // An empty or reversed range gives lo and draws no random number, so a variation of zero
        // does not shift the sequence for later draws.
        if (hi <= lo) return lo;
        return std::uniform_real_distribution<float>(lo, hi)(rng_);
    }

    Emitter* find(const std::string& name, const char* action) {
        auto it = emitters_.find(name);
        if (it != emitters_.end()) return it->second.get();
        warnOnce("particles: cannot " + std::string(action) + " the unknown emitter \"" + name + "\"");
        return nullptr;
    }

    void warnOnce(const std::string& line) {
        if (std::find(warned_.begin(), warned_.end(), line) != warned_.end()) return;
        warned_.push_back(line);
        engine_.warn(line);
    }

    void releaseSound(Emitter& e) {
        if (e.ownsSound && e.sound) engine_.audio().dispose(e.sound);
        e.sound.reset();
        e.ownsSound = false;
    }

    void removeEmitter(const std::string& name) {
        auto it = emitters_.find(name);
        if (it == emitters_.end()) return;
        // Taken out of the map first but kept alive to the end of the function, since the steps
        // below still need the emitter.
        std::unique_ptr<Emitter> e = std::move(it->second);
        emitters_.erase(it);
        freeParticles(*e);
        releaseSound(*e);
        if (e->node) {
            // Must come before the node is removed; otherwise its destructor could call nodeGone()
            // for an emitter that is already being taken down.
            e->node->detach();
            if (e->node->parent()) e->node->removeSelf();
            else delete e->node;  // never placed (cannot happen through createEmitter)
        }
    }

    void freeParticles(Emitter& e) {
        for (int i = e.head; i >= 0;) {
            // Read before release(), which overwrites the link.
            int next = pool_[i].next;
            release(i);
            i = next;
        }
        e.head = e.tail = -1;
        e.count = 0;
    }

    // Puts the slot at the front of the free list. It does not repair the emitter's list, so the
    // caller has to unlink the slot or drop the whole list.
    void release(int i) {
        pool_[i] = Particle{};
        pool_[i].next = free_;
        free_ = i;
        --live_;
    }

    // Emits what each attachment owes at the emitter's current time. A loop starts
    // the emission over once every attachment's window has passed.
    void emit(Emitter& e) {
        for (int rounds = 0; rounds < kMaxLoopRounds; ++rounds) {
            const double t = engine_.now() - e.started + kTimeEpsilon;
            double cycle = 0;
            for (auto& a : e.attachments) {
                int total = 0, owed = 0;
                if (a.rate > 0) {
                    // With rate 20, duration 500 and delay 100 the total is 10. At 250 ms, 150 ms
                    // of the window have passed, so floor(3.0) + 1 = 4 are owed: the first comes
                    // right at the delay. A normal run emits at least one, however short its
                    // duration.
                    total = e.once ? static_cast<int>(std::lround(a.rate))
                                   : std::max(1, static_cast<int>(std::lround(a.rate * a.duration / 1000.0)));
                    if (t >= a.delay)
                        owed = e.once ? total
                                      : std::min(total, static_cast<int>(std::floor(a.rate * (t - a.delay) / 1000.0)) + 1);
                }
                // The count advances even when spawn() creates nothing, so a particle lost to a
                // full pool is not made up later.
                for (; a.emitted < owed; ++a.emitted) spawn(e, a);
                // The cycle lasts until the latest window ends: delay 0 with duration 500 beside
                // delay 300 with duration 400 makes 700 ms.
                cycle = std::max(cycle, a.delay + (e.once ? 0 : a.duration));
            }
            if (t < cycle) return;
            // A cycle of zero length cannot loop, because the start time would not move forward.
            if (!e.loop || e.once || cycle <= 0) {
                e.running = false;
                return;
            }
            // Moves by whole cycles rather than to the present, which keeps the loop in step. With
            // a 700 ms cycle and 1500 ms passed, two rounds go by and the third begins 100 ms in.
            // What exceeds the round limit waits for the next update.
            e.started += cycle;
            for (auto& a : e.attachments) a.emitted = 0;
        }
    }

    void spawn(Emitter& e, const Attachment& a) {
        auto it = types_.find(a.typeName);
        if (it == types_.end()) {
            warnOnce("particles: emitter \"" + e.name + "\" uses the undefined type \"" + a.typeName + "\"");
            return;
        }
        if (free_ < 0) return;  // the pool is full: this one is skipped
        const ParticleType& d = it->second->def;
        const Node& n = *e.node;
        float k = n.xScale;

        float ox = 0, oy = 0;
        switch (d.emissionShape) {
        // Shape 1 spreads along the emitter's own x axis, 2 lies on a circle and 3 fills a disc;
        // other values emit from the centre.
        case 1: ox = uniform(-d.emissionRadius, d.emissionRadius); break;
        case 2:
        case 3: {
            float ang = uniform(0, 2 * kPi);
            // The square root spreads particles evenly over the disc's area: a draw of 0.25 gives
            // half the radius, and that inner circle holds a quarter of the area.
            float r = d.emissionShape == 2 ? d.emissionRadius : d.emissionRadius * std::sqrt(uniform(0, 1));
            ox = r * std::cos(ang);
            oy = r * std::sin(ang);
            break;
        }
        default: break;
        }
        // Turns the offset into group coordinates once, at birth, so moving the emitter later does
        // not drag its particles along.
        Affine place = placement(n.x, n.y, n.rotation, k);
        Point at = place.apply({ox, oy});

        // The variation is the full spread: 30 means up to 15 degrees to either side. Angle 0
        // flies towards (0, -1) and 90 towards (1, 0).
        float dir = (n.rotation + uniform(-d.directionVariation / 2, d.directionVariation / 2)) * kPi / 180.0f;

        int i = free_;
        // The free list moves on before the slot is reset below, which wipes its link.
        free_ = pool_[i].next;
        ++live_;
        Particle& p = pool_[i];
        p = Particle{};
        p.type = it->second.get();
        p.x = at.x;
        p.y = at.y;
        p.dirX = std::sin(dir);
        p.dirY = -std::cos(dir);
        p.speed = d.velocityStart + uniform(0, d.velocityVariation);
        p.k = k;
        p.alpha = std::min(1.0f, d.alphaStart + uniform(0, d.alphaVariation));
        p.scale = d.scaleStart + uniform(0, d.scaleVariation);
        p.rotation = d.rotationStart + uniform(0, d.rotationVariation) + (d.followEmitter ? n.rotation : 0);
        p.next = -1;
        // Appending at the tail keeps emission order, which both drawing and view() follow.
        if (e.tail >= 0) pool_[e.tail].next = i;
        else e.head = i;
        e.tail = i;
        ++e.count;
    }

    // Moves, fades, scales and turns the emitter's particles; drops the finished ones.
    void advanceParticles(Emitter& e, double dt) {
        // One pass over the list that also unlinks finished particles; prev trails as the last
        // survivor.
        if (e.head < 0) return;
        const Group* group = e.node ? e.node->parent() : nullptr;
        const Affine toStage = group ? group->worldTransform() : Affine{};
        const float sec = static_cast<float>(dt / 1000.0);
        // Steps counted in frames of a thirtieth of a second: 100 ms make 3.
        const float frames = static_cast<float>(dt / kFrameUnitMs);
        int prev = -1;
        for (int i = e.head; i >= 0;) {
            Particle& p = pool_[i];
            const ParticleType& d = p.type->def;
            // The phase of this step is the one its start lies in.
            const bool fadingOut = d.fadeOutSpeed != 0 && p.age + kTimeEpsilon >= d.fadeOutDelay;
            const bool scalingOut = d.scaleOutSpeed != 0 && p.age + kTimeEpsilon >= d.scaleOutDelay;
            p.age += dt;
            bool dead = p.age + kTimeEpsilon >= d.lifeTime;

            // Braking stops at zero, so a particle does not turn back along its direction.
            p.speed = std::max(0.0f, p.speed + d.velocityChange * frames);
            // Weight builds up a fall speed along the group's y axis, whatever the direction of
            // flight. With weight 1 and a step of 3 frames, fall grows by 3 and, from rest at
            // scale 1, the particle drops 9 units.
            p.fall += d.weight * frames;
            p.x += p.dirX * p.speed * p.k * sec;
            p.y += p.dirY * p.speed * p.k * sec + p.fall * p.k * frames;

            if (fadingOut) {
                p.alpha += d.fadeOutSpeed * sec;
                // Only the fade-out phase ends a particle at zero alpha; one that starts at zero
                // and fades in survives.
                if (p.alpha <= 0) dead = true;
            } else {
                p.alpha = std::min(1.0f, p.alpha + d.fadeInSpeed * sec);
            }
            if (scalingOut) {
                p.scale += d.scaleOutSpeed * sec;
                if (p.scale <= 0) dead = true;
            } else {
                p.scale += d.scaleInSpeed * sec;
                // A scaleMax of zero or less means no upper limit.
                if (d.scaleMax > 0) p.scale = std::min(p.scale, d.scaleMax);
            }
            p.rotation += d.rotationChange * sec;
            if (d.colorChange) {
                p.r = std::clamp(p.r + d.colorChange->r * sec, 0.0f, 255.0f);
                p.g = std::clamp(p.g + d.colorChange->g * sec, 0.0f, 255.0f);
                p.b = std::clamp(p.b + d.colorChange->b * sec, 0.0f, 255.0f);
            }
            if (!dead && d.killOutsideScreen) dead = offStage(toStage, p);

            int next = p.next;
            if (dead) {
                if (prev >= 0) pool_[prev].next = next;
                else e.head = next;
                // When the last particle goes, prev is -1, so head and tail both end up at -1.
                if (e.tail == i) e.tail = prev;
                --e.count;
                release(i);
            } else {
                prev = i;
            }
            i = next;
        }
    }

    bool offStage(const Affine& toStage, const Particle& p) const {
        const float stageWidth = engine_.config().stageWidth, stageHeight = engine_.config().stageHeight;
        Point s = toStage.apply({p.x, p.y});
        const ParticleType& d = p.type->def;
        // The margin is half the longer side at the particle's current size, so it has to leave
        // the stage by that much. A 20 by 40 image at scale 0.5 from an emitter of scale 2 gets a
        // margin of 20.
        float half = std::max(d.imageWidth, d.imageHeight) * std::abs(p.scale * p.k) / 2;
        return s.x < -half || s.y < -half || s.x > stageWidth + half || s.y > stageHeight + half;
    }
};

EmitterNode::~EmitterNode() {
    // Still set only when the node goes first, for example with its group; the emitter is then
    // removed too.
    if (system_) system_->nodeGone(emitter_);
}

void EmitterNode::draw(RenderContext& rc, const Affine& parentTransform, float parentAlpha) {
    if (!system_ || !isVisible) return;
    // The parent's transform is passed on without the node's own, since particle positions are
    // already in group coordinates.
    system_->draw(*emitter_, rc, parentTransform, parentAlpha * alpha);
}

}  // namespace

std::unique_ptr<Particles> makeParticles(Engine& engine) { return std::make_unique<ParticleSystem>(engine); }

std::vector<ParticleView> particlesOf(const Particles& particles, const std::string& emitter) {
    // The cast is unchecked, so the argument must be an object made by makeParticles().
    return static_cast<const ParticleSystem&>(particles).view(emitter);
}

}  // namespace eng::detail
