#include "scenes/title/title.hpp"

#include "app/settings.hpp"
#include "scenes/shared/placedimage.hpp"
#include "scenes/title/layout.hpp"
#include "text/textutil.hpp"

#include <eng/storage.hpp>

#include <cmath>

namespace title {

// ---- construction ----

namespace {

constexpr eng::Color kWhite{1, 1, 1, 1};
constexpr eng::Color kCream{0.98f, 0.945f, 0.867f, 1};
constexpr eng::Color kGrey{0.275f, 0.275f, 0.275f, 1};


eng::Text* text(eng::Engine& engine, const std::string& name, const std::string& words, const std::string& font,
                float size, eng::Color color, float x, float y, float alpha = 1,
                eng::TextAlign align = eng::TextAlign::Center) {
    eng::TextStyle style;
    style.font = font;
    style.size = size;
    style.color = color;
    style.align = align;
    eng::Text* t = engine.newText(nullptr, words, style);
    t->name = name;
    t->x = x;
    t->y = y;
    t->alpha = alpha;
    if (align == eng::TextAlign::Left) t->anchorX = 0;
    return t;
}

}  // namespace

TitleScene::TitleScene(app::AppContext& app, const titlevariant& variant)
    : app_(app), engine_(app.engine), variant_(variant) {}

TitleScene::~TitleScene() = default;

eng::Group* TitleScene::create() {
    s_.scenegroup = engine_.newGroup();
    s_.scenegroup->name = "scenegroup";
    readsettings();
    makeparentsbutton();
    makestrip();
    makescenery();
    makebanner();
    makecontrols();
    makepanel();
    layer();
    if (s_.bannershown)
        for (eng::Node* o : {static_cast<eng::Node*>(s_.bannerpicture), static_cast<eng::Node*>(s_.bannertext),
                             static_cast<eng::Node*>(s_.bannerplate), static_cast<eng::Node*>(s_.closebutton)})
            fade(o, 1, 600);
    const bool musicstarts = variant_.music == musicpolicy::ownmusicalways || s_.started;
    if (musicstarts) {
        if (variant_.music != musicpolicy::sharedmusic) s_.titlemusic = engine_.audio().loadStream("ocean.mp3");
        s_.musictimer = engine_.after(100, [this] { startmusic(); });
    }
    makebannerhints();
    makehandlers();
    layerscenery();
    otherstorelayout();
    if (!variant_.delayedhandlers) addtitlelisteners();
    s_.moveeverything.add(engine_, [this] { moveeverything(); });
    s_.backgroundtouched.attach();
    if (variant_.delayedhandlers) engine_.after(350, [this] { addtitlelisteners(); });
    return s_.scenegroup;
}

void TitleScene::readsettings() {
    namespace settings = app::settings;
    eng::Box& box = app_.settings();
    s_.puzzleplace = static_cast<float>(settings::puzzlePlace(box));
    s_.started = settings::started(box);
    s_.bannershown = settings::adsActive(box) && !app_.store.otherapp;
    s_.pickedad = static_cast<int>(settings::pickedAd(box));
    s_.numberofpieces = box.getNumber(settings::keys::numberofpieces).value_or(settings::defaultNumberOfPieces);
    s_.backhelp = box.get(settings::keys::backhelp) ? box.getBool(settings::keys::backhelp) : std::optional<bool>(settings::defaultBackHelp);
    s_.outline = box.get(settings::keys::outline) ? box.getBool(settings::keys::outline) : std::optional<bool>(settings::defaultOutline);
    s_.startx = s_.lastx = s_.movex = 0;
    s_.dragging = false;
    s_.keepmusic = false;
}

void TitleScene::makeparentsbutton() {
    const std::string& lang = app_.language;
    const buttonplaces at = buttonplacesfor(s_.bannershown);
    s_.parentscircle = scenes::placedimage(engine_, nullptr, "parentscircle", "parentscircle.png", 155, 77, at.parentsx, at.parentsy, 1.1f);
    if (parentslabelisimage(lang)) {
        s_.parentslabel = scenes::placedimage(engine_, nullptr, "parentslabel", "parents-button-" + lang + ".png", 112, 28, at.parentsx,
                                at.parentsy, 0.9f);
    } else {
        eng::Text* t = text(engine_, "parentslabel", app_.tr("Parents"), "CoolveticaRg-Regular",
                            parentslabelsize(lang), kWhite, at.parentsx, at.parentsy - 7 + app_.textfactor);
        t->xScale = t->yScale = 0.9f;
        s_.parentslabel = t;
    }
}

void TitleScene::makescenery() {
    s_.wave3 = scenes::placedimage(engine_, nullptr, "wave3", "skerrowsprites/wave3.png", 600, 140, 239, 269);
    s_.wave3->xScale = variant_.wavexscale;
    s_.wave3b = scenes::placedimage(engine_, nullptr, "wave3b", "skerrowsprites/wave3b.png", 600, 90, 239, 297);
    s_.wave3b->xScale = variant_.wavexscale;

    // The heroship by its rig, bobbing on the title's own waves and drifting by
    // the title's step.
    namespace kinds = cast::kinds;
    shipdefinition_ = {};
    shipdefinition_.waveset = 0;  // no wave set: the title brings its own waves
    shipdefinition_.show(kinds::heroship);
    shipdefinition_.placements = {{.kind = kinds::heroship, .x = 161, .y = 193, .scale = 0.63f}};
    shipdefinition_.bobset = {kinds::heroship};
    shipdefinition_.driftset = {kinds::heroship};
    ship_.build(engine_, nullptr, shipdefinition_);
    ship_.showanimalsandships();
    ship_.setbobwaves({{s_.wave3, 4}, {s_.wave3b, -3.5f}});

    s_.titletext = scenes::placedimage(engine_, nullptr, "titletext", "skerrowsprites/titletext.png", 439, 92, 258, 46);
    ship_.bobup();
}

void TitleScene::makebanner() {
    const bool ad3 = variant_.bannerbylaunch && s_.pickedad < 5;
    const std::string set = ad3 ? "ad3" : "ad1";
    s_.bannerplate = scenes::placedimage(engine_, nullptr, "bannerplate", "plain-banner.png", 270, 75, 198, 275, 1, 0);
    s_.bannerplate->yScale = 1.1f;
    s_.bannerpicture = scenes::placedimage(engine_, nullptr, "bannerpicture", set + "pic.jpg", 170, 144, 198 + 55, 275, 0.5f, 0);
    s_.bannertext = scenes::placedimage(engine_, nullptr, "bannertext", set + "-" + app_.language + ".png", 365, 163, 198 - 3, 275 - 5,
                          0.75f, 0);
    s_.bannertext->tint = {0, 0.471f, 0, 1};
    s_.closebutton = scenes::placedimage(engine_, nullptr, "closebutton", "cancelbutton.png", 37, 37, 198 - 124, 275 - 33, 0.6f, 0);
}

void TitleScene::makecontrols() {
    const std::string& lang = app_.language;
    s_.background = variant_.fullbleedbackground
                        ? scenes::placedimage(engine_, nullptr, "titlepage", "titlepage.jpg", 693, 360, -106.5f, -20)
                        : scenes::placedimage(engine_, nullptr, "titlepage", "titlepage.jpg", 600, 360, -60, -20);
    s_.background->anchorX = s_.background->anchorY = 0;
    s_.buttonsound = engine_.audio().loadSound("button.wav");

    const float cx = s_.parentscircle->x, cy = s_.parentscircle->y;
    s_.parentshint = text(engine_, "parentshint", app_.tr("Hold for 3 seconds"), "system", 12, kCream,
                          cx + parentshintdx(lang), cy - 42, 0);

    const buttonplaces at = buttonplacesfor(s_.bannershown);
    s_.settingsbutton = scenes::placedimage(engine_, nullptr, "settingsbutton", "settingsbutton.png", 57, 58, at.settingsx, at.settingsy, 0.7f);
    s_.savearrow = scenes::placedimage(engine_, nullptr, "savearrow", "arrowwhite.png", 63, 64, at.settingsx - 1, at.settingsy - 1, 0.8f, 0);

    s_.settingslabel =
        text::newCenteredMultilineText(engine_, {app_.tr("Puzzle"), app_.tr("Settings")}, "PrintBold", 12);
    s_.settingslabel->name = "settingslabel";
    s_.settingslabel->x = at.settingsx - 1;
    s_.settingslabel->y = at.settingsy + settingslabeldy(lang);
    const float linesize = settingslabelsize(lang);
    text::loopGroup(*s_.settingslabel, [linesize](eng::Node& line) {
        auto& t = static_cast<eng::Text&>(line);
        t.setColor(kWhite);
        if (t.style().size != linesize) t.setSize(linesize);
    });

    s_.savelabel = text(engine_, "savelabel", app_.tr("Save"), "PrintBold", savelabelsize(lang), kWhite,
                        at.settingsx - 1, at.settingsy + 30, 0);
}

std::vector<eng::Node*> TitleScene::controls(bool withhints) const {
    std::vector<eng::Node*> v = {s_.bannerplate, s_.bannertext, s_.bannerpicture, s_.parentscircle, s_.parentslabel};
    v.insert(v.end(), s_.thumbnails.begin(), s_.thumbnails.end());
    v.insert(v.end(), {s_.settingsbutton, s_.piecespreview, s_.backhelppreview, s_.outlinepreview});
    v.insert(v.end(), s_.countoutlines.begin(), s_.countoutlines.end());
    v.insert(v.end(), {s_.faintpicture, s_.outlineart, s_.parentshint, s_.settingslabel, s_.savelabel});
    if (withhints) v.insert(v.end(), {s_.adhint, s_.removehint});
    v.insert(v.end(), {s_.backhelpstate, s_.outlinestate, s_.pieceslabel, s_.countlabel, s_.backgroundlabel,
                       s_.outlinelabel, s_.savearrow, s_.closebutton});
    return v;
}

void TitleScene::layer() {
    s_.scenegroup->insert(s_.background);
    for (eng::Node* o : controls(false)) s_.scenegroup->insert(o);
}

void TitleScene::makebannerhints() {
    s_.adhint = text(engine_, "adhint", app_.tr("Hold for 3 seconds"), "system", 12, kGrey, 253, 311, 0);
    s_.removehint = text(engine_, "removehint", app_.tr("Hold to remove notices"), "system", 12, kGrey, 150, 311, 0);
    s_.scenegroup->insert(s_.adhint);
    s_.scenegroup->insert(s_.removehint);
    s_.parentsgate.hint = s_.parentshint;
    s_.adgate.hint = s_.adhint;
    s_.removegate.hint = s_.removehint;
}

void TitleScene::makehandlers() {
    auto handler = [this](bool (TitleScene::*fn)(eng::TouchEvent&)) {
        return [this, fn](eng::TouchEvent& e) { return (this->*fn)(e); };
    };
    s_.backgroundtouched.set(s_.background, handler(&TitleScene::backgroundtouched));
    for (int k = 1; k <= kThumbnails; ++k)
        s_.puzzletouched[k - 1].set(s_.thumbnails[k - 1],
                                    [this, k](eng::TouchEvent& e) { return puzzletouchedk(k, e); });
    s_.adtouched.set(s_.bannerpicture, handler(&TitleScene::adtouched));
    s_.removetouched.set(s_.closebutton, handler(&TitleScene::removetouched));
    s_.parentstouched.set(s_.parentscircle, handler(&TitleScene::parentstouched));
    s_.settingstouched.set(s_.settingsbutton, handler(&TitleScene::settingstouched));
    s_.savetouched.set(s_.savearrow, handler(&TitleScene::savetouched));
    s_.piecestouched.set(s_.piecespreview, handler(&TitleScene::piecestouched));
    s_.backhelptouched.set(s_.backhelppreview, handler(&TitleScene::backhelptouched));
    s_.outlinetouched.set(s_.outlinepreview, handler(&TitleScene::outlinetouched));
    s_.listenforparents.add(engine_, [this] { listenforparents(); });
}

void TitleScene::layerscenery() {
    eng::Group* g = s_.scenegroup;
    ship_.insertkind(g, cast::kinds::heroship);
    g->insert(s_.wave3);
    g->insert(s_.wave3b);
    ship_.startflags();
    g->insert(s_.titletext);
}

void TitleScene::otherstorelayout() {
    if (!app_.store.otherapp) return;
    s_.parentscircle->isVisible = false;
    s_.parentslabel->isVisible = false;
    for (eng::Node* o : {static_cast<eng::Node*>(s_.settingsbutton), static_cast<eng::Node*>(s_.savearrow),
                         static_cast<eng::Node*>(s_.settingslabel), static_cast<eng::Node*>(s_.savelabel)})
        o->x = otherstoresettingsx;
}

// ---- the frame ----

void TitleScene::moveeverything() {
    ship_.drift(kDriftStep);
    // The controls back in front of the scenery, in their order.
    for (eng::Node* o : controls(true)) s_.scenegroup->insert(o);
}

// ---- music ----

void TitleScene::startmusic() {
    s_.musictimer = 0;
    eng::Audio& audio = engine_.audio();
    eng::PlayOptions looping;
    looping.channel = app::AppContext::musicchannel;
    looping.loops = -1;
    if (variant_.music == musicpolicy::sharedmusic) {
        app_.playBackgroundMusic = audio.play(app_.backgroundMusic, looping);
        audio.fade(app::AppContext::musicchannel, 0.3f, 1000);
    } else {
        // The stream on the channel before this one is let go by the channel
        // when this one replaces it.
        audio.play(s_.titlemusic, looping);
        audio.setVolume(app::AppContext::musicchannel, 0.5f);
    }
    if (variant_.music == musicpolicy::ownmusicalways) return;
    s_.started = false;
    eng::Box& box = app_.settings();
    box.set(app::settings::keys::started, false);
    box.save();
}

void TitleScene::cleantitlesounds() {
    eng::Audio& audio = engine_.audio();
    if (variant_.music == musicpolicy::ownmusicalways) {
        audio.stopAll();
        audio.dispose(s_.titlemusic);
    } else {
        if (!s_.keepmusic) audio.fadeOut(app::AppContext::musicchannel, 1000);
        if (variant_.music == musicpolicy::ownmusic) {
            // The shared music goes; what plays on the channel keeps its stream
            // until the channel lets it go, so nothing is freed while it plays.
            app_.playBackgroundMusic = 0;
            app_.backgroundMusic.reset();
        }
        s_.titlemusic.reset();
    }
    audio.dispose(s_.buttonsound);
}

void TitleScene::removetitlelisteners() {
    if (s_.musictimer) engine_.cancelTimer(s_.musictimer);
    s_.musictimer = 0;
    engine_.cancelAllAnimations();
    fades_.clear();
    s_.adtouched.detach();
    s_.removetouched.detach();
    s_.listenforparents.remove(engine_);
    s_.parentstouched.detach();
    s_.moveeverything.remove(engine_);
    detachstrip();
    s_.settingstouched.detach();
    for (touchslot* h : {&s_.savetouched, &s_.piecestouched, &s_.backhelptouched, &s_.outlinetouched}) h->detach();
    s_.listenforad.remove(engine_);
    s_.listenforremove.remove(engine_);
}

void TitleScene::addtitlelisteners() {
    if (s_.left) return;
    s_.removetouched.attach();
    s_.adtouched.attach();
    // While the settings panel is shown the strip and the settings button stay off.
    if (!s_.panelopen) {
        for (touchslot& h : s_.puzzletouched) h.attach();
        s_.settingstouched.attach();
    }
    for (touchslot* h : {&s_.savetouched, &s_.piecestouched, &s_.backhelptouched, &s_.outlinetouched}) h->attach();
    s_.parentstouched.attach();
}

void TitleScene::leave(const std::string& scene, double delay) {
    if (s_.left) return;
    s_.left = true;
    cleantitlesounds();
    removetitlelisteners();
    eng::Box& box = app_.settings();
    box.set(app::settings::keys::puzzleplace, static_cast<double>(s_.thumbnails[0]->x));
    box.save();
    // The title lets go of a touch it still holds, so nothing of it acts again.
    scenes::releasefocusin(engine_, s_.scenegroup);
    if (delay <= 0) {
        engine_.scenes().gotoScene(scene, "crossfade");
        return;
    }
    s_.leavetimer = engine_.after(delay, [this, scene] { engine_.scenes().gotoScene(scene, "crossfade"); });
}

// ---- fades ----

void TitleScene::fade(eng::Node* node, float alpha, double ms) {
    if (auto it = fades_.find(node); it != fades_.end()) engine_.cancelAnimation(it->second);
    eng::Tween t;
    t.alpha = alpha;
    t.time = ms;
    fades_[node] = engine_.animate(node, std::move(t));
}

void TitleScene::setalpha(eng::Node* node, float alpha) {
    if (auto it = fades_.find(node); it != fades_.end()) {
        engine_.cancelAnimation(it->second);
        fades_.erase(it);
    }
    node->alpha = alpha;
}

}  // namespace title
