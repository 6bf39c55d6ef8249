#pragma once
// The settings panel: the piece count, the background help and the outline,
// each a preview that shows the choice and changes it on a touch. It takes the
// strip's place between the settings button and the Save arrow, which it owns
// with their labels.
#include "app/context.hpp"
#include "app/settings.hpp"
#include "scenes/shared/slots.hpp"
#include "scenes/title/fader.hpp"
#include "scenes/title/layout.hpp"
#include "scenes/title/strip.hpp"

#include <eng/audio.hpp>
#include <eng/display.hpp>
#include <eng/engine.hpp>
#include <eng/input.hpp>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace title {

struct testaccess;

class panel {
public:
    panel(app::AppContext& app, scenes::hookset& hooks, fader& fades, strip& strip)
        : app_(app), engine_(app.engine), hooks_(hooks), fades_(fades), strip_(strip) {}
    panel(const panel&) = delete;
    panel& operator=(const panel&) = delete;

    // The three choices as stored.
    void readchoices(const eng::Box& box);
    // The settings button, the Save arrow and their labels, where they stand
    // with or without the banner.
    void makebuttons(bool bannershown);
    // The previews, their overlays and the six texts, all at alpha 0.
    void makepanel();
    // The five touch handlers, all off.
    void sethandlers(const eng::SoundRef& buttonsound);
    // The settings button's handler, unless the panel is shown, and the four
    // that act only while it is.
    void attach();
    // On the other store's build the settings controls stand at x 240.
    void otherstorelayout();

    bool open() const { return open_; }

    eng::Image* settingsbutton() const { return settingsbutton_; }
    eng::Image* savearrow() const { return savearrow_; }
    eng::Group* settingslabel() const { return settingslabel_; }
    eng::Text* savelabel() const { return savelabel_; }
    // The previews and their overlays, back to front.
    std::vector<eng::Node*> pictures() const;
    // The six texts in the order the title lays them.
    std::vector<eng::Node*> texts() const;

private:
    friend struct testaccess;
    bool press(eng::Node& control, bool& active, bool dims, bool acts, eng::TouchEvent& event,
               void (panel::*action)());
    void openpanel();
    void closepanel();
    void fadepanel(bool open);
    void nextpiececount();
    void togglebackhelp();
    void toggleoutline();
    // The six texts where the language's row puts them, each pair fitted under
    // its preview; again whenever a text changes.
    void fittexts();
    // What the panel fades in when it opens and out when it closes, besides
    // the overlays of the current choices.
    std::vector<eng::Node*> shownwithpanel() const;

    app::AppContext& app_;
    eng::Engine& engine_;
    scenes::hookset& hooks_;
    fader& fades_;
    strip& strip_;
    const eng::SoundRef* buttonsound_ = nullptr;

    // The three choices as stored; a value the panel does not know (a count
    // other than the five, a value that is not true or false) is shown as such
    // and left unchanged by its control.
    double numberofpieces_ = 9;
    std::optional<bool> backhelp_, outline_;
    bool open_ = false;  // from its opening to the Save
    panelrow row_;

    eng::Image* settingsbutton_ = nullptr;
    eng::Image* savearrow_ = nullptr;
    eng::Group* settingslabel_ = nullptr;
    eng::Text* savelabel_ = nullptr;
    eng::Image* piecespreview_ = nullptr;
    eng::Image* backhelppreview_ = nullptr;
    eng::Image* outlinepreview_ = nullptr;
    std::array<eng::Image*, app::settings::pieceCounts.size()> countoutlines_{};  // one per piece count
    eng::Image* faintpicture_ = nullptr;
    eng::Image* outlineart_ = nullptr;
    eng::Text* pieceslabel_ = nullptr;
    eng::Text* countlabel_ = nullptr;
    eng::Text* backgroundlabel_ = nullptr;
    eng::Text* backhelpstate_ = nullptr;
    eng::Text* outlinelabel_ = nullptr;
    eng::Text* outlinestate_ = nullptr;

    bool settingsactive_ = false, saveactive_ = false, piecesactive_ = false, backhelpactive_ = false,
         outlineactive_ = false;
    scenes::touchslot settingstouched_, savetouched_, piecestouched_, backhelptouched_, outlinetouched_;
};

}  // namespace title
