#include "scenes/credits2/credits2.hpp"

#include "scenes/credits2/layout.hpp"
#include "scenes/shared/button.hpp"
#include "scenes/shared/leave.hpp"
#include "scenes/shared/placedimage.hpp"
#include "scenes/shared/placedtext.hpp"
#include "scenes/shared/textfit.hpp"

#include "app/settings.hpp"
#include "text/translations.hpp"

#include <eng/storage.hpp>

namespace credits2 {

namespace {

constexpr const char* kRound = "CoolveticaRg-Regular";
constexpr const char* kPrint = "PrintBold";
constexpr eng::Color kRust{0.765f, 0.259f, 0.18f, 1};
constexpr eng::Color kCream{0.98f, 0.945f, 0.867f, 1};
constexpr eng::Color kWhite{1, 1, 1, 1};
constexpr eng::Color kPaper{0.996f, 0.988f, 0.965f, 1};
// The rate text's letters are ringed as the English rate button's are, so the
// white words read over the sails behind them.
constexpr eng::Color kRateOutline{0.541f, 0.227f, 0.063f, 1};
constexpr float kRateOutlinePerSize = 1.0f / 14;  // the ring's width for each unit of the text's size

// Where the two links keep on their plate "morebanners.png" (units of the plate
// as drawn, from its left and top edges): the more-apps text on the pill, 12 in
// from the plate's ends, the more-art text on the ribbon's front panel, 24 in
// from them, clear of the ribbon's folded ends.
struct plateroom {
    float inset, top, bottom;
};
constexpr plateroom kPillRoom{12, 3, 36};
constexpr plateroom kRibbonRoom{24, 41, 76};

// The six pictures of the maker's other games and where they stand.
struct picture {
    const char* file;
    float x, y;
};
// Each picture shows 84 wide (105 at scale 0.8), so the five in the row, 100 apart, leave gaps of
// 16. The order matters: on Nook builds the picture at index i opens the product at index i of
// `nookproducts`.
constexpr picture kPictureFiles[kPictures] = {{"ad1pic2.png", 38, 83},  {"ad3pic2.png", 138, 83},
                                              {"ad5pic2.png", 238, 83}, {"ad6pic2.png", 338, 83},
                                              {"ad7pic2.png", 438, 83}, {"ad8pic2.png", 458, 160}};

}  // namespace

// `buttonsound_` is still empty here, but `links_` keeps a reference to it and so sees the sound
// that `create` loads. `app` and `variant` are held by reference too and must outlive the scene.
Credits2Scene::Credits2Scene(app::AppContext& app, const creditsvariant& variant)
    : app_(app),
      engine_(app.engine),
      variant_(variant),
      hooks_(app.engine),
      links_(app.engine, app.store, linksfor(app.store, variant), buttonsound_) {}

Credits2Scene::~Credits2Scene() = default;

eng::Group* Credits2Scene::create() {
    buttonsound_ = engine_.audio().loadSound("button.wav");
    scenegroup_ = engine_.newGroup();
    scenegroup_->name = "scenegroup";
    makebackground();
    maketexts();
    makeratebutton();
    makeback();
    makecredits();
    if (!placesfor(app_.store).webshown) webbutton_->alpha = 0;
    makepictures();
    scenery_.build(engine_, variant_.wavexscale);
    morebanner_ = scenes::placedimage(engine_, nullptr, "morebanner", "morebanners.png", 345, 81, 244, 156);
    fitonplate();
    scenery_.bobup();
    if (variant_.ownmusic) {
        creditsmusic_ = engine_.audio().loadStream("ocean.mp3");
        creditsmusictimer_.start(hooks_, 100, [this] { startcreditsmusic(); });
    }
    layer();
    registerhandlers();
    return scenegroup_;
}

void Credits2Scene::makebackground() {
    // Both widths centre on x 240: 693 wide from -106.5 ends at 586.5, and 600 wide from -60 ends
    // at 540. The positions are left and top edges, which is why the anchors become 0 below.
    background_ = variant_.fullbleedbackground
                      ? scenes::placedimage(engine_, nullptr, "titlepage", "titlepage.jpg", 693, 360, -106.5f, -20)
                      : scenes::placedimage(engine_, nullptr, "titlepage", "titlepage.jpg", 600, 360, -60, -20);
    background_->anchorX = background_->anchorY = 0;
}

void Credits2Scene::maketexts() {
    const std::string& lang = app_.language;
    // `textfactor` shifts the texts' y and does not scale them; their sizes come from the language
    // tables in layout.cpp.
    const float tf = app_.textfactor;
    moretamsel_ = scenes::placedtext(engine_, nullptr, "moretamsel", app_.tr("More apps from Tamsel Brevick"), kRound,
                                     moretamselsize(lang), kRust, 245, 130 + tf);
    textObject3_ = scenes::placedtext(engine_, nullptr, "textObject3", app_.tr("More art from Pelvra Quondrel"), kRound,
                                      textObject3size(lang), kCream, 245, 169 + tf);
}

void Credits2Scene::fitonplate() {
    const scenes::stagebox plate = scenes::boxof(*morebanner_);
    auto keep = [&plate](eng::Text& text, plateroom room) {
        scenes::fitwithin(text, plate.x0 + room.inset, plate.x1 - room.inset, plate.y0 + room.top,
                          plate.y0 + room.bottom);
    };
    keep(*moretamsel_, kPillRoom);
    keep(*textObject3_, kRibbonRoom);
}

void Credits2Scene::makeratebutton() {
    const std::string& lang = app_.language;
    if (rateisimage(lang)) {
        ratebutton_ = scenes::placedimage(engine_, nullptr, "ratebutton", "ratebutton.png", 355, 58, 0, 0, 0.95f);
    } else {
        eng::TextStyle style;
        style.font = kRound;
        style.size = ratetextsize(lang);
        style.color = kWhite;
        style.outline = kRateOutline;
        style.outlineWidth = style.size * kRateOutlinePerSize;
        ratebutton_ = scenes::placedtext(engine_, nullptr, "ratebutton", app_.tr("Please Rate this App"), style, 0, 0);
    }
    ratebutton_->x = 253;
    ratebutton_->y = placesfor(app_.store).ratey + app_.textfactor;
    webbutton_ = scenes::placedtext(engine_, nullptr, "webbutton", app_.tr("Visit our website for support or suggestions"),
                                    kPrint, webbuttonsize(lang), kCream, 243, 220);
}

void Credits2Scene::makeback() {
    back_ = scenes::placedimage(engine_, nullptr, "back", "backbutton.png", 63, 63, 38, placesfor(app_.store).backy);
}

// The lines stand 15 apart (255, 270, 285) at font size 16, so taller letters have little room
// before they touch the next line.
void Credits2Scene::makecredits() {
    producedline_ = scenes::placedtext(engine_, nullptr, "producedline", app_.tr("Produced by Tamsel Brevick"), kPrint,
                                       kCreditLineSize, kPaper, 240, 255);
    illustratedline_ = scenes::placedtext(engine_, nullptr, "illustratedline", app_.tr("Illustrated by Pelvra Quondrel"),
                                          kPrint, kCreditLineSize, kPaper, 240, 270);
    fullcreditsline_ = scenes::placedtext(engine_, nullptr, "fullcreditsline", app_.tr(text::fullCreditsKey()), kPrint,
                                          kCreditLineSize, kPaper, 240, 285);
    // Each line keeps its place; scripts with tall letters are set smaller.
    scenes::fitlines({producedline_, illustratedline_, fullcreditsline_}, 0);
}

void Credits2Scene::makepictures() {
    // Names count by slot, not by file number: "tamsel2" shows ad3pic2.png. The final 0 makes the
    // pictures start transparent; `showpictures` fades them in, and where the store does not use
    // it they stay unseen.
    for (size_t i = 0; i < tamsel_.size(); ++i) {
        const picture& p = kPictureFiles[i];
        tamsel_[i] = scenes::placedimage(engine_, nullptr, "tamsel" + std::to_string(i + 1), p.file, 105, 88, p.x, p.y,
                                         0.8f, 0);
    }
}

void Credits2Scene::layer() {
    eng::Group* g = scenegroup_;
    // Children go in from back to front: the background, then the ship and its waves, then banner,
    // texts and pictures, with the back button last.
    g->insert(background_);
    scenery_.insert(g);
    scenery_.startflags();
    for (eng::Node* o : {static_cast<eng::Node*>(morebanner_), static_cast<eng::Node*>(illustratedline_),
                         static_cast<eng::Node*>(fullcreditsline_), static_cast<eng::Node*>(textObject3_),
                         static_cast<eng::Node*>(webbutton_), ratebutton_, static_cast<eng::Node*>(producedline_),
                         static_cast<eng::Node*>(moretamsel_)})
        g->insert(o);
    for (eng::Image* p : tamsel_) g->insert(p);
    g->insert(back_);
}

void Credits2Scene::registerhandlers() {
    if (variant_.listensforback) listenforback_.add(hooks_, [this] { listenforback(); });
    moveeverything_.add(hooks_, [this] { moveeverything(); });
    backtomain_.set(hooks_, back_, [this](eng::TouchEvent& e) { return backtomain(e); });
    // With a positive delay the back button ignores presses until the timer attaches its handler;
    // otherwise it answers at once. The handler has to be set before either path can attach it.
    if (variant_.backattachms > 0) enableback_.start(hooks_, variant_.backattachms, [this] { enableback(); });
    else backtomain_.attach();
    linkbuttons::objects o{.ratebutton = ratebutton_,
                           .webbutton = webbutton_,
                           .moretamsel = moretamsel_,
                           .textObject3 = textObject3_};
    // The pictures are copied one by one because an array of `Image*` does not convert to an array
    // of `Node*`.
    for (size_t i = 0; i < tamsel_.size(); ++i) o.tamsel[i] = tamsel_[i];
    links_.set(hooks_, o);
    links_.attach();
}

// ---- while it is shown ----

void Credits2Scene::moveeverything() { scenery_.drift(); }

void Credits2Scene::listenforback() {
    // The back key is seen as a flag checked once a frame, not as an event of its own.
    if (app_.switchscene) leave();
}

void Credits2Scene::enableback() { backtomain_.attach(); }

bool Credits2Scene::backtomain(eng::TouchEvent& event) {
    // `backactive_` is a member because one press spans several touch events, and the release must
    // know whether it began on the button.
    return sectionpress(engine_, buttonsound_, *back_, backactive_, event, [this] { leave(); },
                        variant_.backstaysdimmed);
}

void Credits2Scene::startcreditsmusic() {
    eng::Audio& audio = engine_.audio();
    eng::PlayOptions looping;
    looping.channel = app::AppContext::musicchannel;
    // -1 repeats the stream until it is stopped, which `cleanSounds` does.
    looping.loops = -1;
    // What played on the channel stops: this music takes its place.
    audio.play(creditsmusic_, looping);
    audio.setVolume(app::AppContext::musicchannel, 0.5f);
}

// ---- leaving ----

void Credits2Scene::leave() {
    // A back key and a button release could both arrive before the scene is gone; the second call
    // must not dispose the sounds or ask for the title again.
    if (left_) return;
    left_ = true;
    // The drift, the back button's handler, `listenforback`, the link handlers
    // and both timers at once: a back key before the back button's handler
    // came cancels its attach, so the handler never comes.
    hooks_.release();
    // This reaches the whole engine, so a picture fade still running from `showpictures` ends here
    // too.
    engine_.cancelAllAnimations();
    cleanSounds();
    // A touch still held on the section lets go, so nothing of it acts again.
    scenes::releasefocusin(engine_, scenegroup_);
    scenes::askforscene(engine_, "title", variant_.titledelayms);
}

void Credits2Scene::cleanSounds() {
    eng::Audio& audio = engine_.audio();
    if (!variant_.ownmusic) {
        // Only what the button sound plays stops; the music plays on.
        audio.dispose(buttonsound_);
        // `creditsmusic_` was never loaded in this case, so there is nothing more to dispose.
        return;
    }
    // The earlier version stops every sound with its own music, and leaves the
    // channel as the title finds it after a puzzle: silent, with `started`
    // stored, so the title starts the shared music again.
    audio.setVolume(app::AppContext::musicchannel, 0);
    // Everything is stopped before the two sounds are disposed, so neither is still playing when
    // it goes.
    audio.stopAll();
    audio.dispose(buttonsound_);
    audio.dispose(creditsmusic_);
    eng::Box& box = app_.settings();
    box.set(app::settings::keys::started, true);
    box.save();
}

}  // namespace credits2
