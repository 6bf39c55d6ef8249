#pragma once
// The cast of a live scene: every shown kind built from its rig, hidden (the
// still scenery in the scene group at once, the animals and ships waiting for
// the first layering), then layered, shown, rocked by the bob pair, drifted,
// idled and swayed. The puzzle engine, the title and the parents' section
// each own one over the catalogue of rigs they are given.
#include "scenes/cast/catalogue.hpp"
#include "scenes/cast/definition.hpp"

#include <eng/display.hpp>
#include <eng/types.hpp>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace eng {
class Engine;
}

namespace cast {

// A whole number from lo to hi, both included, each equally likely.
using Draw = std::function<int(int lo, int hi)>;

struct builtpart {
    const rigpart* part = nullptr;
    eng::Image* object = nullptr;
    eng::Sprite* sprite = nullptr;  // null for image parts
};

struct builtkind {
    const rig* tmpl = nullptr;
    std::vector<builtpart> parts;  // slot order
    bool swaydirection = false;    // the head's rotation grows
    double swayrotation = 0;       // the head's running rotation, summed in double
    std::optional<int> idleroll, idlepick;
    builtpart* find(const std::string& name);
    const builtpart* find(const std::string& name) const;
    eng::Image* anchor() const { return parts.empty() ? nullptr : parts.front().object; }
};

// One frame of a head sway: the rotation r first turns towards -range; past
// either bound the direction flag d turns it back.
void swayframe(double& r, bool& d, double range, double step);

class decorations {
public:
    explicit decorations(const catalogue& rigs = catalogue::standard()) : rigs_(&rigs) {}
    decorations(const decorations&) = delete;
    decorations& operator=(const decorations&) = delete;

    // Builds every shown kind, hidden (visible and draggable in placement mode);
    // the still scenery goes into `scenegroup` at once, the animals and ships
    // wait on the stage for the first layering.
    void build(eng::Engine& engine, eng::Group* scenegroup, const livescene& scene);

    // The first layering's share: the animals and ships by kind, parts in start
    // order (the scene's own for a kind it names, else the rig's).
    void firstlayering(eng::Group* scenegroup);
    // Inserts every part of a kind into `group` in slot order.
    void insertkind(eng::Group* group, const kindname& kind);
    // Starts the flags of the shown ships (heroship first).
    void startflags();
    // Raises the live scene in `layerorder`, showing the still scenery; starts
    // the bob once the last wave image is raised.
    void raiselayerorder(eng::Group* scenegroup);
    // Shows every part of every shown animal and ship.
    void showanimalsandships();
    // Plays the parts the rigs play at completion (the bear's arm).
    void playcompletionparts();
    // The scene's completion moves (a parrot walking off, a shark rising).
    void startextras();

    // The bob pair: one half each, wave image 1's completion starting the other.
    void bobdown();
    void bobup();
    // Images of the scene's own that the bob pair rocks in place of a wave set
    // (the title's two waves), each with its y change in the downward half;
    // the first carries the chain.
    struct bobimage {
        eng::Image* image = nullptr;
        float bob = 0;
    };
    void setbobwaves(std::vector<bobimage> waves) { bobwaves_ = std::move(waves); }
    eng::AnimId lasttransition = 0;
    // How many halves have started since the build.
    int bobhalves() const { return bobhalves_; }

    // One frame's drift of `driftset` by the step (plus each rig's own offset).
    void drift(float driftstep);
    // One frame's idle rolls, in the catalogue's idle walk: a roll per shown
    // animal, and on its hit a pick that plays one part (or nothing).
    void idleframe(const Draw& draw);
    // One frame of every shown swaying head, in the catalogue's sway walk.
    void swayheads();

    builtkind* find(const kindname& kind);
    const builtkind* find(const kindname& kind) const;
    const std::vector<builtkind>& kinds() const { return kinds_; }
    const livescene* scene() const { return scene_; }

private:
    void buildkind(const rig& t, eng::Group* scenegroup);
    void bobhalf(bool down);
    void raise(eng::Group* scenegroup, builtkind& kind, const std::vector<std::string>& names,
               const std::string& layername);
    eng::ImageSheetRef sheetfor(const rig& t);

    const catalogue* rigs_;
    eng::Engine* engine_ = nullptr;
    const livescene* scene_ = nullptr;
    std::vector<builtkind> kinds_;  // in build order
    std::map<std::string, eng::ImageSheetRef> spritesheets_;
    bool bobstarted_ = false;
    int bobhalves_ = 0;
    std::vector<bobimage> bobwaves_;
    // Placement mode's drag state per object.
    struct dragstate {
        bool focused = false;
        float dx = 0, dy = 0;
    };
    std::map<eng::Node*, dragstate> drags_;
};

}  // namespace cast
