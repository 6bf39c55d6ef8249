#include "app/particletime.hpp"

namespace app {
namespace {

constexpr double kForever = 99999;  // ms: longer than any visit

eng::ParticleType fireParticles() {
    eng::ParticleType t;
    t.image = "flame2.png";
    t.imageWidth = 128;
    t.imageHeight = 128;
    t.velocityStart = 0;
    t.velocityVariation = 25;
    t.velocityChange = 1;
    t.alphaStart = 0;
    t.fadeInSpeed = 1;
    t.fadeOutSpeed = -1.5f;
    t.fadeOutDelay = 1000;
    t.scaleStart = 0.05f;
    t.scaleVariation = 0.5f;
    t.scaleInSpeed = 0.5f;
    t.scaleOutSpeed = -0.75f;
    t.scaleOutDelay = 1500;
    t.rotationVariation = 360;
    t.rotationChange = 30;
    t.followEmitter = false;
    t.weight = -0.05f;
    t.emissionShape = 0;
    t.emissionRadius = 300;
    t.killOutsideScreen = true;
    t.lifeTime = 2000;
    t.blendAdd = true;
    t.colorChange = eng::Color{-20, -75, -75, 0};
    return t;
}

eng::ParticleType smokeParticles2() {
    eng::ParticleType t;
    t.image = "smoke.png";
    t.imageWidth = 128;
    t.imageHeight = 128;
    t.velocityStart = 50;
    t.velocityVariation = 25;
    t.velocityChange = -0.5f;
    t.alphaStart = 0;
    t.fadeInSpeed = 0.45f;
    t.fadeOutSpeed = -0.5f;
    t.fadeOutDelay = 2000;
    t.scaleStart = 0.1f;
    t.scaleVariation = 0.75f;
    t.scaleInSpeed = 0.4f;
    t.scaleOutSpeed = -0.01f;
    t.scaleOutDelay = 3000;
    t.rotationVariation = 360;
    t.rotationChange = 20;
    t.yReference = 16;
    t.followEmitter = false;
    t.weight = -0.03f;
    t.emissionShape = 0;
    t.emissionRadius = 300;
    t.killOutsideScreen = true;
    t.lifeTime = 7000;
    return t;
}

eng::ParticleType snow() {
    eng::ParticleType t;
    t.image = "snow.png";
    t.imageWidth = 64;
    t.imageHeight = 64;
    t.velocityStart = 75;
    t.velocityVariation = 100;
    t.directionVariation = 45;
    t.alphaStart = 0;
    t.fadeInSpeed = 2;
    t.fadeOutSpeed = -1;
    t.fadeOutDelay = 3000;
    t.scaleStart = 0.25f;
    t.scaleVariation = 1;
    t.scaleInSpeed = 0.25f;
    t.rotationChange = 30;
    t.followEmitter = false;
    t.weight = 0.02f;
    t.emissionShape = 1;
    t.emissionRadius = 240;
    t.killOutsideScreen = false;
    t.lifeTime = 4000;
    t.blendAdd = true;
    return t;
}

eng::ParticleType smoke() {
    eng::ParticleType t;
    t.image = "smoke.png";
    t.imageWidth = 256;
    t.imageHeight = 256;
    t.velocityStart = 0;
    t.alphaStart = 0;
    t.fadeInSpeed = 0.2f;
    t.fadeOutSpeed = -0.5f;
    t.fadeOutDelay = 2000;
    t.scaleStart = 1;
    t.scaleVariation = 1.5f;
    t.rotationVariation = 360;
    t.rotationChange = 10;
    t.weight = 0.02f;
    t.emissionShape = 1;
    t.emissionRadius = 100;
    t.killOutsideScreen = false;
    t.lifeTime = 4000;
    return t;
}

}  // namespace

void makefire(eng::Particles& particles, eng::Group* parent, const std::string& emitterName, bool start) {
    particles.createEmitter(emitterName, 375, 270, 0, start, true, parent);
    particles.defineType("FireParticles", fireParticles());
    particles.defineType("SmokeParticles2", smokeParticles2());
    particles.attach(emitterName, "FireParticles", 3, kForever, 0);
    particles.attach(emitterName, "SmokeParticles2", 2, kForever, 0);
    particles.setEmitterScale(emitterName, 0.5f);
    if (start) particles.start(emitterName);
}

void makesnow(eng::Particles& particles, eng::Group* parent, const std::string& emitterName, bool start) {
    particles.createEmitter(emitterName, 240, -100, 180, false, true, parent);
    particles.defineType("Snow", snow());
    particles.defineType("Smoke", smoke());
    particles.attach(emitterName, "Snow", 25, kForever, 0);
    particles.attach(emitterName, "Smoke", 2, kForever, 0);
    if (start) particles.start(emitterName);
}

}  // namespace app
