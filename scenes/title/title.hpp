#pragma once
// The title menu: the drifting heroship on its waves, the strip of twelve scene
// thumbnails, the settings panel, the parents' hold gate and the banner for
// the maker's other games. Its earlier versions are the same scene run over
// another `titlevariant`.
//
// The scene owns its parts, each with its own state:
//   scenery  (scenery.cpp)  the background, the ship on its waves, the title art
//   strip    (strip.cpp)    the thumbnails and their drag, the taps that leave
//   banner   (banner.cpp)   the banner's parts and hints, its link, its removal
//   gates    (gates.cpp)    the parents' button and the three hold gates
//   panel    (panel.cpp)    the settings button, the Save arrow and the panel
// and ties them together: create() builds the whole title in a fixed order,
// `moveeverything` keeps the controls above the scenery every frame, the music
// starts 100 ms after the build, and `leave` tears the title down once and asks
// for the next scene. What the title registers that must stop at its teardown
// is in one `hookset`, which the teardown releases at once.
#include "app/context.hpp"
#include "scenes/shared/slots.hpp"
#include "scenes/title/banner.hpp"
#include "scenes/title/fader.hpp"
#include "scenes/title/gates.hpp"
#include "scenes/title/panel.hpp"
#include "scenes/title/scenery.hpp"
#include "scenes/title/strip.hpp"
#include "scenes/title/variant.hpp"

#include <eng/audio.hpp>
#include <eng/display.hpp>
#include <eng/engine.hpp>
#include <eng/scene.hpp>

#include <string>
#include <vector>

namespace title {

struct testaccess;

class TitleScene : public eng::Scene {
public:
    TitleScene(app::AppContext& app, const titlevariant& variant);
    ~TitleScene() override;

    // `new`: builds the whole title and returns its group.
    eng::Group* create() override;

private:
    friend struct testaccess;

    void readsettings();
    void layer();
    // The controls in the order in which the title lays them over the
    // scenery; with the two banner hints as every frame re-inserts them.
    std::vector<eng::Node*> controls(bool withhints) const;
    void otherstorelayout();

    void moveeverything();
    void startmusic();
    void cleantitlesounds();
    void removetitlelisteners();
    void addtitlelisteners();
    // Every way out: the teardown once, `puzzleplace` stored and saved, then the
    // scene asked for after `delay` ms (at once for 0).
    void leave(const std::string& scene, double delay);

    app::AppContext& app_;
    eng::Engine& engine_;
    const titlevariant& variant_;
    scenes::hookset hooks_;
    fader fades_;
    eng::Group* scenegroup_ = nullptr;

    // Read when the title is built.
    float puzzleplace_ = 100;
    bool started_ = true;
    int pickedad_ = 0;

    bool keepmusic_ = false;
    bool left_ = false;  // a way out has run
    eng::SoundRef buttonsound_;
    eng::SoundRef titlemusic_;  // the earlier versions' own stream
    scenes::timerslot musictimer_, handlerstimer_;
    scenes::frameslot moveeverything_;
    std::vector<eng::Node*> framed_;  // what moveeverything re-inserts, in order

    scenery scenery_;
    strip strip_;
    banner banner_;
    panel panel_;
    gates gates_;
};

}  // namespace title
