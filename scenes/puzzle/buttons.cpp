#include "scenes/puzzle/buttons.hpp"

#include "scenes/puzzle/puzzlescene.hpp"
#include "scenes/shared/button.hpp"
#include "scenes/shared/placedimage.hpp"

#include <eng/audio.hpp>
#include <eng/particles.hpp>
#include <eng/storage.hpp>

namespace puzzle {

using scenes::buttonpress;

void PuzzleScene::makebuttons() {
    using scenes::placedimage;
    s_.randomizebutton = placedimage(engine_, nullptr, "randomizebutton", "randomize.png", 36, 33, 43, 306, 0.8f,
                                     s_.numberofpieces < 13 ? 0.f : 1.f);
    s_.backbutton = placedimage(engine_, nullptr, "backbutton", "backbutton.png", 63, 63, 443, 295, 0.7f, 1);
    s_.skerrowbutton = placedimage(engine_, nullptr, "skerrowbutton", "skerrowbutton.png", 63, 64, 443, 30, 0.8f, 0);
}

bool PuzzleScene::randomizetouched(eng::TouchEvent& event) {
    // Once the button has started to fade out it no longer answers, so a press
    // during the fade cannot bring it back; the touch goes on to what lies below.
    if (s_.randomizefaded) {
        buttons_.randomizeactive = false;
        return false;
    }
    eng::Node& button = *s_.randomizebutton;
    return buttonpress(engine_, button, buttons_.randomizeactive, event,
                       {.began = [this] { engine_.audio().play(s_.buttonsound); },
                        .released = [this, &button] {
                            randomizetray();
                            button.alpha = 1;
                        }});
}

bool PuzzleScene::skerrowtouched(eng::TouchEvent& event) {
    eng::Node& button = *s_.skerrowbutton;
    return buttonpress(engine_, button, buttons_.skerrowactive, event,
                       {.began = [this] {
                            // Phrases never overlap; a phrase that cannot play
                            // leaves the button ready for the next press.
                            if (!s_.phraseready) return;
                            eng::PlayOptions options;
                            options.onComplete = [this](const eng::AudioCompletion&) { phrasedone(); };
                            const int channel = engine_.audio().play(
                                s_.skerrowphrases[static_cast<size_t>(s_.phraseindex - 1)], std::move(options));
                            if (channel == 0) return;
                            s_.phrasechannel = channel;
                            s_.phraseready = false;
                        },
                        .released = [&button] { button.alpha = 1; }});
}

void PuzzleScene::phrasedone() {
    s_.phraseready = true;
    s_.phraseindex = random(1, 4);
}

bool PuzzleScene::backtouched(eng::TouchEvent& event) {
    return buttonpress(engine_, *s_.backbutton, buttons_.backactive, event,
                       {.began = [this] { engine_.audio().play(s_.buttonsound); }, .released = [this] { leave(); }});
}

void PuzzleScene::listenforback() {
    if (app_.switchscene) leave();
}

void PuzzleScene::leave() {
    if (buttons_.left) return;
    buttons_.left = true;
    removeallsprites();
    cleanupthesounds();
    removeallthelisteners();
    buttons_.titletimer = engine_.after(100, [this] { engine_.scenes().gotoScene("title", "crossfade", 1000); });
}

void PuzzleScene::removeallsprites() {
    // The display objects go with the scene group, which the scene manager
    // discards after the crossfade.
}

void PuzzleScene::cleanupthesounds() {
    eng::Audio& audio = engine_.audio();
    audio.setVolume(app::AppContext::musicchannel, 0);
    audio.stopAll();
    for (eng::SoundRef* sound : {&s_.chimesound, &s_.applausesound, &s_.boingsound, &s_.returnsound,
                                 &s_.buttonsound, &s_.skerrowphrases[0], &s_.skerrowphrases[1],
                                 &s_.skerrowphrases[2], &s_.skerrowphrases[3]}) {
        audio.dispose(*sound);
        sound->reset();
    }
    eng::Box& box = app_.settings();
    box.set(app::settings::keys::started, true);
    box.save();
    engine_.particles().cleanUp();
    audio.dispose(s_.popsound);
    s_.popsound.reset();
}

void PuzzleScene::removeallthelisteners() {
    for (int k = kMaxPieces; k >= 1; --k)
        if (k <= s_.numberofpieces && !s_.pieceplaced[k] && s_.pieces[k]) {
            s_.pieces[k]->removeTouch(s_.piecehandler[k]);
            s_.piecehandler[k] = 0;
        }
    for (eng::Node* star : s_.stars) star->removeAllTouch();
    auto removehandler = [](eng::Node* button, eng::HandlerId& id) {
        if (button && id) button->removeTouch(id);
        id = 0;
    };
    removehandler(s_.randomizebutton, s_.randomizehandler);
    engine_.removeFrameListener(s_.puzzleloopid);
    s_.puzzleloopid = 0;
    removehandler(s_.backbutton, s_.backhandler);
    removehandler(s_.skerrowbutton, s_.skerrowhandler);
    if (s_.celebrating) engine_.cancelAllAnimations();
    engine_.removeFrameListener(s_.listenforbackid);
    s_.listenforbackid = 0;
    // A touch still held on one of the scene's objects (a carried piece, a
    // pressed button) lets go, so its later events reach nothing of the scene.
    scenes::releasefocusin(engine_, s_.scenegroup);
}

}  // namespace puzzle
