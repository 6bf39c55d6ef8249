/*
 * Gives a test a live view of a running TitleScene. Its members refer into the scene and its
 * scenery, strip, banner, gates and panel, so values set by the scene show at once and values set
 * by the test take effect in place. Three ship pointers are the exception: they are fetched once,
 * at construction. leave() passes through to the scene, so a test can take a way out without a
 * touch. The view must not outlive the scene it was made from.
 */
#pragma once
// What the tests read (and, for a few, set) inside a running title: each
// part's own state, reached through this one friend of the parts. The game's
// code has no such way in.
#include "scenes/title/title.hpp"

#include <array>

namespace title {

struct testaccess {
    // One hold gate's count and press flag.
    struct gateview {
        // Both members are references, so a gateview is a handle on a gate's state: setting count
        // here sets the gate's own count, and a gateview can't be assigned to point at another
        // gate.
        int& count;
        bool& active;
    };

    // The gate views are filled with braces because gateview has no constructor; the two names go
    // in the order count, active. The initialisers read nothing but s, so their order has no
    // effect on the result.
    explicit testaccess(TitleScene& s)
        : scene(s),
          scenegroup(s.scenegroup_),
          left(s.left_),
          started(s.started_),
          pickedad(s.pickedad_),
          keepmusic(s.keepmusic_),
          musictimer(s.musictimer_),
          titlemusic(s.titlemusic_),
          moveeverything(s.moveeverything_),
          background(s.scenery_.background_),
          wave3(s.scenery_.ship_.wave3()),
          wave3b(s.scenery_.ship_.wave3b()),
          titletext(s.scenery_.titletext_),
          ship(s.scenery_.ship_.ship()),
          thumbnails(s.strip_.thumbs_),
          puzzletouched(s.strip_.puzzletouched_),
          backgroundtouched(s.strip_.backgroundtouched_),
          bannershown(s.banner_.shown_),
          bannerplate(s.banner_.plate_),
          bannerpicture(s.banner_.picture_),
          bannertext(s.banner_.text_),
          closebutton(s.banner_.close_),
          adhint(s.banner_.adhint_),
          removehint(s.banner_.removehint_),
          parentscircle(s.gates_.parentscircle_),
          parentslabel(s.gates_.parentslabel_),
          parentshint(s.gates_.parentshint_),
          parentsgate{s.gates_.parentsgate_.count_, s.gates_.parentsgate_.active_},
          adgate{s.gates_.adgate_.count_, s.gates_.adgate_.active_},
          removegate{s.gates_.removegate_.count_, s.gates_.removegate_.active_},
          parentstouched(s.gates_.parentstouched_),
          adtouched(s.gates_.adtouched_),
          removetouched(s.gates_.removetouched_),
          listenforparents(s.gates_.listenforparents_),
          listenforad(s.gates_.listenforad_),
          listenforremove(s.gates_.listenforremove_),
          panelopen(s.panel_.open_),
          settingsbutton(s.panel_.settingsbutton_),
          savearrow(s.panel_.savearrow_),
          settingslabel(s.panel_.settingslabel_),
          savelabel(s.panel_.savelabel_),
          piecespreview(s.panel_.piecespreview_),
          backhelppreview(s.panel_.backhelppreview_),
          outlinepreview(s.panel_.outlinepreview_),
          countoutlines(s.panel_.countoutlines_),
          faintpicture(s.panel_.faintpicture_),
          outlineart(s.panel_.outlineart_),
          pieceslabel(s.panel_.pieceslabel_),
          countlabel(s.panel_.countlabel_),
          backgroundlabel(s.panel_.backgroundlabel_),
          backhelpstate(s.panel_.backhelpstate_),
          outlinelabel(s.panel_.outlinelabel_),
          outlinestate(s.panel_.outlinestate_),
          settingstouched(s.panel_.settingstouched_),
          savetouched(s.panel_.savetouched_),
          piecestouched(s.panel_.piecestouched_),
          backhelptouched(s.panel_.backhelptouched_),
          outlinetouched(s.panel_.outlinetouched_) {}

    // A way out, as a thumbnail or the parents' gate takes it.
    void leave(const std::string& to, double delay) const { scene.leave(to, delay); }

    // Kept for leave(), which can be const and still act on the scene, as a const view does not
    // make the scene behind the reference const.
    TitleScene& scene;
    eng::Group*& scenegroup;
    bool& left;
    bool& started;
    int& pickedad;
    bool& keepmusic;
    scenes::timerslot& musictimer;
    eng::SoundRef& titlemusic;
    scenes::frameslot& moveeverything;
    // The scenery.
    eng::Image*& background;
    // Plain pointers, unlike the references around them: they hold what the ship's accessors
    // returned when the view was built. Make a new view if the ship may have been rebuilt since.
    eng::Image *wave3, *wave3b;
    eng::Image*& titletext;
    const cast::builtkind* ship;  // the heroship's parts
    // The strip.
    std::array<eng::Image*, strip::thumbnails>& thumbnails;
    std::array<scenes::touchslot, strip::thumbnails>& puzzletouched;
    scenes::touchslot& backgroundtouched;
    // The banner.
    bool& bannershown;
    eng::Image*&bannerplate, *&bannerpicture, *&bannertext, *&closebutton;
    eng::Text*&adhint, *&removehint;
    // The gates.
    eng::Image*& parentscircle;
    eng::Node*& parentslabel;
    eng::Text*& parentshint;
    // Held by value, yet still live, since each one carries two references into its gate.
    gateview parentsgate, adgate, removegate;
    scenes::touchslot &parentstouched, &adtouched, &removetouched;
    scenes::frameslot &listenforparents, &listenforad, &listenforremove;
    // The panel.
    bool& panelopen;
    eng::Image*&settingsbutton, *&savearrow;
    eng::Group*& settingslabel;
    eng::Text*& savelabel;
    eng::Image*&piecespreview, *&backhelppreview, *&outlinepreview;
    // The array length is part of the type, so it has to follow the number of piece counts
    // offered, as the panel's own array does.
    std::array<eng::Image*, app::settings::pieceCounts.size()>& countoutlines;
    eng::Image*&faintpicture, *&outlineart;
    eng::Text*&pieceslabel, *&countlabel, *&backgroundlabel, *&backhelpstate, *&outlinelabel, *&outlinestate;
    scenes::touchslot &settingstouched, &savetouched, &piecestouched, &backhelptouched, &outlinetouched;
};

}  // namespace title
