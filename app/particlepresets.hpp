#pragma once
// Every particle type the game defines, in one table by the name each is
// defined under: the puzzle scenes' sparkles ("FairyDust") and confetti
// ("BigSplat"), and the spare effects' fire, smoke and snow.
#include <eng/particles.hpp>

#include <string_view>
#include <vector>

namespace app::particles {

struct preset {
    std::string_view name;
    eng::ParticleType type;
};

// The table, in the order above.
const std::vector<preset>& presets();
// The type of that name; a name the table lacks is a fault of the caller (std::out_of_range).
const eng::ParticleType& presetnamed(std::string_view name);

}  // namespace app::particles
