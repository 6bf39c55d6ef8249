#include "scenes/puzzle/puzzlescene.hpp"

#include "app/settings.hpp"
#include "scenes/shared/button.hpp"
#include "scenes/shared/leave.hpp"
#include "scenes/shared/placedimage.hpp"

#include <eng/audio.hpp>
#include <eng/particles.hpp>
#include <eng/storage.hpp>

#include <random>

namespace puzzle {

PuzzleScene::PuzzleScene(app::AppContext& app, const scenedefinition& definition, const cast::catalogue& rigs)
    : app_(app), engine_(app.engine), hooks_(app.engine), def_(definition), decor_(rigs),
      celebration_(app.engine, hooks_), buttons_(app.engine, hooks_) {}

PuzzleScene::~PuzzleScene() = default;

int PuzzleScene::random(int lo, int hi) {
    if (scripteddraws) return scripteddraws(lo, hi);
    return std::uniform_int_distribution<int>(lo, hi)(app_.random);
}

eng::Group* PuzzleScene::create() {
    scenegroup_ = engine_.newGroup();
    scenegroup_->name = "scenegroup";
    loadsounds();
    settings_ = readsettings(app_.settings());
    const int n = settings_.numberofpieces;
    board_ = std::make_unique<board>(engine_, hooks_, n, settings_.margin);
    decor_.build(engine_, scenegroup_, def_);
    board_->chooseartwork(engine_.contentScale(), def_.picture);
    tray_ = Tray(n);
    reseed();
    board_->placeboard(scenegroup_);
    board_->makepieces(scenegroup_);
    tray_.firstdeal(draws(), board_->pieces());
    board_->makeaids(settings_.backhelp, settings_.outline, def_.picture);
    buttons_.make(n, sounds_.button, sounds_.phrases);
    makelivebackdrop();
    celebration_.makeemitters(scenegroup_);
    firstlayering();
    if (def_.skippuzzle) {
        board_->placeall();
        checkcomplete();
    }
    buttons_.startphrases(random(1, 4));
    registerlisteners();
    // The two buttons made outside the group come last, the phrase button first,
    // so the randomize button ends in front of everything.
    for (eng::Node* button : {buttons_.skerrowbutton(), buttons_.randomizebutton()})
        if (!scenegroup_->contains(button)) scenegroup_->insert(button);
    return scenegroup_;
}

void PuzzleScene::loadsounds() {
    eng::Audio& audio = engine_.audio();
    sounds_.chime = audio.loadSound("chime.wav");
    sounds_.applause = audio.loadSound("applause.wav");
    sounds_.boing = audio.loadSound("boing2.wav");
    sounds_.ret = audio.loadSound("return1.wav");
    sounds_.button = audio.loadSound("button.wav");
    static constexpr const char* kPhrases[4] = {"arr.wav", "ayematie.wav", "allhands.wav", "thereshe.wav"};
    for (int i = 0; i < 4; ++i) sounds_.phrases[static_cast<size_t>(i)] = audio.loadSound(kPhrases[i]);
}

PuzzleScene::settingsread PuzzleScene::readsettings(const eng::Box& box) {
    // A value that is missing or damaged takes its default; a piece count the
    // tables do not know plays as 9 pieces.
    settingsread s;
    s.numberofpieces = app::settings::numberOfPieces(box);
    s.backhelp = app::settings::backHelp(box);
    s.outline = app::settings::outline(box);
    s.margin = static_cast<float>(app::settings::margin(box));
    return s;
}

void PuzzleScene::reseed() {
    // Every visit deals afresh: the seed is the clock in whole seconds, and two
    // draws are thrown away before the first deal.
    app_.random.seed(static_cast<std::uint32_t>(clockseconds ? clockseconds() : engine_.clockSeconds()));
    app_.random.discard(2);
}

void PuzzleScene::makelivebackdrop() {
    livebackdrop_ =
        scenes::placedimage(engine_, nullptr, "livebackdrop", "skerrowsprites/" + def_.backdrop, 385, 320, 287.5f, 160);
    livebackdrop_->isVisible = false;
}

void PuzzleScene::firstlayering() {
    eng::Group* g = scenegroup_;
    if (eng::Node* aid = board_->backhelpimage()) g->insert(aid);
    if (eng::Node* aid = board_->outlineimage()) g->insert(aid);
    g->insert(livebackdrop_);
    eng::Particles& particles = engine_.particles();
    for (const char* emitter : {"E1", "E3"})
        if (eng::Node* node = particles.emitterNode(emitter)) g->insert(node);
    g->insert(buttons_.backbutton());
    decor_.firstlayering(g);
}

void PuzzleScene::registerlisteners() {
    listenforback_.add(hooks_, [this] { listenforback(); });
    buttons_.attachphraseandback({.randomize = [this] { tray_.randomizetray(draws(), board_->pieces(), board_->placedflags()); },
                                  .back = [this] { leave(); }},
                                 draws());
    board_->attachpieces(scenegroup_, {.pickedup = [this] { engine_.audio().play(sounds_.boing); },
                                       .returned = [this] { engine_.audio().play(sounds_.ret); },
                                       .snapped = [this](int k) { snapped(k); }});
    buttons_.attachrandomize();
    puzzleloop_.add(hooks_, [this] { puzzleloop(); });
}

// ---- the frame ----

void PuzzleScene::puzzleloop() {
    engine_.particles().update();
    if (celebration_.puzzledone()) celebration_.starframe(scenegroup_, draws(), app_.random);
    if (celebration_.celebrating()) celebrationframe();
    board_->settleframe(tray_);
}

void PuzzleScene::celebrationframe() {
    scenegroup_->insert(board_->puzzleframe());
    scenegroup_->insert(buttons_.backbutton());
    decor_.drift(driftstep_);
    decor_.idleframe(draws());
    decor_.swayheads();
}

void PuzzleScene::listenforback() {
    if (app_.switchscene) leave();
}

// ---- a snap and the completion ----

void PuzzleScene::snapped(int k) {
    eng::Node* piece = board_->piece(k);
    celebration_.sparkle(scenegroup_, piece->x, piece->y);
    if (k >= 5) scenegroup_->insert(buttons_.backbutton());
    engine_.audio().play(sounds_.chime);
    engine_.particles().start("E1");
    if (board_->count() - board_->placedcount() < 13) buttons_.faderandomize();
    if (board_->count() - board_->placedcount() == 1) asklivesceneart();
    tray_.refillslot(draws(), board_->pieces(), board_->placedcount(), tray_.homex(k), tray_.homey(k));
    checkcomplete();
}

void PuzzleScene::checkcomplete() {
    if (!board_->allplaced()) return;
    if (celebration_.puzzledone()) return;  // the live scene comes once per visit
    eng::Group* g = scenegroup_;
    celebration_.markdone();
    decor_.startflags();
    g->insert(livebackdrop_);
    decor_.raiselayerorder(g);
    g->insert(buttons_.backbutton());
    board_->hidepieces();
    decor_.showanimalsandships();
    livebackdrop_->isVisible = true;
    buttons_.showphrasebutton(g);
    decor_.playcompletionparts();
    decor_.startextras();
    g->insert(board_->puzzleframe());
    celebration_.markcelebrating();
    eng::Audio& audio = engine_.audio();
    audio.play(sounds_.applause);
    eng::PlayOptions music;
    music.channel = app::AppContext::musicchannel;
    music.loops = -1;
    app_.playBackgroundMusic = audio.play(app_.backgroundMusic, std::move(music));
    audio.setVolume(app::AppContext::musicchannel, 0.3f);
}

void PuzzleScene::asklivesceneart() {
    // One piece to go: the art still hidden (the live scene, the phrase button)
    // decodes on the workers while the child carries it, so the last snap finds it
    // decoded. Asked for from the start, it would be held through the whole game
    // beside the pieces' art.
    if (livesceneasked_) return;
    livesceneasked_ = true;
    livesceneart_ = engine_.prefetchImages(*scenegroup_);
}

// ---- leaving ----

void PuzzleScene::leave() {
    if (left_) return;
    left_ = true;
    removeallsprites();
    cleanupthesounds();
    removeallthelisteners();
    scenes::askforscene(engine_, "title", 100, 1000);
}

void PuzzleScene::removeallsprites() {
    // The display objects go with the scene group, which the scene manager
    // discards after the crossfade.
}

void PuzzleScene::cleanupthesounds() {
    eng::Audio& audio = engine_.audio();
    audio.setVolume(app::AppContext::musicchannel, 0);
    audio.stopAll();
    for (eng::SoundRef* sound : {&sounds_.chime, &sounds_.applause, &sounds_.boing, &sounds_.ret, &sounds_.button,
                                 &sounds_.phrases[0], &sounds_.phrases[1], &sounds_.phrases[2], &sounds_.phrases[3]}) {
        audio.dispose(*sound);
        sound->reset();
    }
    eng::Box& box = app_.settings();
    box.set(app::settings::keys::started, true);
    box.save();
    engine_.particles().cleanUp();
    celebration_.releasesound();
}

void PuzzleScene::removeallthelisteners() {
    // Timers and animations go with the scene's scope when the crossfade ends;
    // the touch handlers and the two frame listeners go now, and the running
    // animations too once the scene celebrates (the bob pair).
    hooks_.release();
    if (celebration_.celebrating()) engine_.cancelAllAnimations();
    // A touch still held on one of the scene's objects (a carried piece, a
    // pressed button) lets go, so its later events reach nothing of the scene.
    scenes::releasefocusin(engine_, scenegroup_);
}

}  // namespace puzzle
