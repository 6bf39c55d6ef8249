#pragma once
// The scenes' common way to put up a named image: w x h content units from
// `file`, centred at (x, y), scaled and faded, in `parent` (none: the caller
// inserts it later).
#include <eng/display.hpp>
#include <eng/engine.hpp>

#include <string>

namespace scenes {

inline eng::Image* placedimage(eng::Engine& engine, eng::Group* parent, const std::string& name,
                               const std::string& file, float w, float h, float x, float y, float scale = 1,
                               float alpha = 1) {
    eng::Image* image = engine.newImage(parent, file, w, h);
    image->name = name;
    image->x = x;
    image->y = y;
    image->xScale = image->yScale = scale;
    image->alpha = alpha;
    return image;
}

}  // namespace scenes
