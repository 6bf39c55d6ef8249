#pragma once
// One puzzle scene, from construction to teardown. All twelve puzzle scenes are
// this one class run over their own scene definition.
//
// create() is the scene's constructor: it builds the whole scene in a fixed
// order (one member function per step, see create() in puzzlescene.cpp),
// registers `listenforback` first and `puzzleloop` last, and returns
// `scenegroup`. There is no destructor step: the scene tears itself down
// before it asks for a change.
//
// Who builds what:
//   puzzlescene.cpp   construction order, first layering, listeners, puzzleloop
//   pieces.cpp        artwork choice, board and frame, per-count tables, pieces, aids
//   tray.cpp          the first deal, refill and re-deal (class Tray)
//   drag.cpp          dragpiece, the snap, settlepiece
//   decorations.cpp   the hidden decorations and the bob pair
//   celebration.cpp   emitters, checkcomplete, stars, the celebration clause
//   buttons.cpp       the three buttons, listenforback and the teardown
#include "app/context.hpp"
#include "scenes/puzzle/buttons.hpp"
#include "scenes/cast/decorations.hpp"
#include "scenes/puzzle/definition.hpp"
#include "scenes/puzzle/tray.hpp"

#include <eng/audio.hpp>
#include <eng/display.hpp>
#include <eng/engine.hpp>
#include <eng/input.hpp>
#include <eng/scene.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace puzzle {

inline constexpr int kMaxPieces = 24;

// Per piece, indexed by piece number 1..24 (entry 0 unused).
template <typename T>
using PerPiece = std::array<T, kMaxPieces + 1>;

// What a piece's own touch handler keeps on its piece between events.
struct DragHold {
    bool isFocus = false;  // the carrying touch holds this piece's focus
    float x0 = 0, y0 = 0;  // finger minus piece position at pick-up
};

// The state of one visit, shared by every part of the scene.
struct PuzzleState {
    eng::Group* scenegroup = nullptr;

    // Read from the settings box once, when the scene is built.
    int numberofpieces = 9;
    bool backhelp = true;
    bool outline = true;
    float margin = 40;
    float contentscale = 1;  // the display's, read once

    // Sounds, loaded in this order by the construction; released by the teardown.
    eng::SoundRef chimesound, applausesound, boingsound, returnsound, buttonsound;
    std::array<eng::SoundRef, 4> skerrowphrases;
    eng::SoundRef popsound;  // loaded with the emitter "E3"

    // The phrase button.
    bool phraseready = true;
    int phrasechannel = 20;
    int phraseindex = 1;

    // The artwork set chosen by the content scale.
    int scalefactor = 1;
    float imagescale = 1;
    std::string suffix;
    std::string piecesheetname;  // "9piece2x" ...
    const eng::SheetDefinition* piecesheetdata = nullptr;
    eng::ImageSheetRef puzzlesheet;

    // Per-count tables, entries 1..n.
    PerPiece<float> pieceanchorx{}, pieceanchory{};
    PerPiece<float> targetx{}, targety{};
    PerPiece<int> maskoffsetx{}, maskoffsety{};
    PerPiece<eng::MaskRef> piecemasks{};

    // The pieces, entries 1..n; null above n.
    PieceList pieces{};
    PerPiece<eng::HandlerId> piecehandler{};
    PerPiece<DragHold> drag{};
    PerPiece<bool> pieceheld{};    // 1..24 whatever the count
    PieceFlags pieceplaced{};      // 1..n
    float trayscale = 0.2f;
    int placedcount = 0;
    bool randomizefaded = false;
    float freeslotx = 0, freesloty = 0;
    bool dragfree = true;

    // Completion and celebration.
    bool puzzledone = false;
    bool celebrating = false;
    std::vector<eng::Node*> stars;
    std::vector<float> starspeed;
    int nextstar = 1;
    float driftstep = 0.1f;

    // Board, frame, aids, live backdrop and buttons.
    eng::Node* boardback = nullptr;
    eng::Node* puzzleframe = nullptr;
    eng::Node* backhelpimage = nullptr;
    eng::Node* outlineimage = nullptr;
    eng::Node* livebackdrop = nullptr;
    eng::Node* randomizebutton = nullptr;
    eng::Node* backbutton = nullptr;
    eng::Node* skerrowbutton = nullptr;
    eng::HandlerId randomizehandler = 0, backhandler = 0, skerrowhandler = 0;

