#pragma once
// Where a part of a shown kind stands as it is built, before any bob, drift or
// sway: a placed kind's parts by the placement rule from its anchor part, the
// still scenery at its own centre, flipped by the scene's mirror switch. The
// cast builds the live scene with it and the asset generator draws the
// scenes' pictures with it, so the two match.
#include "scenes/cast/definition.hpp"
#include "scenes/cast/rig.hpp"

namespace cast {

struct partpose {
    float x = 0, y = 0;
    float xScale = 1, yScale = 1;  // a negative x scale mirrors
    float rotation = 0;            // degrees
    float anchorX = 0.5f;          // over the part's whole content box (a sprite's source box)
};

// A placed kind without a placement in the scene stands at (0, 0), scale 1; a
// kind that is never mirrored ignores its placement's `mirrored`. A part that
// copies its anchor stands as the anchor does.
partpose poseof(const rig& r, const rigpart& part, const livescene& scene);

// A head's anchor as the rigs write it (a fraction of the part's trimmed frame,
// held to 0..1, the frame at its place in the source box) as an anchor over the
// source box that shows the same picture and turns about the same point.
float sourceboxanchor(const rig& r, const rigpart& part, float framefraction);

}  // namespace cast
