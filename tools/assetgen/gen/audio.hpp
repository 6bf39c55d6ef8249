#pragma once
// Sound effects synthesized from scratch, the four spoken phrases and the music.
#include <string>
#include <vector>

namespace gen {

// The sound files this module makes, by name.
const std::vector<std::string>& soundNames();
void writeSound(const std::string& assetDir, const std::string& name);
// "ocean.mp3": a calm sea-and-melody loop, encoded with LAME.
void writeMusic(const std::string& assetDir);

}  // namespace gen
