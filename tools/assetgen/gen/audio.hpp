#pragma once
// Sound effects synthesized from scratch, the four spoken phrases and the music.
#include <cstddef>
#include <string>
#include <vector>

namespace gen {

// "ocean.mp3" holds one loop of the music: 12 bars of 4 beats of 30000 samples
// at 44100 Hz (32.65 s), which a gapless decoder gives back sample for sample.
inline constexpr int kMusicRate = 44100;
inline constexpr std::size_t kMusicFrames = 30000 * 4 * 12;

// The sound files this module makes, by name.
const std::vector<std::string>& soundNames();
void writeSound(const std::string& assetDir, const std::string& name);
// "ocean.mp3": a calm sea-and-melody loop, encoded with LAME.
void writeMusic(const std::string& assetDir);

}  // namespace gen
