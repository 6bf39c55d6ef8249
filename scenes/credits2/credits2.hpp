#pragma once
// The parents' section: over the title's background the credits, the rate
// button, the links to the maker's other apps, to the illustrator's and to the
// producer's web pages, and the heroship bobbing and drifting on two waves.
// It leads only back to "title", by its back button or the device back key,
// and does nothing to the music that plays. Its earlier version is the same
// scene run over another `creditsvariant`.
//
// create() is the scene's constructor; there is no destructor step: both ways
// out run `leave`, which tears the scene down once and asks for "title".
#include "app/context.hpp"
#include "scenes/cast/shipscenery.hpp"
#include "scenes/credits2/linkbuttons.hpp"
#include "scenes/credits2/variant.hpp"
#include "scenes/shared/slots.hpp"

#include <eng/audio.hpp>
#include <eng/display.hpp>
#include <eng/engine.hpp>
#include <eng/input.hpp>
#include <eng/scene.hpp>

#include <array>

namespace credits2 {

class Credits2Scene : public eng::Scene {
public:
    Credits2Scene(app::AppContext& app, const creditsvariant& variant);
    ~Credits2Scene() override;

    // `new`: builds the whole section, registers its listeners and returns its group.
    eng::Group* create() override;

private:
    void makebackground();
    void maketexts();
    void makeratebutton();
    void makeback();
    void makecredits();
    void makepictures();
    // The two links kept on their plate, each where its words read.
    void fitonplate();
    void layer();
    void registerhandlers();

    void moveeverything();
    void listenforback();
    void enableback();
    bool backtomain(eng::TouchEvent& event);
    // Both ways out: the teardown once, then "title".
    void leave();
    void cleanSounds();
    void startcreditsmusic();

    app::AppContext& app_;
    eng::Engine& engine_;
    const creditsvariant& variant_;

    eng::Group* scenegroup_ = nullptr;
    eng::SoundRef buttonsound_;
    eng::SoundRef creditsmusic_;  // the earlier version's own music

    eng::Image* background_ = nullptr;
    eng::Text* moretamsel_ = nullptr;
    eng::Text* textObject3_ = nullptr;
    eng::Node* ratebutton_ = nullptr;  // the image in English, else a text
    eng::Text* webbutton_ = nullptr;
    eng::Image* back_ = nullptr;
    eng::Text* producedline_ = nullptr;
    eng::Text* illustratedline_ = nullptr;
    eng::Text* fullcreditsline_ = nullptr;
    std::array<eng::Image*, kPictures> tamsel_{};
    eng::Image* morebanner_ = nullptr;
    cast::shipscenery scenery_;

    // What the teardown releases at once: the frame listeners, the touch
    // handlers and the two timers.
    scenes::hookset hooks_;
    linkbuttons links_;
    scenes::frameslot listenforback_, moveeverything_;
    scenes::touchslot backtomain_;
    scenes::timerslot enableback_, creditsmusictimer_;
    bool backactive_ = false;
    bool left_ = false;
};

}  // namespace credits2
