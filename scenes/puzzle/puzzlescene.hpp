#pragma once
// One puzzle scene, from construction to teardown. All twelve puzzle scenes are
// this one class run over their own scene definition.
//
// The scene owns its parts, each with its own state:
//   board        (board.cpp)        the pieces, their drag, snap and settling, the board and the aids
//   tray         (tray.cpp)         the deal, refill and re-deal
//   decorations  (scenes/cast/)     the live scene's cast
//   celebration  (celebration.cpp)  emitters, done and celebrating, the stars
//   buttonbar    (buttons.cpp)      the randomize, back and phrase buttons
// and ties them together: create() builds the whole scene in a fixed order,
// registers `listenforback` first and `puzzleloop` last, and returns
// `scenegroup`; `checkcomplete` turns the picture into the live scene; `leave`
// tears the scene down once and asks for "title" 100 ms later.
#include "app/context.hpp"
#include "scenes/cast/decorations.hpp"
#include "scenes/puzzle/board.hpp"
#include "scenes/puzzle/buttons.hpp"
#include "scenes/puzzle/celebration.hpp"
#include "scenes/puzzle/definition.hpp"
#include "scenes/puzzle/tray.hpp"
#include "scenes/shared/slots.hpp"

#include <eng/assets.hpp>
#include <eng/audio.hpp>
#include <eng/display.hpp>
#include <eng/engine.hpp>
#include <eng/scene.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace puzzle {

struct testaccess;

class PuzzleScene : public eng::Scene {
public:
    PuzzleScene(app::AppContext& app, const scenedefinition& definition,
                const cast::catalogue& rigs = cast::catalogue::standard());
    ~PuzzleScene() override;

    // `new`: builds the whole scene and returns its group.
    eng::Group* create() override;

    const scenedefinition& definition() const { return def_; }
    app::AppContext& app() { return app_; }
    eng::Group* group() const { return scenegroup_; }
    Tray& tray() { return tray_; }
    cast::decorations& decor() { return decor_; }
    // Whether the teardown has run.
    bool left() const { return left_; }

    // A whole number from lo to hi from the game's one generator (app().random),
    // or from `scripteddraws` when a test has set it.
    int random(int lo, int hi);
    Draw draws() {
        return [this](int lo, int hi) { return random(lo, hi); };
    }
    Draw scripteddraws;
    // The clock in whole seconds that seeds the generator at every build; tests may replace it.
    std::function<std::int64_t()> clockseconds;

    // The frame listener; once every piece is placed, the live scene comes.
    void puzzleloop();
    void checkcomplete();
    // The teardown once, then "title" 100 ms later.
    void leave();

private:
    friend struct testaccess;

    // The settings read once, when the scene is built.
    struct settingsread {
        int numberofpieces = 9;
        bool backhelp = true;
        bool outline = true;
        float margin = 40;
    };
    // Sounds, loaded in this order by the construction; released by the teardown.
    struct scenesounds {
        eng::SoundRef chime, applause, boing, ret, button;
        std::array<eng::SoundRef, 4> phrases;
    };

    void loadsounds();
    static settingsread readsettings(const eng::Box& box);
    void reseed();
    void makelivebackdrop();
    void firstlayering();
    void registerlisteners();
    void listenforback();
    void asklivesceneart();
    void snapped(int k);
    void celebrationframe();
    void removeallsprites();
    void cleanupthesounds();
    void removeallthelisteners();

    app::AppContext& app_;
    eng::Engine& engine_;
    // What must stop at the teardown: the touch handlers of the pieces, the
    // stars and the buttons, and the two frame listeners.
    scenes::hookset hooks_;
    scenedefinition def_;
    eng::Group* scenegroup_ = nullptr;
    settingsread settings_;
    scenesounds sounds_;
    std::unique_ptr<board> board_;
    Tray tray_;
    cast::decorations decor_;
    celebration celebration_;
    buttonbar buttons_;
    eng::Node* livebackdrop_ = nullptr;
    // The hidden art's decodes, asked for when one piece is left; kept for the visit.
    eng::ImagePrefetch livesceneart_;
    bool livesceneasked_ = false;
    float driftstep_ = 0.1f;
    bool left_ = false;
    scenes::frameslot listenforback_, puzzleloop_;
};

}  // namespace puzzle
