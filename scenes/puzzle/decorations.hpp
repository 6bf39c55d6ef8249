#pragma once
// The decorations of a puzzle scene's live copy: ships with their flags, animals,
// the treasure, the beach, the palm tree, the dock and the wave images. How each
// kind is made is fixed by its template; the scene definition says only which
// kinds are shown, where they stand and in which order the completion raises them.
// Everything is built hidden with the scene and shown at completion.
#include "scenes/puzzle/definition.hpp"

#include <eng/display.hpp>
#include <eng/types.hpp>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace eng {
class Engine;
}

namespace puzzle {

struct decorationpart {
    std::string name;       // "hull", "flag1", "body", "eyes", "wave2" ...
    std::string layername;  // what a layer entry names to raise it ("flags" for the flags)
    // The art: an image file at a content size, or a sequence of the kind's sheet.
    std::string image;
    float width = 0, height = 0;
    std::string sequence;
    // Placed kinds: offset from the anchor part, times the anchor's signed x scale
    // and its y scale. Kinds without a placement: the part's own centre.
    float offsetx = 0, offsety = 0;
    float x = 0, y = 0;
    std::optional<float> anchorx;     // horizontal anchor fraction when not the centre
    bool headfromdefinition = false;  // anchor x and x offset from the definition's lion head rig
    float bob = 0;                    // wave images: y change in the downward half of the bob
};

// The idle animation of an animal: each celebration frame a roll from 1 to
// `idleodds`; on `idlehit` a pick from 1 to the size of `idleplays` chooses the
// part to play ("" plays nothing).
struct idlerule {
    int idleodds = 40;
    int idlehit = 1;
    std::vector<std::string> idleplays;
};

// A head that swings between -range and about +range.
struct swayrule {
    std::string part = "head";
    bool fromdefinition = false;  // range and step from the scene definition
    float range = 0, step = 0;
};

enum class mirrorswitch { none, waves, beach, dock };

struct decorationtemplate {
    decorationkind kind = decorationkind::treasure;
    int waveset = 0;    // the wave set a `waves` template is
    std::string sheet;  // sprite sheet module ("skerrowsprites.bear"); empty for images
    std::string art;    // the sheet's image file
    std::vector<eng::SpriteSequence> sequences;
    std::vector<decorationpart> parts;  // slot order; the first is the anchor
    std::vector<std::string> startorder;  // part names, as the first layering inserts them
    std::vector<std::string> raiseorder;  // part names, as the completion raises the whole kind
    bool placed = false;     // stands at a placement of the definition
    bool stillscenery = false;  // goes into the scene group as it is built, shown when raised
    bool dragallparts = false;  // placement mode drags every part, else the anchor only
    mirrorswitch mirroredby = mirrorswitch::none;
    float bob = 0;    // y change of every part in the downward half, when in `bobset`
    float drift = 0;  // added to the drift step, when in `driftset`
    std::vector<std::string> flagparts;        // started when the puzzle completes (the flags)
    std::vector<std::string> completionplays;  // played later in the completion (the bear's arm)
    std::optional<idlerule> idle;
    std::optional<swayrule> sway;
};

// The template of a kind (for `waves`, of the wave set), or null while no
// template of it exists.
const decorationtemplate* findtemplate(decorationkind kind, int waveset = 1);

// The fixed orders in which the engine walks the kinds.
extern const std::vector<decorationkind> kFirstLayeringOrder;  // animals and ships
extern const std::vector<decorationkind> kFlagStartOrder;
extern const std::vector<decorationkind> kIdleOrder;
extern const std::vector<decorationkind> kSwayOrder;

struct builtpart {
    const decorationpart* part = nullptr;
    eng::Image* object = nullptr;
    eng::Sprite* sprite = nullptr;  // null for image parts
};

struct builtkind {
    const decorationtemplate* tmpl = nullptr;
    std::vector<builtpart> parts;  // slot order
    bool swaydirection = false;    // the head's rotation grows
    std::optional<int> idleroll, idlepick;
    builtpart* find(const std::string& name);
    const builtpart* find(const std::string& name) const;
    eng::Image* anchor() const { return parts.empty() ? nullptr : parts.front().object; }
};

// Problems of a scene definition that the engine would build wrongly: a shown
// kind without a template or placement, a shown object or wave image that the
// completion never raises, a bob or drift member that is not shown. Empty when sound.
std::vector<std::string> validatedefinition(const scenedefinition& definition);

class decorations {
public:
    // Builds every shown kind, hidden (visible and draggable in placement mode);
    // the still scenery goes into `scenegroup` at once, the animals and ships
    // wait on the stage for the first layering.
    void build(eng::Engine& engine, eng::Group* scenegroup, const scenedefinition& definition);

    // The first layering's share: the animals and ships by kind, parts in start order.
    void firstlayering(eng::Group* scenegroup);
    // Starts the flags of the shown ships (heroship first).
    void startflags();
    // Raises the live scene in `layerorder`, showing the still scenery; starts
    // the bob once the last wave image is raised.
    void raiselayerorder(eng::Group* scenegroup);
    // Shows every part of every shown animal and ship.
    void showanimalsandships();
    // Plays the parts the templates play at completion (the bear's arm).
    void playcompletionparts();
    // The one-scene extras of the completion: the parrot's flight, the shark's rise.
    void startextras();

    // The bob pair: one half each, wave image 1's completion starting the other.
    void bobdown();
    void bobup();
    // Images of the scene's own that the bob pair rocks in place of the wave
    // set (the title's two waves), each with its y change in the downward
    // half; the first carries the chain.
    struct bobimage {
        eng::Image* image = nullptr;
        float bob = 0;
    };
    void setbobwaves(std::vector<bobimage> waves) { bobwaves_ = std::move(waves); }
    eng::AnimId lasttransition = 0;

    // One celebration frame's drift of `driftset`.
    void drift(float driftstep);

    builtkind* find(decorationkind kind);
    const builtkind* find(decorationkind kind) const;
    const std::vector<builtkind>& kinds() const { return kinds_; }
    std::vector<builtkind>& kinds() { return kinds_; }
    const scenedefinition* definition() const { return definition_; }

private:
    void buildkind(const decorationtemplate& t, eng::Group* scenegroup);
    void bobhalf(bool down);
    void raise(eng::Group* scenegroup, builtkind& kind, const std::vector<std::string>& names,
               const std::string& layername);
    eng::ImageSheetRef sheetfor(const decorationtemplate& t);

    eng::Engine* engine_ = nullptr;
    const scenedefinition* definition_ = nullptr;
    std::vector<builtkind> kinds_;  // in build order
    std::map<std::string, eng::ImageSheetRef> spritesheets_;
    bool bobstarted_ = false;
    std::vector<bobimage> bobwaves_;
    // Placement mode's drag state per object.
    struct dragstate {
        bool focused = false;
        float dx = 0, dy = 0;
    };
    std::map<eng::Node*, dragstate> drags_;
};

}  // namespace puzzle
