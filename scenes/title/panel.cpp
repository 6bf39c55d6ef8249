// The settings panel: the piece count, the background help and the outline,
// each a preview that shows the choice and changes it on a touch. It takes the
// strip's place between the settings button and the Save arrow.
#include "scenes/title/title.hpp"

#include "scenes/shared/placedimage.hpp"

#include "app/settings.hpp"
#include "scenes/title/layout.hpp"

#include <eng/storage.hpp>

#include <cmath>

namespace title {

namespace {

constexpr eng::Color kCream{0.98f, 0.945f, 0.867f, 1};
constexpr float kPreviewY = 150;
constexpr auto kPieceCounts = app::settings::pieceCounts;

// The index of a piece count among the five, or -1.
int countindex(double count) {
    for (int i = 0; i < static_cast<int>(kPieceCounts.size()); ++i)
        if (count == kPieceCounts[i]) return i;
    return -1;
}

std::string digits(double count) {
    if (std::isfinite(count) && count == std::floor(count)) return std::to_string(static_cast<long long>(count));
    return std::to_string(count);
}

}  // namespace

void TitleScene::makepanel() {
    auto picture = [this](const char* name, const char* file, float w, float h, float x, float scale) {
        return scenes::placedimage(engine_, nullptr, name, file, w, h, x, kPreviewY, scale, 0);
    };
    s_.piecespreview = picture("piecespreview", "puz2set.jpg", 162, 132, 83, 0.9f);
    s_.backhelppreview = picture("backhelppreview", "blankpuz.jpg", 162, 132, 240, 0.9f);
    s_.outlinepreview = picture("outlinepreview", "blankpuz.jpg", 162, 132, 397, 0.9f);
    for (size_t i = 0; i < kPieceCounts.size(); ++i) {
        const std::string file = std::to_string(kPieceCounts[i]) + "outline.png";
        s_.countoutlines[i] = picture("", file.c_str(), 388, 320, 83, 0.37f);
        s_.countoutlines[i]->name = "countoutline" + std::to_string(kPieceCounts[i]);
    }
    s_.faintpicture = picture("faintpicture", "puz2set.jpg", 162, 132, 240, 0.9f);
    s_.outlineart = picture("outlineart", "12outline.png", 388, 320, 397, 0.37f);

    const panelrow& row = panellayout(app_.language);
    auto label = [this](const char* name, const std::string& words, panelcell cell, eng::TextAlign align) {
        eng::TextStyle style;
        style.font = "CoolveticaRg-Regular";
        style.size = cell.size;
        style.color = kCream;
        style.align = align;
        eng::Text* t = engine_.newText(nullptr, words, style);
        t->name = name;
        t->x = cell.x;
        t->y = panelty;
        t->alpha = 0;
        if (align == eng::TextAlign::Left) t->anchorX = 0;
        return t;
    };
    const auto left = eng::TextAlign::Left, centre = eng::TextAlign::Center;
    s_.countlabel = label("countlabel", digits(s_.numberofpieces), row.countlabel, left);
    s_.pieceslabel = label("pieceslabel", app_.tr("Pieces"), row.pieceslabel, left);
    s_.backgroundlabel = label("backgroundlabel", app_.tr("Background:"), row.backgroundlabel, centre);
    s_.backhelpstate =
        label("backhelpstate", app_.tr(s_.backhelp == true ? "On" : "Off"), row.backhelpstate, centre);
    s_.outlinelabel = label("outlinelabel", app_.tr("Outline:"), row.outlinelabel, centre);
    s_.outlinestate = label("outlinestate", app_.tr(s_.outline == true ? "On" : "Off"), row.outlinestate, centre);
}

// ---- the press of the five controls ----

// The settings button and the Save arrow dim while pressed, the previews do
// not; the hit test passes everywhere, so the action runs on any release and
// on a cancel while pressed. A control that is not in the state it acts in
// (the Save arrow and the previews while the panel is closed) does nothing.
static bool settingspress(eng::Engine& engine, eng::Node& control, bool& active, bool dims, bool acts,
                          const eng::SoundRef& sound, eng::TouchEvent& event, const std::function<void()>& action) {
    using P = eng::TouchPhase;
    if (!acts) {
        active = false;
        if (engine.focus() == &control) engine.setFocus(nullptr);
        return true;
    }
    if (event.phase == P::Began) {
        active = true;
        engine.setFocus(&control);
        if (sound) engine.audio().play(sound);
        if (dims) control.alpha = 0.5f;
    } else if (event.phase == P::Moved && active) {
        if (dims && hitanywhere(control, event.x, event.y)) control.alpha = 0.5f;
    } else if (engine.focus() == &control) {
        engine.setFocus(nullptr);
    }
    if (event.phase == P::Ended || (event.phase == P::Cancelled && active)) {
        active = false;
        if (engine.focus() == &control) engine.setFocus(nullptr);
        action();
        control.alpha = 1;
    }
    return true;
}

bool TitleScene::settingstouched(eng::TouchEvent& event) {
    return settingspress(engine_, *s_.settingsbutton, s_.settingsactive, true, !s_.panelopen, s_.buttonsound, event,
                         [this] { openpanel(); });
}

bool TitleScene::savetouched(eng::TouchEvent& event) {
    return settingspress(engine_, *s_.savearrow, s_.saveactive, true, s_.panelopen, s_.buttonsound, event,
                         [this] { closepanel(); });
}

bool TitleScene::piecestouched(eng::TouchEvent& event) {
    return settingspress(engine_, *s_.piecespreview, s_.piecesactive, false, s_.panelopen, s_.buttonsound, event,
                         [this] { nextpiececount(); });
}

bool TitleScene::backhelptouched(eng::TouchEvent& event) {
    return settingspress(engine_, *s_.backhelppreview, s_.backhelpactive, false, s_.panelopen, s_.buttonsound,
                         event, [this] { togglebackhelp(); });
}

bool TitleScene::outlinetouched(eng::TouchEvent& event) {
    return settingspress(engine_, *s_.outlinepreview, s_.outlineactive, false, s_.panelopen, s_.buttonsound, event,
                         [this] { toggleoutline(); });
}

// ---- opening and closing ----

std::vector<eng::Node*> TitleScene::panelshown() const {
    return {s_.savelabel,  s_.outlinestate, s_.backhelpstate,   s_.piecespreview, s_.backhelppreview, s_.outlinepreview,
            s_.pieceslabel, s_.countlabel,  s_.backgroundlabel, s_.outlinelabel,  s_.savearrow};
}

void TitleScene::openpanel() {
    s_.panelopen = true;
    fadepanel(true);
    detachstrip();
    s_.settingstouched.detach();
}

void TitleScene::closepanel() {
    s_.panelopen = false;
    app_.settings().save();
    fadepanel(false);
    attachstrip();
    s_.settingstouched.attach();
}

// The strip and the settings button out and the panel in, or the reverse;
// all the fades together over 600 ms.
void TitleScene::fadepanel(bool open) {
    constexpr double ms = 600;
    const float in = open ? 1.f : 0.f, out = open ? 0.f : 1.f;
    for (eng::Image* t : s_.thumbnails) fade(t, out, ms);
    fade(s_.settingsbutton, out, ms);
    fade(s_.settingslabel, out, ms);
    for (eng::Node* o : panelshown()) fade(o, in, ms);
    if (int i = countindex(s_.numberofpieces); i >= 0) fade(s_.countoutlines[i], in, ms);
    if (s_.backhelp == true) fade(s_.faintpicture, open ? 0.3f : 0.f, ms);
    if (s_.outline == true) fade(s_.outlineart, in, ms);
}

// ---- the three choices ----

void TitleScene::nextpiececount() {
    const int i = countindex(s_.numberofpieces);
    if (i < 0) return;  // a count the panel does not know stays as it is
    const int next = (i + 1) % static_cast<int>(kPieceCounts.size());
    setalpha(s_.countoutlines[i], 0);
    setalpha(s_.countoutlines[next], 1);
    s_.numberofpieces = kPieceCounts[next];
    s_.countlabel->setText(digits(s_.numberofpieces));
    app_.settings().set(app::settings::keys::numberofpieces, s_.numberofpieces);
}

void TitleScene::togglebackhelp() {
    if (!s_.backhelp) return;  // neither true nor false: left as it is
    const bool on = !*s_.backhelp;
    s_.backhelp = on;
    setalpha(s_.faintpicture, on ? 0.3f : 0);
    s_.backhelpstate->setText(app_.tr(on ? "On" : "Off"));
    app_.settings().set(app::settings::keys::backhelp, on);
}

void TitleScene::toggleoutline() {
    if (!s_.outline) return;
    const bool on = !*s_.outline;
    s_.outline = on;
    s_.outlinestate->setText(app_.tr(on ? "On" : "Off"));
    setalpha(s_.outlineart, on ? 1.f : 0);
    app_.settings().set(app::settings::keys::outline, on);
}

}  // namespace title
