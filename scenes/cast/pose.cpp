#include "scenes/cast/pose.hpp"

#include "skerrowsprites/skerrowsprites.hpp"

#include <algorithm>

namespace cast {
namespace {

bool ismirrored(const livescene& d, mirrorswitch m) {
    switch (m) {
        case mirrorswitch::waves: return d.wavesmirrored;
        case mirrorswitch::beach: return d.beachmirrored;
        case mirrorswitch::dock: return d.dockmirrored;
        case mirrorswitch::none: return false;
    }
    return false;
}

// The frame a sprite part shows until it is played: its sequence's first.
const eng::SheetFrame* restingframe(const rig& r, const rigpart& part) {
    const eng::SpriteSheetDefinition* sheet = r.sheet.empty() ? nullptr : skerrowsprites::find(r.sheet);
    if (!sheet) return nullptr;
    for (const eng::SpriteSequence& s : r.sequences)
        if (s.name == part.sequence && !s.frames.empty()) {
            const int frame = s.frames.front();
            if (frame < 1 || frame > sheet->sheet.frameCount()) return nullptr;
            return &sheet->sheet.frame(frame);
        }
    return nullptr;
}

}  // namespace

float sourceboxanchor(const rig& r, const rigpart& part, float framefraction) {
    const float held = std::clamp(framefraction, 0.f, 1.f);
    const eng::SheetFrame* f = restingframe(r, part);
    if (!f || !f->trimmed || f->sourceWidth <= 0) return held;
    // Moving the anchor by a fraction of the frame's width shifts the picture the
    // other way by as much; over the source box that is a smaller fraction.
    return 0.5f + (held - 0.5f) * static_cast<float>(f->width) / static_cast<float>(f->sourceWidth);
}

partpose poseof(const rig& r, const rigpart& part, const livescene& d) {
    if (part.copiesanchor && !r.parts.empty() && &part != &r.parts.front()) {
        // The anchor's scales, rotation and place, with the part's own anchor.
        partpose pose = poseof(r, r.parts.front(), d);
        pose.anchorX = part.anchorx ? sourceboxanchor(r, part, *part.anchorx) : 0.5f;
        return pose;
    }
    partpose pose;
    float offsetx = part.offsetx;
    if (part.headfromdefinition) {
        offsetx = d.lionheadoffsetx;
        pose.anchorX = sourceboxanchor(r, part, d.lionheadanchorx);
    } else if (part.anchorx) {
        pose.anchorX = sourceboxanchor(r, part, *part.anchorx);
    }
    if (!r.placed) {
        pose.x = part.x;
        pose.y = part.y;
        pose.xScale = ismirrored(d, r.mirroredby) ? -1.f : 1.f;
        return pose;
    }
    placement none;
    const placement* at = d.placementof(r.kind);
    const placement& p = at ? *at : none;
    const float xscale = p.mirrored && r.mirrorable ? -p.scale : p.scale;
    pose.x = p.x + offsetx * xscale;
    pose.y = p.y + part.offsety * p.scale;
    pose.xScale = xscale;
    pose.yScale = p.scale;
    pose.rotation = p.rotation;
    return pose;
}

}  // namespace cast
