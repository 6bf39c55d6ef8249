#include "scenes/puzzle/celebration.hpp"

#include "scenes/puzzle/puzzlescene.hpp"

#include <eng/audio.hpp>
#include <eng/engine.hpp>

#include <random>

namespace puzzle {

eng::ParticleType fairydust() {
    eng::ParticleType t;
    t.image = "colored_stars.png";
    t.imageWidth = t.imageHeight = 128;
    t.velocityStart = 100;
    t.velocityVariation = 25;
    t.directionVariation = 360;
    t.alphaStart = 0;
    t.alphaVariation = 0.25f;
    t.fadeInSpeed = 2;
    t.fadeOutSpeed = -1;
    t.fadeOutDelay = 500;
    t.scaleStart = 0.01f;
    t.scaleVariation = 0.25f;
    t.scaleInSpeed = 0.25f;
    t.weight = 0;
    t.rotationVariation = 360;
    t.rotationChange = 90;
    t.emissionShape = 0;
    t.killOutsideScreen = false;
    t.lifeTime = 4000;
    t.followEmitter = false;
    t.blendAdd = true;
    return t;
}

eng::ParticleType bigsplat() {
    eng::ParticleType t;
    t.image = "confetti.png";
    t.imageWidth = t.imageHeight = 32;
    t.velocityStart = 70;
    t.velocityChange = -1;
    t.velocityVariation = 3;
    t.alphaStart = 0.85f;
    t.fadeInSpeed = 0;
    t.fadeOutSpeed = -0.2f;
    t.fadeOutDelay = 1000;
    t.scaleStart = 0.1f;
    t.scaleVariation = 0;
    t.directionVariation = 360;
    t.scaleInSpeed = 10;
    t.scaleMax = 2.5f;
    t.rotationVariation = 360;
    t.rotationChange = 10;
    t.weight = 0.03f;
    t.emissionShape = 0;
    t.emissionRadius = 140;
    t.killOutsideScreen = false;
    t.lifeTime = 8000;
    t.followEmitter = false;
    t.blendSubtract = true;
    return t;
}

// ---- the scene's share ----

void PuzzleScene::makeemitters() {
    eng::Particles& particles = engine_.particles();
    particles.createEmitter("E1", 348, 254, 0, false, false, s_.scenegroup);
    particles.defineType("FairyDust", fairydust());
    particles.attach("E1", "FairyDust", 10, 500, 0);

    particles.createEmitter("E3", -100, -100, 0, false, false, s_.scenegroup);
    s_.popsound = engine_.audio().loadSound("pop.wav");
    // Each burst pops once, on any free channel.
    eng::PlayOptions pop;
    pop.channel = 0;
    pop.loops = 0;
    particles.setEmitterSound("E3", s_.popsound, std::move(pop));
    particles.defineType("BigSplat", bigsplat());
    particles.attach("E3", "BigSplat", 6, 500, 0);
    particles.setEmitterScale("E3", 0.45f);
    particles.setEmitterPosition("E3", 348, 254);
}

void PuzzleScene::checkcomplete() {
    for (int k = 1; k <= s_.numberofpieces; ++k)
        if (!s_.pieceplaced[k]) return;
    if (s_.puzzledone) return;  // the live scene comes once per visit
    eng::Group* g = s_.scenegroup;
    s_.puzzledone = true;
    decor_.startflags();
    g->insert(s_.livebackdrop);
    decor_.raiselayerorder(g);
    g->insert(s_.backbutton);
    for (int k = 1; k <= s_.numberofpieces; ++k)
        if (s_.pieces[k]) s_.pieces[k]->isVisible = false;
    decor_.showanimalsandships();
    s_.livebackdrop->isVisible = true;
    g->insert(s_.skerrowbutton);
    s_.skerrowbutton->alpha = 0;
    eng::Tween fadein;
    fadein.alpha = 1;
    fadein.time = 600;
    engine_.animate(s_.skerrowbutton, std::move(fadein));
    decor_.playcompletionparts();
    decor_.startextras();
    g->insert(s_.puzzleframe);
    s_.celebrating = true;
    eng::Audio& audio = engine_.audio();
    audio.play(s_.applausesound);
    eng::PlayOptions music;
    music.channel = app::AppContext::musicchannel;
    music.loops = -1;
    app_.playBackgroundMusic = audio.play(app_.backgroundMusic, std::move(music));
    audio.setVolume(app::AppContext::musicchannel, 0.3f);
}

void PuzzleScene::spawnstar() {
    if (s_.nextstar > kMaxStars) return;
    if (random(1, 10) != 7) return;
    eng::Image* star = engine_.newImage(s_.scenegroup, "star.png", 32, 32);
    star->name = "star" + std::to_string(s_.nextstar);
    star->x = static_cast<float>(random(103, 400));
    star->y = -20;
    star->addTouch([this, star](eng::TouchEvent& e) { return popstar(*star, e); });
    const float speed = static_cast<float>(random(5, 10)) * 0.1f;
    const float spin = random(1, 2) == 2 ? 1.f : -1.f;
    eng::Tween turn;
    turn.rotation = speed * 1000 * spin;
    turn.time = 20000;
    engine_.animate(star, std::move(turn));
    s_.stars.push_back(star);
    s_.starspeed.push_back(speed);
    ++s_.nextstar;
}

bool PuzzleScene::popstar(eng::Node& star, eng::TouchEvent& event) {
    if (event.phase != eng::TouchPhase::Began) return true;
    eng::Particles& particles = engine_.particles();
    particles.setEmitterRotation("E3", std::uniform_real_distribution<float>(0, 360)(app_.random));
    particles.setEmitterPosition("E3", event.x, event.y);
    star.isVisible = false;
    particles.start("E3", true);
    return true;
}

void PuzzleScene::starframe() {
    spawnstar();
    for (size_t i = 0; i < s_.stars.size(); ++i) s_.stars[i]->y += s_.starspeed[i];
    for (eng::Node* star : s_.stars) s_.scenegroup->insert(star);
}

void PuzzleScene::celebrationframe() {
    s_.scenegroup->insert(s_.puzzleframe);
    s_.scenegroup->insert(s_.backbutton);
    decor_.drift(s_.driftstep);
    decor_.idleframe(draws());
    decor_.swayheads();
}

}  // namespace puzzle
