/*
 * Makes the puzzle's three buttons and answers their touches through the shared buttonpress, with
 * a separate active flag for each. make must run before the handlers are attached, since they hang
 * on the nodes it creates. attachphraseandback also stores the actions and the random draw that
 * the later handlers use, the randomize button's among them. A press on the phrase button starts a
 * phrase and blocks further ones until phrasedone frees it and picks the next.
 */
#include "scenes/puzzle/buttons.hpp"

#include "scenes/shared/button.hpp"
#include "scenes/shared/placedimage.hpp"

namespace puzzle {

using scenes::buttonpress;

void buttonbar::make(int piececount, const eng::SoundRef& buttonsound, const std::array<eng::SoundRef, 4>& phrases) {
    using scenes::placedimage;
    buttonsound_ = &buttonsound;
    phrases_ = &phrases;
    randomizebutton_ = placedimage(engine_, nullptr, "randomizebutton", "randomize.png", 36, 33, 43, 306, 0.8f,
                                   piececount < 13 ? 0.f : 1.f);
    backbutton_ = placedimage(engine_, nullptr, "backbutton", "backbutton.png", 63, 63, 443, 295, 0.7f, 1);
    skerrowbutton_ = placedimage(engine_, nullptr, "skerrowbutton", "skerrowbutton.png", 63, 64, 443, 30, 0.8f, 0);
}

// The index counts from 1 to 4, because skerrowtouched subtracts 1 to reach the array.
void buttonbar::startphrases(int phraseindex) {
    phraseready_ = true;
    phraseindex_ = phraseindex;
    phrasechannel_ = 20;
}

void buttonbar::attachphraseandback(actions act, Draw draw) {
    act_ = std::move(act);
    draw_ = std::move(draw);
    hooks_.ontouch(skerrowbutton_, [this](eng::TouchEvent& e) { return skerrowtouched(e); });
    hooks_.ontouch(backbutton_, [this](eng::TouchEvent& e) { return backtouched(e); });
}

void buttonbar::attachrandomize() {
    hooks_.ontouch(randomizebutton_, [this](eng::TouchEvent& e) { return randomizetouched(e); });
}

void buttonbar::faderandomize() {
    // Without this test a second call would start another fade on the same button.
    if (randomizefaded_) return;
    eng::Tween fade;
    fade.alpha = 0;
    fade.time = 400;
    engine_.animate(randomizebutton_, fade);
    // Set as soon as the fade starts, not when it ends, so randomizetouched stops answering at
    // once.
    randomizefaded_ = true;
}

void buttonbar::showphrasebutton(eng::Group* group) {
    group->insert(skerrowbutton_);
    // Set to transparent first so that the fade runs the whole way from 0 to 1.
    skerrowbutton_->alpha = 0;
    eng::Tween fadein;
    fadein.alpha = 1;
    fadein.time = 600;
    engine_.animate(skerrowbutton_, std::move(fadein));
}

bool buttonbar::randomizetouched(eng::TouchEvent& event) {
    // Once the button has started to fade out it no longer answers, so a press
    // during the fade cannot bring it back; the touch goes on to what lies below.
    if (randomizefaded_) {
        // Drops a press that was under way when the fade began, so it cannot count as active
        // later.
        randomizeactive_ = false;
        return false;
    }
    eng::Node& button = *randomizebutton_;
    return buttonpress(engine_, button, randomizeactive_, event,
                       {.began = [this] { engine_.audio().play(*buttonsound_); },
                        .released = [this, &button] {
                            if (act_.randomize) act_.randomize();
                            button.alpha = 1;
                        }});
}

bool buttonbar::skerrowtouched(eng::TouchEvent& event) {
    eng::Node& button = *skerrowbutton_;
    return buttonpress(engine_, button, skerrowactive_, event,
                       {.began = [this] {
                            // Phrases never overlap; a phrase that cannot play
                            // leaves the button ready for the next press.
                            if (!phraseready_) return;
                            eng::PlayOptions options;
                            options.onComplete = [this](const eng::AudioCompletion&) { phrasedone(); };
                            const int channel = engine_.audio().play((*phrases_)[static_cast<size_t>(phraseindex_ - 1)],
                                                                     std::move(options));
                            // Channel 0 means nothing started. Leaving here keeps the same phrase
                            // index, so the next press tries that phrase again.
                            if (channel == 0) return;
                            phrasechannel_ = channel;
                            phraseready_ = false;
                        },
                        .released = [&button] { button.alpha = 1; }});
}

void buttonbar::phrasedone() {
    phraseready_ = true;
    // The next phrase is drawn when the last one ends, and it may be the same again. This needs
    // the draw stored by attachphraseandback.
    phraseindex_ = draw_(1, 4);
}

bool buttonbar::backtouched(eng::TouchEvent& event) {
    return buttonpress(engine_, *backbutton_, backactive_, event,
                       {.began = [this] { engine_.audio().play(*buttonsound_); },
                        .released = [this] {
                            if (act_.back) act_.back();
                        }});
}

}  // namespace puzzle
