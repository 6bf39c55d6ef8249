#include "app/main.hpp"

#include "app/backkey.hpp"
#include "app/rating.hpp"
#include "app/settings.hpp"
#include "text/language.hpp"
#include "text/translations.hpp"

#include <eng/audio.hpp>
#include <eng/device.hpp>

#include <ctime>
#include <memory>

namespace app {
namespace {

struct Splash {
    eng::Group* group = nullptr;
    eng::Image* screen = nullptr;
    eng::Image* eyes = nullptr;
    eng::Image* eyesClosed = nullptr;
    eng::Image* mouth = nullptr;
    eng::SoundRef blink;
    bool eyesOpen = true;
};

std::shared_ptr<Splash> makeSplash(eng::Engine& engine) {
    auto s = std::make_shared<Splash>();
    s->group = engine.newGroup();
    s->group->name = "splash";
    s->blink = engine.audio().loadSound("splashblink.wav");

    s->screen = engine.newImage(s->group, "splashscreen.jpg", 693, 360);
    s->screen->name = "splashscreen";
    // Full-bleed: the top-left corner at (-106.5, -20) covers the letterbox margins too.
    s->screen->anchorX = 0;
    s->screen->anchorY = 0;
    s->screen->x = -106.5f;
    s->screen->y = -20;

    s->eyes = engine.newImage(s->group, "splasheyes.png", 41, 14);
    s->eyes->name = "splasheyes";
    s->eyes->x = 65;
    s->eyes->y = 69;
    s->eyes->alpha = 0;

    s->eyesClosed = engine.newImage(s->group, "splasheyesclosed.png", 41, 14);
    s->eyesClosed->name = "splasheyesclosed";
    s->eyesClosed->x = 65;
    s->eyesClosed->y = 70;
    s->eyesClosed->isVisible = false;

    s->mouth = engine.newImage(s->group, "splashmouth.png", 43, 20);
    s->mouth->name = "splashmouth";
    s->mouth->x = 64;
    s->mouth->y = 91;
    s->mouth->alpha = 0;
    return s;
}

void fadeInSplashFace(eng::Engine& engine, Splash& s) {
    eng::Tween fade;
    fade.alpha = 1;
    fade.time = splashFadeInMs;
    engine.animate(s.mouth, fade);
    engine.animate(s.eyes, fade);
}

void toggleSplashEyes(eng::Engine& engine, Splash& s) {
    if (s.eyesOpen) {
        s.eyes->isVisible = false;
        s.eyesClosed->isVisible = true;
        s.eyesOpen = false;
        if (s.blink) engine.audio().play(s.blink);
    } else {
        s.eyes->isVisible = true;
        s.eyesClosed->isVisible = false;
        s.eyesOpen = true;
    }
}

void finishSplash(AppContext& ctx, Splash& s) {
    eng::Engine& engine = ctx.engine;
    // From now on every scene is drawn inside the splash group.
    s.group->insert(engine.scenes().view());
    checkRatingPrompt(ctx);  // a due prompt shows without holding up the hand-over
    engine.audio().stopAll();
    engine.audio().dispose(s.blink);
    for (eng::Image** image : {&s.screen, &s.mouth, &s.eyes, &s.eyesClosed}) {
        (*image)->removeSelf();
        *image = nullptr;
    }
    engine.scenes().gotoScene("title", "crossfade");
}

}  // namespace

void main(AppContext& ctx) {
    eng::Engine& engine = ctx.engine;
    engine.hideStatusBar();
    engine.setPrintEnabled(false);

    ctx.translations = &text::translations();
    const eng::Device& device = engine.device();
    ctx.language = text::chooseLanguage(device.platformName(), device.localeLanguage(),
                                        device.localeIdentifier());
    ctx.theLang = ctx.language;

    auto splash = makeSplash(engine);
    engine.after(splashFadeInAt, [&engine, splash] { fadeInSplashFace(engine, *splash); });
    for (double at : splashBlinkAt)
        engine.after(at, [&engine, splash] { toggleSplashEyes(engine, *splash); });

    // The store selector was filled when the context was made (the build's store).
    ctx.googleplus = false;

    eng::Audio& audio = engine.audio();
    ctx.backgroundMusic = audio.loadStream("ocean.mp3");
    // Silent from its first sample: the volume is down before the music starts.
    audio.setVolume(AppContext::musicchannel, 0);
    eng::PlayOptions looping;
    looping.channel = AppContext::musicchannel;
    looping.loops = -1;
    ctx.playBackgroundMusic = audio.play(ctx.backgroundMusic, looping);
    audio.setVolume(AppContext::musicchannel, 0);

    ctx.textfactor = 5;

    ctx.random.seed(static_cast<std::mt19937::result_type>(ctx.engine.clockSeconds()));
    ctx.random();
    ctx.random();

    settings::writeStartupValues(ctx.settings());
    // Saved once the first splash frame is up: a save waits for the disk, and the
    // splash needs nothing from it. The timer fires in the first tick, before its
    // frame is drawn; what it posts runs at the start of the next tick.
    engine.after(0, [&ctx] { ctx.engine.post([&ctx] { ctx.settings().save(); }); });

    ctx.switchscene = false;
    installBackKey(ctx);

    engine.after(finishSplashAt, [&ctx, splash] { finishSplash(ctx, *splash); });
}

}  // namespace app
