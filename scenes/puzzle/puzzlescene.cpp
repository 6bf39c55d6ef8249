#include "scenes/puzzle/puzzlescene.hpp"

#include "app/settings.hpp"
#include "scenes/puzzle/pieces.hpp"
#include "scenes/shared/placedimage.hpp"

#include <eng/audio.hpp>
#include <eng/particles.hpp>
#include <eng/storage.hpp>

#include <ctime>
#include <random>

namespace puzzle {

PuzzleScene::PuzzleScene(app::AppContext& app, const scenedefinition& definition, const cast::catalogue& rigs)
    : app_(app), engine_(app.engine), def_(definition), decor_(rigs) {}

PuzzleScene::~PuzzleScene() = default;

int PuzzleScene::random(int lo, int hi) {
    if (scripteddraws) return scripteddraws(lo, hi);
    return std::uniform_int_distribution<int>(lo, hi)(app_.random);
}

eng::Group* PuzzleScene::create() {
    s_.scenegroup = engine_.newGroup();
    s_.scenegroup->name = "scenegroup";
    loadsounds();
    readsettings();
    resetartwork();
    builddecorations();
    chooseartwork();
    resetpiecestate();
    placeboard();
    makepieces();
    dealtray();
    makeaids();
    makebuttons();
    makelivebackdrop();
    makeemitters();
    firstlayering();
    skipifasked();
    s_.phraseindex = random(1, 4);
    s_.phrasechannel = 20;
    registerlisteners();
    // The two buttons made outside the group come last, the phrase button first,
    // so the randomize button ends in front of everything.
    if (s_.skerrowbutton && !s_.scenegroup->contains(s_.skerrowbutton)) s_.scenegroup->insert(s_.skerrowbutton);
    if (s_.randomizebutton && !s_.scenegroup->contains(s_.randomizebutton)) s_.scenegroup->insert(s_.randomizebutton);
    return s_.scenegroup;
}

void PuzzleScene::loadsounds() {
    eng::Audio& audio = engine_.audio();
    s_.chimesound = audio.loadSound("chime.wav");
    s_.applausesound = audio.loadSound("applause.wav");
    s_.boingsound = audio.loadSound("boing2.wav");
    s_.returnsound = audio.loadSound("return1.wav");
    s_.buttonsound = audio.loadSound("button.wav");
    static constexpr const char* kPhrases[4] = {"arr.wav", "ayematie.wav", "allhands.wav", "thereshe.wav"};
    for (int i = 0; i < 4; ++i) s_.skerrowphrases[i] = audio.loadSound(kPhrases[i]);
    s_.phraseready = true;
}

void PuzzleScene::readsettings() {
    // A value that is missing or damaged takes its default; a piece count the
    // tables do not know plays as 9 pieces.
    const eng::Box& box = app_.settings();
    s_.numberofpieces = app::settings::numberOfPieces(box);
    s_.backhelp = app::settings::backHelp(box);
    s_.outline = app::settings::outline(box);
    s_.margin = static_cast<float>(app::settings::margin(box));
}

void PuzzleScene::resetartwork() {
    s_.placedcount = 0;
    s_.randomizefaded = false;
    s_.scalefactor = 1;
    s_.imagescale = 1;
    s_.suffix.clear();
    s_.contentscale = engine_.contentScale();
}

void PuzzleScene::resetpiecestate() {
    const int n = s_.numberofpieces;
    s_.trayscale = trayscalefor(n);
    tray_ = Tray(n);
    s_.pieceheld.fill(false);
    s_.pieceplaced.fill(false);
    s_.drag.fill(DragHold{});
    s_.piecehandler.fill(0);
    s_.freeslotx = s_.freesloty = 0;
    s_.dragfree = true;
    s_.puzzledone = false;
    s_.celebrating = false;
    s_.stars.clear();
    s_.starspeed.clear();
    s_.nextstar = 1;
    // Every visit deals afresh: the seed is the clock in whole seconds, and two
    // draws are thrown away before the first deal.
    app_.random.seed(static_cast<std::uint32_t>(clockseconds ? clockseconds() : engine_.clockSeconds()));
    app_.random.discard(2);
}

void PuzzleScene::makelivebackdrop() {
    s_.livebackdrop =
        scenes::placedimage(engine_, nullptr, "livebackdrop", "skerrowsprites/" + def_.backdrop, 385, 320, 287.5f, 160);
    s_.livebackdrop->isVisible = false;
}

void PuzzleScene::builddecorations() { decor_.build(engine_, s_.scenegroup, def_); }

void PuzzleScene::layerdecorations() { decor_.firstlayering(s_.scenegroup); }

void PuzzleScene::firstlayering() {
    eng::Group* g = s_.scenegroup;
    if (s_.backhelpimage) g->insert(s_.backhelpimage);
    if (s_.outlineimage) g->insert(s_.outlineimage);
    g->insert(s_.livebackdrop);
    eng::Particles& particles = engine_.particles();
    for (const char* emitter : {"E1", "E3"})
        if (eng::Node* node = particles.emitterNode(emitter)) g->insert(node);
    if (s_.backbutton) g->insert(s_.backbutton);
    layerdecorations();
}

void PuzzleScene::skipifasked() {
    if (!def_.skippuzzle) return;
    for (int k = 1; k <= s_.numberofpieces; ++k) s_.pieceplaced[k] = true;
    checkcomplete();
}

void PuzzleScene::registerlisteners() {
    s_.listenforbackid = engine_.addFrameListener([this] { listenforback(); });
    if (s_.skerrowbutton)
        s_.skerrowhandler = s_.skerrowbutton->addTouch([this](eng::TouchEvent& e) { return skerrowtouched(e); });
    if (s_.backbutton)
        s_.backhandler = s_.backbutton->addTouch([this](eng::TouchEvent& e) { return backtouched(e); });
    // Pieces 4, 3, 2, 1 first, then 5 upwards.
    for (int k : {4, 3, 2, 1})
        s_.piecehandler[k] = s_.pieces[k]->addTouch([this, k](eng::TouchEvent& e) { return dragpiece(k, e); });
    for (int k = 5; k <= s_.numberofpieces; ++k)
        s_.piecehandler[k] = s_.pieces[k]->addTouch([this, k](eng::TouchEvent& e) { return dragpiece(k, e); });
    if (s_.randomizebutton)
        s_.randomizehandler =
            s_.randomizebutton->addTouch([this](eng::TouchEvent& e) { return randomizetouched(e); });
    s_.puzzleloopid = engine_.addFrameListener([this] { puzzleloop(); });
}

void PuzzleScene::puzzleloop() {
    engine_.particles().update();
    if (s_.puzzledone) starframe();
    if (s_.celebrating) celebrationframe();
    for (int i = kMaxPieces; i >= 1; --i)
        if (i <= s_.numberofpieces && !s_.pieceplaced[i]) settlepiece(i);
}

}  // namespace puzzle
