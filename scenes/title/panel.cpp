/*
 * Builds the settings button, the Save arrow and three previews, and lets a touch on a preview
 * step or flip one stored choice. The choices must be read before makepanel, which writes them
 * into its labels, and the controls must be built before sethandlers, which ties a handler to
 * each. All five handlers run through press, which lets a control act or not by the state of open_
 * and then calls one of the member actions. A changed choice goes into the settings at once, and
 * closepanel saves them. The panel and the thumbnail strip take turns: opening fades the strip out
 * and detaches it, closing brings it back.
 */
#include "scenes/title/panel.hpp"

#include "scenes/shared/button.hpp"
#include "scenes/shared/placedimage.hpp"
#include "scenes/shared/textfit.hpp"
#include "text/textutil.hpp"

#include <eng/storage.hpp>

#include <algorithm>
#include <cmath>

namespace title {

namespace {

constexpr eng::Color kWhite{1, 1, 1, 1};
constexpr eng::Color kCream{0.98f, 0.945f, 0.867f, 1};
constexpr float kPreviewY = 150;
constexpr auto kPieceCounts = app::settings::pieceCounts;

// The index of a piece count among the five, or -1.
int countindex(double count) {
    // The comparison is exact, so a stored 9.5 or a NaN matches no entry and gives -1.
    for (int i = 0; i < static_cast<int>(kPieceCounts.size()); ++i)
        if (count == kPieceCounts[i]) return i;
    return -1;
}

std::string digits(double count) {
    // A whole count prints without decimals: 12.0 gives "12", while 9.5 falls through to
    // "9.500000". Infinity equals its own floor, so the finite test is what keeps it from the
    // integer cast.
    if (std::isfinite(count) && count == std::floor(count)) return std::to_string(static_cast<long long>(count));
    return std::to_string(count);
}

}  // namespace

// ---- building ----

void panel::readchoices(const eng::Box& box) {
    namespace settings = app::settings;
    numberofpieces_ = box.getNumber(settings::keys::numberofpieces).value_or(settings::defaultNumberOfPieces);
    // The optional has three states. A missing key takes the default; a key that is there but
    // holds no true or false leaves the optional empty, which the toggles treat as a value to
    // leave alone.
    backhelp_ = box.get(settings::keys::backhelp) ? box.getBool(settings::keys::backhelp)
                                                  : std::optional<bool>(settings::defaultBackHelp);
    outline_ = box.get(settings::keys::outline) ? box.getBool(settings::keys::outline)
                                                : std::optional<bool>(settings::defaultOutline);
}

void panel::makebuttons(bool bannershown) {
    const std::string& lang = app_.language;
    const buttonplaces at = buttonplacesfor(bannershown);
    settingsbutton_ = scenes::placedimage(engine_, nullptr, "settingsbutton", "settingsbutton.png", 57, 58,
                                          at.settingsx, at.settingsy, 0.7f);
    // The arrow starts at alpha 0 in nearly the same place as the settings button: a button at
    // (320, 270) puts it at (319, 269). The two share the spot, one shown at a time.
    savearrow_ = scenes::placedimage(engine_, nullptr, "savearrow", "arrowwhite.png", 63, 64, at.settingsx - 1,
                                     at.settingsy - 1, 0.8f, 0);

    settingslabel_ = text::newCenteredMultilineText(engine_, {app_.tr("Puzzle"), app_.tr("Settings")}, "PrintBold", 12);
    settingslabel_->name = "settingslabel";
    settingslabel_->x = at.settingsx - 1;
    settingslabel_->y = at.settingsy + settingslabeldy(lang);
    const float linesize = settingslabelsize(lang);
    text::loopGroup(*settingslabel_, [linesize](eng::Node& line) {
        auto& t = static_cast<eng::Text&>(line);
        t.setColor(kWhite);
        if (t.style().size != linesize) t.setSize(linesize);
    });

    savelabel_ = titletext(engine_, "savelabel", app_.tr("Save"), "PrintBold", savelabelsize(lang), kWhite,
                           at.settingsx - 1, at.settingsy + 30, 0);

    // The settings label keeps within the settings button's unscaled width
    // (the banner stands right of it), its two lines clear of each other; the
    // "Save" label within the arrow as drawn.
    const float half = settingsbutton_->contentWidth() / 2;
    // Each line is fitted on its own, so the longer word can end up smaller. The running minimum
    // starts at the language's size: lines that come out at 12 and 10 leave 10, which then goes to
    // both. Lowering the other line cannot push it back over the edges.
    float smallest = linesize;
    text::loopGroup(*settingslabel_, [&](eng::Node& line) {
        auto& t = static_cast<eng::Text&>(line);
        scenes::fitwithin(t, settingsbutton_->x - half, settingsbutton_->x + half);
        smallest = std::min(smallest, t.style().size);
    });
    // One size for both lines.
    text::loopGroup(*settingslabel_, [smallest](eng::Node& line) {
        auto& t = static_cast<eng::Text&>(line);
        if (t.style().size != smallest) t.setSize(smallest);
    });
    // The line spacing is settled only once both sizes are final, and the overlap with the button
    // is measured after that, since either step can move the first line's letters.
    scenes::fitlines(*settingslabel_, 0.5f);
    // The label stands under the button: where the first line's letters would
    // reach over it in our fonts, the label moves down until they clear it.
    auto* first = settingslabel_->numChildren() ? dynamic_cast<eng::Text*>(settingslabel_->child(0)) : nullptr;
    if (first) {
        // With the button's bottom edge at 290 and the top of the letters at 287, over is 3 and
        // the whole group moves down by 3. Zero or less means the letters are already clear.
        const float over = scenes::boxof(*settingsbutton_).y1 - scenes::inkof(*first).y0;
        if (over > 0) settingslabel_->y += over;
    }
    const scenes::stagebox arrow = scenes::boxof(*savearrow_);
    scenes::fitwithin(*savelabel_, arrow.x0, arrow.x1);
}

void panel::makepanel() {
    auto picture = [this](const std::string& name, const std::string& file, float w, float h, float x, float scale) {
        return scenes::placedimage(engine_, nullptr, name, file, w, h, x, kPreviewY, scale, 0);
    };
    piecespreview_ = picture("piecespreview", "puz2set.jpg", 162, 132, 83, 0.9f);
    backhelppreview_ = picture("backhelppreview", "blankpuz.jpg", 162, 132, 240, 0.9f);
    outlinepreview_ = picture("outlinepreview", "blankpuz.jpg", 162, 132, 397, 0.9f);
    // One outline per piece count lies on the first preview, all at alpha 0, so that a change of
    // count only swaps alphas. At 0.37 the 388 by 320 art comes to about 144 by 118, close to the
    // preview's 146 by 119 at 0.9.
    for (size_t i = 0; i < kPieceCounts.size(); ++i) {
        const std::string count = std::to_string(kPieceCounts[i]);
        countoutlines_[i] = picture("countoutline" + count, count + "outline.png", 388, 320, 83, 0.37f);
    }
    faintpicture_ = picture("faintpicture", "puz2set.jpg", 162, 132, 240, 0.9f);
    outlineart_ = picture("outlineart", "12outline.png", 388, 320, 397, 0.37f);

    // The row is kept in the member because fittexts goes back to it after each change of text.
    row_ = panellayout(app_.language);
    const panelrow& row = row_;
    auto label = [this](const char* name, const std::string& words, panelcell cell, eng::TextAlign align) {
        return titletext(engine_, name, words, "CoolveticaRg-Regular", cell.size, kCream, cell.x, panelty, 0, align);
    };
    const auto left = eng::TextAlign::Left, centre = eng::TextAlign::Center;
    countlabel_ = label("countlabel", digits(numberofpieces_), row.countlabel, left);
    pieceslabel_ = label("pieceslabel", app_.tr("Pieces"), row.pieceslabel, left);
    backgroundlabel_ = label("backgroundlabel", app_.tr("Background:"), row.backgroundlabel, centre);
    // An empty optional does not equal true, so an unknown stored value reads "Off" here.
    backhelpstate_ = label("backhelpstate", app_.tr(backhelp_ == true ? "On" : "Off"), row.backhelpstate, centre);
    outlinelabel_ = label("outlinelabel", app_.tr("Outline:"), row.outlinelabel, centre);
    outlinestate_ = label("outlinestate", app_.tr(outline_ == true ? "On" : "Off"), row.outlinestate, centre);
    // All six texts must exist by now, as fittexts uses each of them without a null check.
    fittexts();
}

void panel::fittexts() {
    // Puts a text back to the x and size of its language's row before the pairs are fitted.
    // Without this, each fit would start from the result of the last one, and a size reduced for a
    // long word would stay reduced for a shorter one.
    auto place = [](eng::Text* t, panelcell cell) {
        t->x = cell.x;
        if (t->style().size != cell.size) t->setSize(cell.size);
    };
    place(countlabel_, row_.countlabel);
    place(pieceslabel_, row_.pieceslabel);
    place(backgroundlabel_, row_.backgroundlabel);
    place(backhelpstate_, row_.backhelpstate);
    place(outlinelabel_, row_.outlinelabel);
    place(outlinestate_, row_.outlinestate);
    // Each label beside its state, under the preview it names.
    constexpr float gap = 4;
    auto under = [&](eng::Text* label, eng::Text* state, const eng::Node* preview) {
        const scenes::stagebox column = scenes::boxof(*preview);
        scenes::fitbeside(*label, *state, column.x0, column.x1, gap);
    };
    under(pieceslabel_, countlabel_, piecespreview_);
    under(backgroundlabel_, backhelpstate_, backhelppreview_);
    under(outlinelabel_, outlinestate_, outlinepreview_);
}

std::vector<eng::Node*> panel::pictures() const {
    std::vector<eng::Node*> v = {piecespreview_, backhelppreview_, outlinepreview_};
    v.insert(v.end(), countoutlines_.begin(), countoutlines_.end());
    v.insert(v.end(), {faintpicture_, outlineart_});
    return v;
}

std::vector<eng::Node*> panel::texts() const {
    return {backhelpstate_, outlinestate_, pieceslabel_, countlabel_, backgroundlabel_, outlinelabel_};
}

void panel::otherstorelayout() {
    // The list needs one element type, hence the casts from image, group and text to node. The
    // one-unit offset between the button and the other three goes away here; y is left as built.
    for (eng::Node* o : {static_cast<eng::Node*>(settingsbutton_), static_cast<eng::Node*>(savearrow_),
                         static_cast<eng::Node*>(settingslabel_), static_cast<eng::Node*>(savelabel_)})
        o->x = otherstoresettingsx;
}

// ---- the press of the five controls ----

void panel::sethandlers(const eng::SoundRef& buttonsound) {
    // Only the address is kept, so the caller's sound reference must outlive these handlers. It is
    // read at each press, and an empty one plays nothing.
    buttonsound_ = &buttonsound;
    // The settings button and the Save arrow dim while pressed, the previews
    // do not; the Save arrow and the previews act only while the panel is shown.
    settingstouched_.set(hooks_, settingsbutton_, [this](eng::TouchEvent& e) {
        // open_ is read at each event, not when the handler is set, so one handler follows the
        // panel as it opens and closes.
        return press(*settingsbutton_, settingsactive_, true, !open_, e, &panel::openpanel);
    });
    savetouched_.set(hooks_, savearrow_, [this](eng::TouchEvent& e) {
        return press(*savearrow_, saveactive_, true, open_, e, &panel::closepanel);
    });
    piecestouched_.set(hooks_, piecespreview_, [this](eng::TouchEvent& e) {
        return press(*piecespreview_, piecesactive_, false, open_, e, &panel::nextpiececount);
    });
    backhelptouched_.set(hooks_, backhelppreview_, [this](eng::TouchEvent& e) {
        return press(*backhelppreview_, backhelpactive_, false, open_, e, &panel::togglebackhelp);
    });
    outlinetouched_.set(hooks_, outlinepreview_, [this](eng::TouchEvent& e) {
        return press(*outlinepreview_, outlineactive_, false, open_, e, &panel::toggleoutline);
    });
}

void panel::attach() {
    // While the settings panel is shown the settings button stays off.
    if (!open_) settingstouched_.attach();
    // These four are attached even while the panel is closed; press turns their touches away until
    // open_ is true.
    for (scenes::touchslot* h : {&savetouched_, &piecestouched_, &backhelptouched_, &outlinetouched_}) h->attach();
}

// The hit test passes everywhere, so the action runs on any release and on a
// cancel while pressed. A control that is not in the state it acts in (the
// Save arrow and the previews while the panel is closed) does nothing.
bool panel::press(eng::Node& control, bool& active, bool dims, bool acts, eng::TouchEvent& event,
                  void (panel::*action)()) {
    using P = eng::TouchPhase;
    // A control out of its state also drops the pressed flag and any focus it still holds, so a
    // touch begun before the panel changed cannot act later or keep the focus. The event still
    // counts as handled.
    if (!acts) {
        active = false;
        if (engine_.focus() == &control) engine_.setFocus(nullptr);
        return true;
    }
    if (event.phase == P::Began) {
        active = true;
        engine_.setFocus(&control);
        if (*buttonsound_) engine_.audio().play(*buttonsound_);
        if (dims) control.alpha = 0.5f;
    } else if (event.phase == P::Moved && active) {
        if (dims && scenes::hitanywhere(control, event.x, event.y)) control.alpha = 0.5f;
    } else if (engine_.focus() == &control) {
        engine_.setFocus(nullptr);
    }
    // A release needs no matching press here, but a cancel does: one that arrives with active
    // false runs nothing.
    if (event.phase == P::Ended || (event.phase == P::Cancelled && active)) {
        active = false;
        if (engine_.focus() == &control) engine_.setFocus(nullptr);
        (this->*action)();
        control.alpha = 1;
    }
    return true;
}

// ---- opening and closing ----

std::vector<eng::Node*> panel::shownwithpanel() const {
    return {savelabel_,   outlinestate_, backhelpstate_,   piecespreview_, backhelppreview_, outlinepreview_,
            pieceslabel_, countlabel_,   backgroundlabel_, outlinelabel_,  savearrow_};
}

void panel::openpanel() {
    // Set before the fades start, so the Save arrow and the previews take touches while they are
    // still fading in.
    open_ = true;
    fadepanel(true);
    strip_.detach();
    settingstouched_.detach();
}

void panel::closepanel() {
    open_ = false;
    app_.settings().save();
    fadepanel(false);
    strip_.attach();
    settingstouched_.attach();
}

// The strip and the settings button out and the panel in, or the reverse;
// all the fades together over 600 ms.
void panel::fadepanel(bool open) {
    constexpr double ms = 600;
    const float in = open ? 1.f : 0.f, out = open ? 0.f : 1.f;
    strip_.fade(out, ms);
    fades_.fade(settingsbutton_, out, ms);
    fades_.fade(settingslabel_, out, ms);
    for (eng::Node* o : shownwithpanel()) fades_.fade(o, in, ms);
    // Only the overlays of the current choices take part; the other outlines stay at alpha 0. An
    // unknown count has no outline to fade, and a choice that is off or empty leaves its overlay
    // hidden.
    if (int i = countindex(numberofpieces_); i >= 0) fades_.fade(countoutlines_[i], in, ms);
    if (backhelp_ == true) fades_.fade(faintpicture_, open ? 0.3f : 0.f, ms);
    if (outline_ == true) fades_.fade(outlineart_, in, ms);
}

// ---- the three choices ----

void panel::nextpiececount() {
    const int i = countindex(numberofpieces_);
    if (i < 0) return;  // a count the panel does not know stays as it is
    // Steps to the next count and wraps at the end: with five counts, index 4 gives 5 % 5 = 0.
    const int next = (i + 1) % static_cast<int>(kPieceCounts.size());
    // A touch can come within the 600 ms of the opening fade, so the alphas are set through the
    // fader that runs it.
    fades_.set(countoutlines_[i], 0);
    fades_.set(countoutlines_[next], 1);
    numberofpieces_ = kPieceCounts[next];
    countlabel_->setText(digits(numberofpieces_));
    fittexts();
    app_.settings().set(app::settings::keys::numberofpieces, numberofpieces_);
}

void panel::togglebackhelp() {
    // This tests for an empty optional, not for a stored false. A stored false passes, becomes
    // true, and shows the faint picture at alpha 0.3 with "On".
    if (!backhelp_) return;  // neither true nor false: left as it is
    const bool on = !*backhelp_;
    backhelp_ = on;
    fades_.set(faintpicture_, on ? 0.3f : 0);
    backhelpstate_->setText(app_.tr(on ? "On" : "Off"));
    fittexts();
    app_.settings().set(app::settings::keys::backhelp, on);
}

void panel::toggleoutline() {
    // As with the background help, only an empty optional stops here; a stored false goes on to be
    // flipped.
    if (!outline_) return;
    const bool on = !*outline_;
    outline_ = on;
    outlinestate_->setText(app_.tr(on ? "On" : "Off"));
    fittexts();
    // The outline art shows at full alpha, the same value that fadepanel gives it on opening, so
    // the choice looks alike after the panel is closed and opened again.
    fades_.set(outlineart_, on ? 1.f : 0);
    app_.settings().set(app::settings::keys::outline, on);
}

}  // namespace title
