#include "scenes/title/title.hpp"

#include "app/settings.hpp"
#include "scenes/shared/button.hpp"

#include <eng/storage.hpp>

namespace title {

TitleScene::TitleScene(app::AppContext& app, const titlevariant& variant)
    : app_(app), engine_(app.engine), variant_(variant), hooks_(app.engine), fades_(app.engine),
      scenery_(app.engine, variant), strip_(app.engine, hooks_, fades_, variant), banner_(app, fades_, variant),
      panel_(app, hooks_, fades_, strip_), gates_(app, hooks_, fades_, variant, strip_, banner_) {}

TitleScene::~TitleScene() = default;

// ---- construction ----

eng::Group* TitleScene::create() {
    scenegroup_ = engine_.newGroup();
    scenegroup_->name = "scenegroup";
    readsettings();
    const bool bannershown = app::settings::adsActive(app_.settings()) && !app_.store.otherapp;
    gates_.makeparentsbutton(bannershown);
    strip_.make(puzzleplace_);
    scenery_.make();
    banner_.make(bannershown, pickedad_);
    scenery_.makebackground();
    buttonsound_ = engine_.audio().loadSound("button.wav");
    gates_.makeparentshint();
    panel_.makebuttons(bannershown);
    panel_.makepanel();
    layer();
    banner_.fadein();
    const bool musicstarts = variant_.music == musicpolicy::ownmusicalways || started_;
    if (musicstarts) {
        if (variant_.music != musicpolicy::sharedmusic) titlemusic_ = engine_.audio().loadStream("ocean.mp3");
        musictimer_.start(hooks_, 100, [this] { startmusic(); });
    }
    banner_.makehints(scenegroup_);
    framed_ = controls(true);
    strip_.sethandlers(scenery_.background(), [this](const std::string& scene, double delay) { leave(scene, delay); });
    panel_.sethandlers(buttonsound_);
    gates_.start(buttonsound_, [this] {
        keepmusic_ = true;
        leave("credits2", variant_.parentsdelay);
    });
    scenery_.layer(scenegroup_);
    otherstorelayout();
    if (!variant_.delayedhandlers) addtitlelisteners();
    moveeverything_.add(hooks_, [this] { moveeverything(); });
    strip_.attachbackground();
    if (variant_.delayedhandlers) handlerstimer_.start(hooks_, 350, [this] { addtitlelisteners(); });
    return scenegroup_;
}

void TitleScene::readsettings() {
    namespace settings = app::settings;
    eng::Box& box = app_.settings();
    puzzleplace_ = static_cast<float>(settings::puzzlePlace(box));
    started_ = settings::started(box);
    pickedad_ = static_cast<int>(settings::pickedAd(box));
    panel_.readchoices(box);
    keepmusic_ = false;
}

std::vector<eng::Node*> TitleScene::controls(bool withhints) const {
    std::vector<eng::Node*> v = {banner_.plate(), banner_.textart(), banner_.picture(), gates_.parentscircle(),
                                 gates_.parentslabel()};
    v.insert(v.end(), strip_.thumbs().begin(), strip_.thumbs().end());
    v.push_back(panel_.settingsbutton());
    for (eng::Node* o : panel_.pictures()) v.push_back(o);
    v.insert(v.end(), {gates_.parentshint(), panel_.settingslabel(), panel_.savelabel()});
    if (withhints) v.insert(v.end(), {banner_.adhint(), banner_.removehint()});
    for (eng::Node* o : panel_.texts()) v.push_back(o);
    v.insert(v.end(), {panel_.savearrow(), banner_.closebutton()});
    return v;
}

void TitleScene::layer() {
    scenegroup_->insert(scenery_.background());
    for (eng::Node* o : controls(false)) scenegroup_->insert(o);
}

void TitleScene::otherstorelayout() {
    if (!app_.store.otherapp) return;
    gates_.hideparents();
    panel_.otherstorelayout();
}

// ---- the frame ----

void TitleScene::moveeverything() {
    scenery_.drift();
    // The controls back in front of the scenery, in their order.
    for (eng::Node* o : framed_) scenegroup_->insert(o);
}

// ---- music ----

void TitleScene::startmusic() {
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
        audio.play(titlemusic_, looping);
        audio.setVolume(app::AppContext::musicchannel, 0.5f);
    }
    if (variant_.music == musicpolicy::ownmusicalways) return;
    started_ = false;
    eng::Box& box = app_.settings();
    box.set(app::settings::keys::started, false);
    box.save();
}

void TitleScene::cleantitlesounds() {
    eng::Audio& audio = engine_.audio();
    if (variant_.music == musicpolicy::ownmusicalways) {
        audio.stopAll();
        audio.dispose(titlemusic_);
    } else {
        if (!keepmusic_) audio.fadeOut(app::AppContext::musicchannel, 1000);
        if (variant_.music == musicpolicy::ownmusic) {
            // The shared music goes; what plays on the channel keeps its stream
            // until the channel lets it go, so nothing is freed while it plays.
            app_.playBackgroundMusic = 0;
            app_.backgroundMusic.reset();
        }
        titlemusic_.reset();
    }
    audio.dispose(buttonsound_);
}

void TitleScene::removetitlelisteners() {
    // Every touch handler and frame listener of the title, and the music start
    // while it is pending.
    hooks_.release();
    // The bob pair and the fades.
    engine_.cancelAllAnimations();
    fades_.clear();
}

void TitleScene::addtitlelisteners() {
    gates_.attachbanner();
    // While the settings panel is shown the strip and the settings button stay off.
    if (!panel_.open()) strip_.attachthumbnails();
    panel_.attach();
    gates_.attachparents();
}

void TitleScene::leave(const std::string& scene, double delay) {
    if (left_) return;
    left_ = true;
    cleantitlesounds();
    removetitlelisteners();
    eng::Box& box = app_.settings();
    box.set(app::settings::keys::puzzleplace, static_cast<double>(strip_.firstx()));
    box.save();
    // The title lets go of a touch it still holds, so nothing of it acts again.
    scenes::releasefocusin(engine_, scenegroup_);
    if (delay <= 0) {
        engine_.scenes().gotoScene(scene, "crossfade");
        return;
    }
    engine_.after(delay, [this, scene] { engine_.scenes().gotoScene(scene, "crossfade"); });
}

}  // namespace title
