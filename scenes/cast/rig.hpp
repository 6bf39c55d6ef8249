#pragma once
// The rig of a kind of decoration: how it is made, fixed and the same in every
// scene. One rig is one entry of the catalogue, written in its own file under
// rigs/; the scene's definition only says whether it is shown and where.
#include "scenes/cast/definition.hpp"

#include <eng/display.hpp>

#include <optional>
#include <string>
#include <vector>

namespace cast {

struct rigpart {
    std::string name;       // "hull", "flag1", "body", "eyes", "wave2" ...
    std::string layername;  // what a layer entry names to raise it ("flags" for the flags)
    // The art: an image file at a content size, or a sequence of the rig's sheet.
    std::string image;
    float width = 0, height = 0;
    std::string sequence;
    // Placed kinds: offset from the anchor part, times the anchor's signed x
    // scale and its y scale, so a mirrored kind's parts flip with it. Kinds
    // without a placement: the part's own centre.
    float offsetx = 0, offsety = 0;
    float x = 0, y = 0;
    // A head's horizontal anchor, written as the rigs' numbers are: a fraction of
    // the part's trimmed frame, held to 0..1 (so -1 acts as the frame's left
    // edge), the frame standing at its place in the sheet's source box. The cast
    // turns it into this engine's anchor over the whole source box (pose.hpp).
    std::optional<float> anchorx;
    bool headfromdefinition = false;  // anchor x and x offset from the scene's head rig
    // Stands as the anchor part was built: its x and y scale, then its rotation,
    // then its x and y (the offsets are not used).
    bool copiesanchor = false;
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

// A head that swings between -range and about +range by a step a frame.
struct swayrule {
    std::string part = "head";
    bool fromdefinition = false;  // range and step from the scene's `swayrange` and `swaystep`
    double range = 0, step = 0;
};

// Which of the scene's mirror switches flips an unplaced kind.
enum class mirrorswitch { none, waves, beach, dock };

struct rig {
    kindname kind;
    int waveset = 0;    // the wave set a `waves` rig is (shown when the scene's `waveset` names it)
    std::string sheet;  // sprite sheet module ("skerrowsprites.bear"); empty for images
    std::string art;    // the sheet's image file
    std::vector<eng::SpriteSequence> sequences;
    std::vector<rigpart> parts;           // slot order; the first is the anchor
    std::vector<std::string> startorder;  // part names, as the first layering inserts them
    std::vector<std::string> raiseorder;  // part names, as the completion raises the whole kind
    bool placed = false;        // stands at a placement of the definition
    bool stillscenery = false;  // goes into the scene group as it is built, shown when raised
    bool dragallparts = false;  // placement mode drags every part, else the anchor only
    bool mirrorable = true;     // false: a placement's `mirrored` is refused, and never flips it
    mirrorswitch mirroredby = mirrorswitch::none;
    // A wave set's first image: the part whose move in each bob half starts the
    // next half. Empty: the first part.
    std::string bobchain;
    float bob = 0;    // y change of every part in the downward half, when in `bobset`
    float drift = 0;  // added to the drift step, when in `driftset`
    std::vector<std::string> flagparts;        // started when the live scene starts (the flags)
    std::vector<std::string> completionplays;  // played later in the completion (the bear's arm)
    std::optional<idlerule> idle;
    std::optional<swayrule> sway;

    // Places in the fixed walks over the kinds, lowest first; a walk skips a
    // rig without a place in it. The catalogue derives each walk from these.
    int buildplace = 0;                 // building (every rig is built)
    std::optional<int> firstlayerplace;  // the first layering (animals and ships)
    std::optional<int> flagplace;        // starting the flags
    std::optional<int> idleplace;        // the idle rolls
    std::optional<int> swayplace;        // the head sways

    const rigpart* part(const std::string& name) const;
};

// Helpers for writing rigs.
rigpart imagepart(std::string name, std::string layername, std::string image, float w, float h, float ox = 0,
                  float oy = 0);
rigpart spritepart(std::string name, std::string sequence, float ox = 0, float oy = 0, std::string layername = {});
rigpart stillpart(std::string name, std::string image, float w, float h, float x, float y, float bob = 0);
// A one-frame sequence: a still, never played.
eng::SpriteSequence still(std::string name, int frame);
eng::SpriteSequence sequence(std::string name, std::vector<int> frames, int timeMs, int loops);

}  // namespace cast
