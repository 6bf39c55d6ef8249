#pragma once
// The title menu: the drifting heroship on its waves, the strip of twelve scene
// thumbnails, the settings panel, the parents' hold gate and the banner for
// the maker's other games. Its earlier versions are the same scene run over
// another `titlevariant`.
//
// create() is the scene's constructor; the scene has no destructor step: every
// way out runs `leave`, which tears the title down once and asks for the next
// scene.
//
//   title.cpp    construction, layout, moveeverything, music, teardown, leaving
//   strip.cpp    the thumbnails' and the background's handlers
//   gates.cpp    the hold gates of the parents' button, the banner and its close button
//   panel.cpp    the settings panel
#include "app/context.hpp"
#include "app/settings.hpp"
#include "scenes/cast/decorations.hpp"
#include "scenes/shared/button.hpp"
#include "scenes/shared/slots.hpp"
#include "scenes/title/variant.hpp"

#include <eng/audio.hpp>
#include <eng/display.hpp>
#include <eng/engine.hpp>
#include <eng/input.hpp>
#include <eng/scene.hpp>

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace title {

inline constexpr int kThumbnails = 12;
// The first thumbnail's x stays strictly between these.
inline constexpr float kStripLeftBound = static_cast<float>(app::settings::minPuzzlePlace);
inline constexpr float kStripRightBound = static_cast<float>(app::settings::maxPuzzlePlace);
inline constexpr float kTapSlop = 10;
inline constexpr int kHoldFrames = 100;  // a gate acts on the tick that takes its count above this
inline constexpr float kDriftStep = 0.05f;

using scenes::frameslot;
using scenes::hitanywhere;
using scenes::touchslot;
using scenes::withinbounds;

// One hold gate: its count, whether its control is pressed, its hint.
struct holdgate {
    int count = 0;
    bool active = false;
    eng::Text* hint = nullptr;
};

struct TitleState {
    eng::Group* scenegroup = nullptr;

    // Read when the title is built.
    float puzzleplace = 100;
    bool started = true;
    bool bannershown = true;
    int pickedad = 0;
    // The panel's three choices as stored; a value the panel does not know
    // (a count other than the five, a value that is not true or false) is shown
    // as such and left unchanged by its control.
    double numberofpieces = 9;
    std::optional<bool> backhelp, outline;

    bool keepmusic = false;
    bool left = false;          // a way out has run
    bool panelopen = false;     // the settings panel is shown (from its opening to the Save)
    eng::TimerId musictimer = 0;
    eng::TimerId leavetimer = 0;
    eng::SoundRef buttonsound;
    eng::SoundRef titlemusic;   // the earlier versions' own stream

    // The strip's drag state.
    float startx = 0, lastx = 0, movex = 0;
    bool dragging = false;
    std::array<bool, kThumbnails> thumbactive{};

    // The hold gates.
    bool parentsdown = false;
    holdgate parentsgate, adgate, removegate;

    // Press flags of the settings controls.
    bool settingsactive = false, saveactive = false, piecesactive = false, backhelpactive = false,
         outlineactive = false;

    // Objects.
    eng::Image* background = nullptr;
    eng::Image* parentscircle = nullptr;
    eng::Node* parentslabel = nullptr;  // an image in English, else a text
    std::array<eng::Image*, kThumbnails> thumbnails{};
    eng::Image* wave3 = nullptr;
    eng::Image* wave3b = nullptr;
    eng::Image* titletext = nullptr;
    eng::Image* bannerplate = nullptr;
    eng::Image* bannerpicture = nullptr;
    eng::Image* bannertext = nullptr;
    eng::Image* closebutton = nullptr;
    eng::Text* parentshint = nullptr;
    eng::Image* settingsbutton = nullptr;
    eng::Image* savearrow = nullptr;
    eng::Group* settingslabel = nullptr;
    eng::Text* savelabel = nullptr;
    eng::Text* adhint = nullptr;
    eng::Text* removehint = nullptr;
    // The settings panel.
    eng::Image* piecespreview = nullptr;
    eng::Image* backhelppreview = nullptr;
    eng::Image* outlinepreview = nullptr;
    std::array<eng::Image*, app::settings::pieceCounts.size()> countoutlines{};  // one per piece count
    eng::Image* faintpicture = nullptr;
    eng::Image* outlineart = nullptr;
    eng::Text* pieceslabel = nullptr;
    eng::Text* countlabel = nullptr;
    eng::Text* backgroundlabel = nullptr;
    eng::Text* backhelpstate = nullptr;
    eng::Text* outlinelabel = nullptr;
    eng::Text* outlinestate = nullptr;

    // Handlers and listeners.
    touchslot backgroundtouched, adtouched, removetouched, parentstouched, settingstouched, savetouched,
        piecestouched, backhelptouched, outlinetouched;
    std::array<touchslot, kThumbnails> puzzletouched;
    frameslot listenforparents, moveeverything, listenforad, listenforremove;
};

class TitleScene : public eng::Scene {
public:
    TitleScene(app::AppContext& app, const titlevariant& variant);
    ~TitleScene() override;

    // `new`: builds the whole title and returns its group.
    eng::Group* create() override;

    TitleState& state() { return s_; }
    const TitleState& state() const { return s_; }
    const titlevariant& variant() const { return variant_; }
    cast::decorations& ship() { return ship_; }

    // ---- construction (title.cpp) ----
    void readsettings();
    void makeparentsbutton();
    void makestrip();        // strip.cpp
    void makescenery();
    void makebanner();
    void makecontrols();     // background, button sound, hint, settings button, Save arrow, labels
    void makepanel();        // panel.cpp
    void layer();            // the build order of the scene group
    // The controls in the order in which the title lays them over the
    // scenery; with the two banner hints as every frame re-inserts them.
    std::vector<eng::Node*> controls(bool withhints) const;
    void makebannerhints();
    void makehandlers();     // every touch handler and listenforparents
    void layerscenery();
    void otherstorelayout();

    // ---- the frame, the music, the teardown (title.cpp) ----
    void moveeverything();
    void startmusic();
    void cleantitlesounds();
    void removetitlelisteners();
    void addtitlelisteners();
    // Every way out: the teardown once, `puzzleplace` stored and saved, then the
    // scene asked for after `delay` ms (at once for 0).
    void leave(const std::string& scene, double delay);

    // ---- the strip (strip.cpp) ----
    bool puzzletouchedk(int k, eng::TouchEvent& event);
    bool backgroundtouched(eng::TouchEvent& event);
    void stripstep();
    void attachstrip();
    void detachstrip();

    // ---- the hold gates (gates.cpp) ----
    bool parentstouched(eng::TouchEvent& event);
    bool adtouched(eng::TouchEvent& event);
    bool removetouched(eng::TouchEvent& event);
    void listenforparents();
    void listenforad();
    void listenforremove();

    // ---- the settings panel (panel.cpp) ----
    bool settingstouched(eng::TouchEvent& event);
    bool savetouched(eng::TouchEvent& event);
    bool piecestouched(eng::TouchEvent& event);
    bool backhelptouched(eng::TouchEvent& event);
    bool outlinetouched(eng::TouchEvent& event);
    void openpanel();
    void closepanel();
    void fadepanel(bool open);
    void nextpiececount();
    void togglebackhelp();
    void toggleoutline();
    // What the panel fades in when it opens and out when it closes, besides
    // the overlays of the current choices.
    std::vector<eng::Node*> panelshown() const;

    // Fades an object's alpha, in place of a fade of it that still runs.
    void fade(eng::Node* node, float alpha, double ms);
    // Sets an object's alpha at once, stopping a fade of it that still runs.
    void setalpha(eng::Node* node, float alpha);

private:
    void showhint(eng::Text* hint, bool shown);
    void resetgate(holdgate& gate);
    bool holdtouch(holdgate& gate, eng::Node* control, const std::vector<eng::Node*>& dimmed,
                   const std::function<void(bool)>& counting, eng::TouchEvent& event);
    bool bannertouch(holdgate& gate, eng::Node* control, frameslot& counter, void (TitleScene::*listener)(),
                     eng::TouchEvent& event);

    app::AppContext& app_;
    eng::Engine& engine_;
    const titlevariant& variant_;
    TitleState s_;
    cast::livescene shipdefinition_;
    cast::decorations ship_;
    std::map<eng::Node*, eng::AnimId> fades_;
};

}  // namespace title
