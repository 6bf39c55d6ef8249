#pragma once
// The catalogue of rigs: one entry per kind of decoration (and per wave set),
// and the fixed walks over the kinds derived from the places the rigs give
// themselves. The cast builds what a scene shows from the catalogue it is
// given; the game's own is `catalogue::standard()`, made from the files in rigs/.
#include "scenes/cast/definition.hpp"
#include "scenes/cast/rig.hpp"

#include <string>
#include <vector>

namespace cast {

class catalogue {
public:
    explicit catalogue(std::vector<rig> rigs);
    // The game's rigs, one file each under rigs/.
    static const catalogue& standard();
    // A copy with one more rig (or one that replaces the rig of its kind and set).
    catalogue with(rig extra) const;

    // The rig of a kind (for `waves`, of the wave set), or null.
    const rig* find(const kindname& kind, int waveset = 0) const;
    // Whether a rig of this kind exists, of any wave set.
    bool knows(const kindname& kind) const;

    // The walks, each in the order of the rigs' places.
    const std::vector<const rig*>& buildorder() const { return build_; }
    const std::vector<const rig*>& firstlayering() const { return firstlayering_; }
    const std::vector<const rig*>& flagstart() const { return flagstart_; }
    const std::vector<const rig*>& idleorder() const { return idle_; }
    const std::vector<const rig*>& swayorder() const { return sway_; }

    // Whether the scene shows this rig: its switch is on, or it is the scene's wave set.
    static bool shown(const livescene& scene, const rig& r);

    // Problems of a definition that the cast would build wrongly: a switch of
    // no kind, a shown kind without a rig or placement, a mirrored placement of
    // a kind that is never mirrored, a shown part that no layer entry raises, a
    // layer entry of a part the kind lacks, a bob, drift or rider member, a move
    // or an override of a kind that is not shown, a start order that does not
    // name each part of its kind once, a wave set that does not exist, a head
    // swaying by the scene's numbers without them.
    // Empty when sound.
    std::vector<std::string> validate(const livescene& scene) const;

    catalogue(const catalogue& other) : catalogue(other.rigs_) {}
    catalogue& operator=(const catalogue&) = delete;

private:
    std::vector<rig> rigs_;
    std::vector<const rig*> build_, firstlayering_, flagstart_, idle_, sway_;
};

}  // namespace cast
