#pragma once
// Particle effects: named emitters with particle types attached at a rate for a
// duration. Particles come from a fixed pool and are drawn where the emitter's
// display object stands in the tree.
#include <eng/types.hpp>
#include <optional>
#include <string>

namespace eng {

class Group;
class Node;

struct ParticleType {
    std::string image;           // file name
    float imageWidth = 32, imageHeight = 32;
    float velocityStart = 0, velocityVariation = 0, velocityChange = 0;
    float directionVariation = 0;       // degrees
    float alphaStart = 1, fadeInSpeed = 0, fadeOutSpeed = 0, fadeOutDelay = 0;  // per second, ms
    float scaleStart = 1, scaleVariation = 0, scaleInSpeed = 0, scaleMax = 0;   // scaleMax 0: none
    float scaleOutSpeed = 0, scaleOutDelay = 0;
    float rotationStart = 0, rotationVariation = 0, rotationChange = 0;
    float weight = 0;
    int emissionShape = 0;              // 0 point, 1 line, 2 ring/disc
    float emissionRadius = 0;
    float lifeTime = 1000;              // ms
    bool killOutsideScreen = false;
    bool blendAdd = false;
    std::optional<Color> colorChange;   // per second, 0..255 units
    bool followEmitter = false;
    float yReference = 0;
};

class Particles {
public:
    virtual ~Particles() = default;
    // Creates (or replaces) an emitter; its display object goes into parent.
    virtual Node* createEmitter(const std::string& name, float x, float y, float rotation,
                                bool visible, bool loop, Group* parent) = 0;
    virtual void defineType(const std::string& name, const ParticleType& type) = 0;
    virtual void attach(const std::string& emitter, const std::string& type, float rate,
                        double durationMs, double delayMs) = 0;
    virtual void setEmitterPosition(const std::string& emitter, float x, float y) = 0;
    virtual void setEmitterRotation(const std::string& emitter, float degrees) = 0;
    virtual void setEmitterScale(const std::string& emitter, float scale) = 0;
    virtual void setEmitterSound(const std::string& emitter, const std::string& soundFile) = 0;
    virtual Node* emitterNode(const std::string& emitter) const = 0;
    virtual void start(const std::string& emitter, bool once = false) = 0;
    virtual void stop(const std::string& emitter) = 0;
    virtual void update() = 0;          // every frame
    virtual void cleanUp() = 0;         // removes every emitter, type and particle
    virtual int liveParticles() const = 0;
};

}  // namespace eng
