#pragma once
// Particle effects: named emitters with particle types attached at a rate for a
// duration. Particles come from a fixed pool and are drawn where the emitter's
// display object stands in the tree, in the coordinates of the emitter's group.
//
// Units: positions and distances in content units, times in ms; "per second"
// speeds run on the engine clock, weight and velocityChange per 1/30 s frame.
// An emitter's rotation is the direction it emits in (0 up, clockwise degrees);
// its scale scales the emission shape, the speeds and the particles' size.
// Every "variation" adds a random amount between 0 and the variation.
#include <eng/audio.hpp>
#include <eng/types.hpp>
#include <cstdint>
#include <optional>
#include <string>

namespace eng {

class Group;
class Node;

struct ParticleType {
    std::string image;           // file name
    float imageWidth = 32, imageHeight = 32;
    // Speed along the direction of emission (units per second); velocityChange is
    // added every frame and the speed never drops below 0.
    float velocityStart = 0, velocityVariation = 0, velocityChange = 0;
    float directionVariation = 0;       // degrees, spread around the emitter's rotation
    // Alpha rises by fadeInSpeed per second (up to 1) until fadeOutDelay ms of its
    // life, then changes by fadeOutSpeed per second; faded out to 0 it is gone.
    float alphaStart = 1, alphaVariation = 0, fadeInSpeed = 0, fadeOutSpeed = 0, fadeOutDelay = 0;
    // Scale likewise: scaleInSpeed per second (up to scaleMax; 0: no maximum) until
    // scaleOutDelay ms, then scaleOutSpeed per second while scaleOutSpeed is set.
    float scaleStart = 1, scaleVariation = 0, scaleInSpeed = 0, scaleMax = 0;
    float scaleOutSpeed = 0, scaleOutDelay = 0;
    float rotationStart = 0, rotationVariation = 0, rotationChange = 0;  // degrees, per second
    float weight = 0;                   // added to the fall speed (units per frame) every frame
    int emissionShape = 0;              // 0 point, 1 line across the direction, 2 ring, 3 disc
    float emissionRadius = 0;           // half the line's length, or the ring's radius
    float lifeTime = 1000;              // ms
    bool killOutsideScreen = false;
    bool blendAdd = false;
    bool blendSubtract = false;
    std::optional<Color> colorChange;   // per second, 0..255 units; colours start white
    bool followEmitter = false;         // the particle starts turned by the emitter's rotation
    float yReference = 0;               // the pivot's offset below the image's centre, in image units
};

class Particles {
public:
    virtual ~Particles() = default;
    // Creates (or replaces) an emitter; its display object goes into parent (nullptr:
    // the stage). visible draws a small marker where the emitter stands (for placing
    // effects); loop starts the emission again once every attached type is done.
    virtual Node* createEmitter(const std::string& name, float x, float y, float rotation,
                                bool visible, bool loop, Group* parent) = 0;
    // Defining a type again replaces it, for the particles already flying too.
    virtual void defineType(const std::string& name, const ParticleType& type) = 0;
    // From delayMs after each start, emits rate particles per second for durationMs,
    // the first one at once.
    virtual void attach(const std::string& emitter, const std::string& type, float rate,
                        double durationMs, double delayMs) = 0;
    virtual void setEmitterPosition(const std::string& emitter, float x, float y) = 0;
    virtual void setEmitterRotation(const std::string& emitter, float degrees) = 0;
    virtual void setEmitterScale(const std::string& emitter, float scale) = 0;
    // A sound played at each start: loaded from the file and disposed with the
    // emitter, or one the caller loaded (and disposes after cleanUp()).
    virtual void setEmitterSound(const std::string& emitter, const std::string& soundFile) = 0;
    virtual void setEmitterSound(const std::string& emitter, SoundRef sound, PlayOptions options = {}) = 0;
    virtual Node* emitterNode(const std::string& emitter) const = 0;
    // Starts (or restarts) the emission; once emits each type's rate in one burst
    // after its delay and then stops.
    virtual void start(const std::string& emitter, bool once = false) = 0;
    virtual void stop(const std::string& emitter) = 0;  // the particles flying go on
    // Moves everything on by the engine time since the last update; the engine calls
    // it every tick, and calling it again within a tick does nothing.
    virtual void update() = 0;
    virtual void cleanUp() = 0;         // removes every emitter, type and particle
    virtual int liveParticles() const = 0;
    // The generator behind every random choice of the effects (tests seed it).
    virtual void seed(std::uint32_t value) = 0;
    // Particles alive at once, over all emitters: some ten times what the game
    // shows at its busiest, and few enough that a frame of them stays near budget.
    static constexpr int kPoolSize = 512;
};

}  // namespace eng
