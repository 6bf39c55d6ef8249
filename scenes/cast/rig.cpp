/*
 * Finds a rig's part by name and fills the part and sequence records that rigs are written from,
 * leaving unset fields at their defaults.
 */
#include "scenes/cast/rig.hpp"

namespace cast {

// The pointer aims into parts, so it dangles if that vector reallocates; an unknown name gives
// null.
const rigpart* rig::part(const std::string& name) const {
    for (const rigpart& p : parts)
        if (p.name == name) return &p;
    return nullptr;
}

rigpart imagepart(std::string name, std::string layername, std::string image, float w, float h, float ox,
                  float oy) {
    rigpart p;
    p.name = std::move(name);
    p.layername = std::move(layername);
    p.image = std::move(image);
    p.width = w;
    p.height = h;
    p.offsetx = ox;
    p.offsety = oy;
    return p;
}

rigpart spritepart(std::string name, std::string sequence, float ox, float oy, std::string layername) {
    rigpart p;
    // Reads name before the next line moves it away; with an empty layername the part is raised by
    // its own name.
    p.layername = layername.empty() ? name : std::move(layername);
    p.name = std::move(name);
    p.sequence = std::move(sequence);
    p.offsetx = ox;
    p.offsety = oy;
    return p;
}

rigpart stillpart(std::string name, std::string image, float w, float h, float x, float y, float bob) {
    rigpart p = imagepart(name, name, std::move(image), w, h);
    // An unplaced part stands at x and y, so its offsets stay 0.
    p.x = x;
    p.y = y;
    p.bob = bob;
    return p;
}

eng::SpriteSequence still(std::string name, int frame) {
    eng::SpriteSequence s;
    s.name = std::move(name);
    s.frames = {frame};
    return s;
}

eng::SpriteSequence sequence(std::string name, std::vector<int> frames, int timeMs, int loops) {
    return eng::SpriteSequence{std::move(name), std::move(frames), timeMs, loops};
}

}  // namespace cast
