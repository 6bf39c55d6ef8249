#pragma once
// What tests look at in the audio service that the game itself never does: a log
// of the calls made to it and the samples a sound was decoded to. The log records
// only once record() has been called, so a running game keeps none.
#include <eng/audio.hpp>

#include <cstddef>
#include <string>
#include <vector>

namespace eng::testaudio {

// One entry per call.
struct Call {
    std::string what;   // load, loadstream, play, volume, master, fade, fadeout, stop, stopall, dispose
    std::string file;   // the sound's file name, where the call has one
    int channel = 0;    // play: the channel it got (0: could not play)
    int loops = 0;
    float value = 0;    // volume or target volume
    double timeMs = 0;  // fade time
};

// Starts the log of this audio service, from empty; it records until the
// service goes.
void record(Audio& audio);
// The calls since recording started or was last cleared; empty while not recording.
const std::vector<Call>& calls(const Audio& audio);
void clear(Audio& audio);

// What a sound was decoded to, as the mixer plays it: interleaved samples in
// -1..1. Waits for a stream's decode to finish. Empty without an audio device.
struct DecodedSound {
    int rate = 0;
    int channels = 0;
    std::vector<float> samples;
    std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
};
DecodedSound decoded(Audio& audio, const SoundRef& sound);

}  // namespace eng::testaudio
