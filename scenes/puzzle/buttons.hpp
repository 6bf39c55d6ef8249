#pragma once
// The puzzle scene's three buttons, pressed by the game's one button press:
// the randomize button (a fresh deal while more than twelve pieces wait), the
// back button (leaves the scene) and the phrase button (one of four phrases,
// never two at once).
#include "scenes/puzzle/tray.hpp"
#include "scenes/shared/slots.hpp"

#include <eng/audio.hpp>
#include <eng/display.hpp>
#include <eng/engine.hpp>
#include <eng/input.hpp>
#include <eng/types.hpp>

#include <array>
#include <functional>

namespace puzzle {

struct testaccess;

class buttonbar {
public:
    // What the buttons do to the rest of the scene.
    struct actions {
        std::function<void()> randomize;  // a release inside the randomize button
        std::function<void()> back;       // a release inside the back button
    };

    // The buttons' handlers join `hooks`, which the scene releases at its teardown.
    buttonbar(eng::Engine& engine, scenes::hookset& hooks) : engine_(engine), hooks_(hooks) {}
    buttonbar(const buttonbar&) = delete;
    buttonbar& operator=(const buttonbar&) = delete;

    // The three buttons, made on the stage; the randomize button is hidden
    // (alpha 0) when no more than twelve pieces are cut. The sounds are the
    // scene's, which outlive the buttons' handlers.
    void make(int piececount, const eng::SoundRef& buttonsound, const std::array<eng::SoundRef, 4>& phrases);
    // The phrase to speak first, and where phrases play until one has.
    void startphrases(int phraseindex);
    // The phrase button's handler, then the back button's.
    void attachphraseandback(actions act, Draw draw);
    void attachrandomize();

    // Fades the randomize button out over 400 ms, once; from then on it no
    // longer answers.
    void faderandomize();
    bool randomizefaded() const { return randomizefaded_; }
    // The phrase button: faded in at completion.
    void showphrasebutton(eng::Group* group);

    eng::Node* randomizebutton() const { return randomizebutton_; }
    eng::Node* backbutton() const { return backbutton_; }
    eng::Node* skerrowbutton() const { return skerrowbutton_; }

private:
    friend struct testaccess;
    bool randomizetouched(eng::TouchEvent& event);
    bool backtouched(eng::TouchEvent& event);
    bool skerrowtouched(eng::TouchEvent& event);
    void phrasedone();

    eng::Engine& engine_;
    scenes::hookset& hooks_;
    actions act_;
    Draw draw_;
    const eng::SoundRef* buttonsound_ = nullptr;
    const std::array<eng::SoundRef, 4>* phrases_ = nullptr;

    eng::Node* randomizebutton_ = nullptr;
    eng::Node* backbutton_ = nullptr;
    eng::Node* skerrowbutton_ = nullptr;
    bool randomizeactive_ = false, backactive_ = false, skerrowactive_ = false;
    bool randomizefaded_ = false;

    // The phrase button.
    bool phraseready_ = true;
    int phrasechannel_ = 20;
    int phraseindex_ = 1;
};

}  // namespace puzzle