    // Frame listeners.
    eng::ListenerId listenforbackid = 0;
    eng::ListenerId puzzleloopid = 0;
};

class PuzzleScene : public eng::Scene {
public:
    PuzzleScene(app::AppContext& app, const scenedefinition& definition,
                const cast::catalogue& rigs = cast::catalogue::standard());
    ~PuzzleScene() override;

    // `new`: builds the whole scene and returns its group.
    eng::Group* create() override;

    PuzzleState& state() { return s_; }
    const PuzzleState& state() const { return s_; }
    Tray& tray() { return tray_; }
    const scenedefinition& definition() const { return def_; }
    app::AppContext& app() { return app_; }

    // A whole number from lo to hi from the game's one generator (app().random),
    // or from `scripteddraws` when a test has set it.
    int random(int lo, int hi);
    Draw draws() {
        return [this](int lo, int hi) { return random(lo, hi); };
    }
    Draw scripteddraws;
    // The clock in whole seconds that seeds the generator at every build; tests may replace it.
    std::function<std::int64_t()> clockseconds;

    // ---- construction steps, in the order create() runs them ----
    void loadsounds();         // sounds in their table's order; phraseready
    void readsettings();       // numberofpieces, backhelp, outline, margin
    void resetartwork();       // placedcount, randomizefaded, artwork start values, content scale
    void builddecorations();   // every decoration hidden, by the cast
    void chooseartwork();      // pieces.cpp: artwork set by content scale, piece-cut sheet by n
    void resetpiecestate();    // per-piece, tray and celebration state; reseed the generator
    void placeboard();         // pieces.cpp: boardback, then puzzleframe
    void makepieces();         // pieces.cpp: per-count tables, masks, pieces 1..n
    void dealtray();           // tray.cpp: filltray, hideundrawn, every piece to its home
    void makeaids();           // pieces.cpp: backhelpimage, outlineimage (not inserted yet)
    void makebuttons();        // buttons.cpp: randomizebutton, backbutton, skerrowbutton
    void makelivebackdrop();   // hidden
    void makeemitters();       // celebration.cpp: "E1" (FairyDust), "E3" (popsound, BigSplat)
    void firstlayering();      // aids, livebackdrop, emitters, backbutton, decorations, buttons
    void layerdecorations();   // the cast's hidden animals and ships by kind, start order
    void skipifasked();        // developer switch skippuzzle
    void registerlisteners();  // listenforback first ... puzzleloop last

    // ---- the frame ----
    void puzzleloop();
    void listenforback();      // buttons.cpp
    void starframe();          // celebration.cpp: spawnstar, the fall, the re-insertion
    void celebrationframe();   // celebration.cpp: frame, back button, drift, idles, sways

    // ---- pieces (drag.cpp) ----
    bool dragpiece(int k, eng::TouchEvent& event);
    void snappiece(int k);
    void settlepiece(int k);

    // ---- tray (tray.cpp) ----
    void refillslot();
    void randomizetray();

    // ---- completion (celebration.cpp) ----
    void checkcomplete();
    void spawnstar();
    bool popstar(eng::Node& star, eng::TouchEvent& event);
    cast::decorations& decor() { return decor_; }

    // ---- buttons (buttons.cpp) ----
    bool randomizetouched(eng::TouchEvent& event);
    bool backtouched(eng::TouchEvent& event);
    bool skerrowtouched(eng::TouchEvent& event);
    void phrasedone();
    buttonstate& buttons() { return buttons_; }

    // ---- leaving (buttons.cpp): the teardown once, then "title" 100 ms later ----
    void leave();
    void removeallsprites();
    void cleanupthesounds();
    void removeallthelisteners();

private:
    app::AppContext& app_;
    eng::Engine& engine_;
    scenedefinition def_;
    PuzzleState s_;
    Tray tray_;
    cast::decorations decor_;
    buttonstate buttons_;
};

}  // namespace puzzle
